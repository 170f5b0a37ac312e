#!/usr/bin/env bash
# Developer loop: builds the 64-bit targets (or only the named ones) and runs
# one test executable under Wine on its own virtual display, passing the rest
# of the arguments to it.
#   scripts/dev-test.sh grid_tests --gtest_filter='Undo*'
#   PT_TARGETS="grid_tests app_tests" scripts/dev-test.sh grid_tests
set -e
source "$(dirname "$0")/env.sh"
exe=$1; shift || { echo "usage: $0 TEST_EXE [args...]" >&2; exit 2; }
bash "$ROOT/scripts/deps.sh"
if [ ! -f "$BUILD64/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" >/dev/null
fi
cmake --build "$BUILD64" -j "$JOBS" --target ${PT_TARGETS:-$exe}
unset DISPLAY
trap stop_all EXIT
start_display
start_printer
start_wineserver "$BUILD64/wineprefix"
dir="$ROOT/tests"
case "$exe" in
  vcl_tests) dir="$ROOT/tests/vcl" ;; render_tests) dir="$ROOT/tests/render" ;;
  app_tests) dir="$ROOT/tests/app" ;; grid_tests) dir="$ROOT/tests/grid" ;;
  *_tests) dir="$ROOT/tests/${exe%_tests}" ;;
esac
[ -d "$dir" ] || dir="$ROOT/tests"
cd "$dir"
"$BUILD64/wine-run.sh" "$BUILD64/$exe.exe" "$@"
