#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit and the 32-bit targets, and runs
# every test (64-bit, under Wine on a virtual display when there is none).
set -e
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/deps.sh"
configure_and_build "$BUILD64" toolchain-mingw64.cmake
configure_and_build "$BUILD32" toolchain-mingw32.cmake -DPT_BUILD_TESTS=OFF -DPT_BUILD_BENCH=OFF
# The run command's promises to a program's own check, before this script's
# display and wineserver (the run command starts and stops its own): without
# a display, a program that ends by itself within the wait has its exit
# status returned (examples/exit_status ends with the number it is given,
# here once it may), and a second run from the same build folder runs beside
# the first and, ending, leaves the first running.
stop="$BUILD64/examples/exit_status/stop"
rm -f "$stop" "$stop.waiting"
first_log=$(mktemp)
env -u DISPLAY PT_SHOT_DELAY=60 bash "$ROOT/scripts/run.sh" --example exit_status 7 60 stop >"$first_log" 2>&1 &
first=$!
for _ in $(seq 1200); do
  { [ -e "$stop.waiting" ] || ! kill -0 "$first" 2>/dev/null; } && break
  sleep 0.1
done
second=0
env -u DISPLAY PT_SHOT_DELAY=6 bash "$ROOT/scripts/run.sh" --example exit_status 5 || second=$?
touch "$stop"
first_status=0
wait "$first" || first_status=$?
cat "$first_log"
rm -f "$first_log" "$stop" "$stop.waiting"
run_ok=1
if [ "$first_status" -ne 7 ] || [ "$second" -ne 5 ]; then
  echo "FAILED: two runs of scripts/run.sh --example exit_status side by side without a display returned $first_status and $second, not the programs' 7 and 5" >&2
  run_ok=
fi
trap stop_all EXIT
start_display
start_printer
start_wineserver "$BUILD64/wineprefix"
# A program of one's own outside the checkout, on the libraries taken in by
# add_subdirectory and by find_package, built and run.
bash "$ROOT/scripts/consumer-check.sh"
cd "$BUILD64"
# One test executable at a time: windows of two programs on one display
# would take the focus from each other.
ctest --output-on-failure
[ -n "$run_ok" ] || { echo "FAILED: the run command's check above" >&2; exit 1; }
