#!/usr/bin/env bash
# Installs what is missing, builds and starts the tool, or with --example the
# example program of the grid library (examples/csv_grid). Without a display
# it runs on a virtual one, saves a screenshot and tells where.
#   bash scripts/run.sh [--example] [arguments of the program]
set -e
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/deps.sh"
configure_and_build "$BUILD64" toolchain-mingw64.cmake
if [ "$1" = "--example" ]; then
  shift
  EXE="$BUILD64/example_csv_grid.exe"
  WORKDIR="$BUILD64"
else
  EXE="$BUILD64/QVK_rOrovozeri.exe"
  WORKDIR="$BUILD64/examples"
fi
headless=
[ -z "$DISPLAY" ] && headless=1
trap stop_all EXIT
start_display
start_wineserver "$BUILD64/wineprefix"
cd "$WORKDIR"
if [ -n "$headless" ]; then
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@" &
  app=$!
  sleep "${PT_SHOT_DELAY:-6}"
  shot="$ROOT/build/screenshot.png"
  import -window root "$shot"
  echo "No display: the program ran on a virtual one; screenshot saved to $shot"
  kill "$app" 2>/dev/null || true
else
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@"
fi
