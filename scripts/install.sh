#!/usr/bin/env bash
# Installs the libraries for a program of one's own, found there by
# find_package(ZevIror): installs what is missing, configures the checkout's
# 64-bit build folder (build/x64) where it is not yet configured, builds the
# three libraries there (grid, render, vcl; nothing else), and installs
# them, their headers, the libjpeg they were built with and the CMake files
# under PREFIX. It starts no program.
#   bash scripts/install.sh PREFIX
#   bash scripts/install.sh --32 PREFIX   the 32-bit build (build/x86)
set -e
source "$(dirname "$0")/env.sh"
dir=$BUILD64 tc=toolchain-mingw64.cmake extra=()
if [ "$1" = "--32" ]; then
  shift
  dir=$BUILD32 tc=toolchain-mingw32.cmake extra=(-DPT_BUILD_TESTS=OFF -DPT_BUILD_BENCH=OFF)
fi
[ $# -eq 1 ] && [ -n "$1" ] || { echo "usage: $0 [--32] PREFIX" >&2; exit 2; }
prefix=$1
bash "$ROOT/scripts/deps.sh"
configure "$dir" "$tc" "${extra[@]}"
cmake --build "$dir" -j "$JOBS" --target grid
cmake --install "$dir" --prefix "$prefix"
