#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit and the 32-bit targets, and runs
# every test (64-bit, under Wine on a virtual display when there is none).
set -e
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/deps.sh"
configure_and_build "$BUILD64" toolchain-mingw64.cmake
configure_and_build "$BUILD32" toolchain-mingw32.cmake -DPT_BUILD_TESTS=OFF -DPT_BUILD_BENCH=OFF
# The run command's promise to a program's own check: without a display, a
# program that ends by itself within the wait has its exit status returned
# (examples/exit_status ends with the number it is given, here after 3 quiet
# seconds of the 6 the command waits). Before this script's display and
# wineserver: the run command starts and stops its own.
run_check=0
env -u DISPLAY PT_SHOT_DELAY=6 bash "$ROOT/scripts/run.sh" --example exit_status 7 3 || run_check=$?
if [ "$run_check" -ne 7 ]; then
  echo "FAILED: scripts/run.sh --example exit_status 7 3 without a display returned $run_check, not the program's 7" >&2
fi
trap stop_all EXIT
start_display
start_printer
start_wineserver "$BUILD64/wineprefix"
cd "$BUILD64"
# One test executable at a time: windows of two programs on one display
# would take the focus from each other.
ctest --output-on-failure
[ "$run_check" -eq 7 ] || { echo "FAILED: the run command's check above" >&2; exit 1; }
