#!/usr/bin/env bash
# Builds the picture tools and makes the pictures of docs/ again from them,
# on a virtual display (ImageMagick turns the bitmaps into PNG):
#   bash tools/pictures/docs-pictures.sh
set -e
source "$(dirname "$0")/../../scripts/env.sh"
bash "$ROOT/scripts/deps.sh"
if [ ! -f "$BUILD64/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" >/dev/null
fi
cmake --build "$BUILD64" -j "$JOBS" --target tool_html_sample tool_primitives_sheet tool_controls_demo tool_grid_search_footer \
  tool_grid_editors tool_main_window QVK_rOrovozeri
unset DISPLAY
trap stop_all EXIT
start_display
start_wineserver "$BUILD64/wineprefix"
out=$(mktemp -d)
cd "$out"
for pair in html_sample:html-sample primitives_sheet:primitives controls_demo:controls-demo \
    grid_search_footer:grid-search-footer grid_editors:grid-editors main_window:screenshot-main; do
  tool=${pair%%:*} name=${pair#*:}
  "$BUILD64/wine-run.sh" "$BUILD64/tool_$tool.exe" "$name.bmp" >/dev/null
  convert "$name.bmp" -alpha off "$ROOT/docs/$name.png"
  echo "docs/$name.png"
done
cd "$ROOT"
rm -rf "$out"
