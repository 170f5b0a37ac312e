#!/usr/bin/env bash
# A long fuzz run by hand, one process per batch: runs one fuzz loop of a test
# executable for ROUNDS mutated inputs from SEED. When the process dies (a crash
# inside a system library takes the whole process down), hangs, or the loop
# reports a fault, the input of that round is kept in OUT with the process's
# output, and the run carries on behind it.
#   scripts/fuzz-run.sh app_tests '*Mutated*' 100000 1 [OUT]
# Builds nothing: build the test executable first (scripts/dev-test.sh).
set +e
source "$(dirname "$0")/env.sh"
exe=$1 filter=$2 rounds=$3 seed=$4
out=${5:-$ROOT/build/fuzz/$exe-$seed}
limit=${PT_FUZZ_TIMEOUT:-600}   # seconds a batch may run without finishing
mkdir -p "$out"
unset DISPLAY
trap stop_all EXIT
start_display
# A prefix of its own, so test runs beside it do not stop its Wine server; a
# second run at the same time names another one in PT_FUZZ_PREFIX.
start_wineserver "${PT_FUZZ_PREFIX:-$ROOT/build/fuzz/wineprefix}"
# A crash ends the process quietly instead of waiting on the crash dialog.
"$BUILD64/wine-run.sh" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || true

# Tests find their fixtures relative to their own folder, as under ctest.
cd "$ROOT/tests/${exe%_tests}" 2>/dev/null || cd "$ROOT/tests"
# A copy of the program, so rebuilding the tests meanwhile does not disturb the run.
cp "$BUILD64/$exe.exe" "$out/$exe.exe" || exit 1
current="$out/current.xml"
skip=0 batches=0 findings=0
start=$(date +%s)
while :; do
  batches=$((batches + 1))
  rm -f "$current" "$current.round"
  PT_FUZZ_ROUNDS=$rounds PT_FUZZ_SEED=$seed PT_FUZZ_SKIP=$skip PT_FUZZ_CURRENT=$current \
    timeout -k 10 "$limit" "$BUILD64/wine-run.sh" "$out/$exe.exe" --gtest_filter="$filter" \
    >"$out/last.log" 2>&1
  rc=$?
  if [ $rc -eq 0 ] && grep -q '\[  PASSED  \] 1 test' "$out/last.log"; then break; fi
  round=$(cat "$current.round" 2>/dev/null || echo "")
  if [ -z "$round" ] || [ "$round" -lt 0 ]; then
    echo "seed input or start-up failed (rc $rc), see $out/last.log" >&2
    exit 1
  fi
  kind=fault
  [ $rc -eq 124 ] || [ $rc -eq 137 ] && kind=hang
  grep -q 'Unhandled exception\|Unhandled page fault\|stack overflow' "$out/last.log" && kind=crash
  findings=$((findings + 1))
  cp "$current" "$out/$kind-seed$seed-round$round.xml"
  cp "$out/last.log" "$out/$kind-seed$seed-round$round.log"
  echo "$kind at round $round (rc $rc)"
  skip=$((round + 1))
  [ "$skip" -ge "$rounds" ] && break
done
echo "seed $seed: $rounds rounds, $findings findings, $batches processes, $(( $(date +%s) - start )) s; inputs in $out"
