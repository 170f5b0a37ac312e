#!/usr/bin/env bash
# Builds the picture tools and makes the pictures of docs/ again from them,
# on a virtual display. Every program in this folder writes its picture, under
# its own default name, into the folder it runs in; bitmaps are turned into
# PNG by ImageMagick. A new picture needs only its program here.
#   bash tools/pictures/docs-pictures.sh
set -e
source "$(dirname "$0")/../../scripts/env.sh"
bash "$ROOT/scripts/deps.sh"
if [ ! -f "$BUILD64/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" >/dev/null
fi
tools=()
for src in "$ROOT"/tools/pictures/*.cpp; do
  name=$(basename "$src" .cpp)
  tools+=("$name")
done
# The example programs that can make the pictures of their own windows
# (--picture) do; a program without it would only start and wait.
examples=()
for dir in "$ROOT"/examples/*/; do
  grep -qs -- --picture "$dir"*.cpp && examples+=("$(basename "$dir")")
done
# The tool's own program brings its examples beside the programs of the build,
# which the picture of its main window opens.
cmake --build "$BUILD64" -j "$JOBS" --target "${tools[@]/#/tool_}" "${examples[@]/#/example_}" QVK_rOrovozeri
unset DISPLAY
trap stop_all EXIT
start_display
start_printer
start_wineserver "$BUILD64/wineprefix"
out=$(mktemp -d)
cd "$out"
run() {
  rm -f ./*.bmp ./*.png
  "$BUILD64/wine-run.sh" "$@" >/dev/null
  for pic in ./*.bmp ./*.png; do
    [ -f "$pic" ] || continue
    name=$(basename "$pic"); name=${name%.*}
    convert "$pic" -alpha off "$ROOT/docs/$name.png"
    echo "docs/$name.png"
  done
}
for tool in "${tools[@]}"; do
  run "$BUILD64/tool_$tool.exe"
done
for example in "${examples[@]}"; do
  run "$BUILD64/examples/$example/example_$example.exe" --picture "example-${example//_/-}.bmp"
done
cd "$ROOT"
rm -rf "$out"
