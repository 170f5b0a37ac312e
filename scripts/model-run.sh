#!/usr/bin/env bash
# A long run of the grid's model-based test by hand: random sequences from
# SEED on until OPS operations ran; a disagreement is shrunk and printed as a
# ready reproduction.
#   scripts/model-run.sh 7 100000
# Builds nothing: build grid_tests first (scripts/dev-test.sh grid_tests).
set -e
source "$(dirname "$0")/env.sh"
seed=${1:?usage: $0 SEED OPS} ops=${2:?usage: $0 SEED OPS}
unset DISPLAY
trap stop_all EXIT
start_display
start_wineserver "$BUILD64/wineprefix"
cd "$ROOT/tests/grid"
# A copy of the program, so rebuilding the tests meanwhile does not disturb the run.
copy="$ROOT/build/model/grid_tests-$seed.exe"
mkdir -p "$ROOT/build/model"
cp "$BUILD64/grid_tests.exe" "$copy"
PT_MODEL_SEED=$seed PT_MODEL_OPS=$ops "$BUILD64/wine-run.sh" "$copy" \
  --gtest_filter='GridModel.RandomSequencesMatchTheModel'
