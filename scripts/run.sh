#!/usr/bin/env bash
# Installs what is missing, builds the program it starts (and the libraries it
# links, nothing else) and starts it: the tool, or with --example an example
# program of the grid library, examples/NAME (csv_grid when no NAME is given).
# Without a display it runs on a virtual one: a program that ends within
# PT_SHOT_DELAY seconds (6 by default) ends as it would on a display; one
# still running then is photographed (the path is printed) and closed.
# Returns the program's exit status, or 0 when it was closed after its
# screenshot.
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
  # Each example program has a folder of its own, with its data beside it.
  WORKDIR="$BUILD64/examples/$name"
  EXE="$WORKDIR/$TARGET.exe"
else
  TARGET=QVK_rOrovozeri
  WORKDIR="$BUILD64/examples"
  EXE="$BUILD64/$TARGET.exe"
fi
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
  delay=${PT_SHOT_DELAY:-6}
  # Tenths of a second, so that a delay such as 2.5 works too.
  ticks=$(awk -v d="$delay" 'BEGIN { t = int(d * 10); print (t > 0 ? t : 1) }')
  for _ in $(seq "$ticks"); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$app" 2>/dev/null; then
    status=0
    wait "$app" || status=$?
    echo "No display: the program ran on a virtual one and ended with exit status $status"
    exit "$status"
  fi
  shot="$ROOT/build/screenshot.png"
  import -window root "$shot"
  echo "No display: the program ran on a virtual one; screenshot saved to $shot after ${delay} s (PT_SHOT_DELAY), then the program was closed"
  kill "$app" 2>/dev/null || true
else
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@"
fi
