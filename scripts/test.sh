#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit and the 32-bit targets, and runs
# every test (64-bit, under Wine on a virtual display when there is none).
set -e
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/deps.sh"
configure_and_build "$BUILD64" toolchain-mingw64.cmake
configure_and_build "$BUILD32" toolchain-mingw32.cmake -DPT_BUILD_TESTS=OFF -DPT_BUILD_BENCH=OFF
trap stop_all EXIT
start_display
start_printer
start_wineserver "$BUILD64/wineprefix"
cd "$BUILD64"
# One test executable at a time: windows of two programs on one display
# would take the focus from each other.
ctest --output-on-failure
