#!/usr/bin/env bash
# Installs what is missing, builds the program it starts (and the libraries it
# links, nothing else) and starts it: the tool, or with --example an example
# program of the grid library, examples/NAME (csv_grid when no NAME is given).
# Without a display it runs on a virtual one, saves a screenshot and tells
# where.
#   bash scripts/run.sh [arguments of the tool]
#   bash scripts/run.sh --example [NAME] [arguments of the program]
set -e
source "$(dirname "$0")/env.sh"
if [ "$1" = "--example" ]; then
  shift
  name=csv_grid
  # A first argument that names a folder of examples/ is the program's name;
  # anything else goes to the program.
  if [ -n "$1" ] && [ -d "$ROOT/examples/$1" ]; then
    name=$1
    shift
  elif [[ -n "$1" && "$1" != -* && "$1" != */* && "$1" != *.* && ! -e "$1" ]]; then
    # A bare word that is neither a folder of examples/ nor a file is a
    # mistyped name far more often than an argument.
    echo "examples/$1 does not exist; the examples are: $(cd "$ROOT/examples" && ls -d */ | tr -d / | xargs)" >&2
    exit 2
  fi
  if ! ls "$ROOT/examples/$name/"*.cpp >/dev/null 2>&1; then
    echo "examples/$name holds no .cpp file: an example program is a folder of examples/ with sources" >&2
    exit 2
  fi
  TARGET="example_$name"
  WORKDIR="$BUILD64"
else
  TARGET=QVK_rOrovozeri
  WORKDIR="$BUILD64/examples"
fi
EXE="$BUILD64/$TARGET.exe"
bash "$ROOT/scripts/deps.sh"
configure "$BUILD64" toolchain-mingw64.cmake
cmake --build "$BUILD64" -j "$JOBS" --target "$TARGET"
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
