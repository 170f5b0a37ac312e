#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it. Without a display it
# runs on a virtual one, saves a screenshot and tells where.
set -e
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/deps.sh"
configure_and_build "$BUILD64" toolchain-mingw64.cmake
EXE="$BUILD64/QVK_rOrovozeri.exe"
headless=
[ -z "$DISPLAY" ] && headless=1
trap stop_all EXIT
start_display
start_wineserver "$BUILD64/wineprefix"
cd "$BUILD64/examples"
if [ -n "$headless" ]; then
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@" &
  app=$!
  sleep "${PT_SHOT_DELAY:-6}"
  shot="$ROOT/build/screenshot.png"
  import -window root "$shot"
  echo "No display: the tool ran on a virtual one; screenshot saved to $shot"
  kill "$app" 2>/dev/null || true
else
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@"
fi
