#!/usr/bin/env bash
# A long run of the grid's model-based test by hand: random sequences from
# SEED on until OPS operations ran; a disagreement is shrunk and printed as a
# ready reproduction (PT_MODEL_TRACE=1 prints every step first, for a run
# that dies).
#   scripts/model-run.sh 7 100000
#   scripts/model-run.sh 7 5000 editor   (edits typed into the grid's editor)
#   scripts/model-run.sh 7 2000 drags    (whole rows dragged by the mouse)
# Builds nothing: build grid_tests first (scripts/dev-test.sh grid_tests).
set -e
source "$(dirname "$0")/env.sh"
seed=${1:?usage: $0 SEED OPS [editor|drags]} ops=${2:?usage: $0 SEED OPS [editor|drags]}
test=RandomSequencesMatchTheModel
[ "$3" = editor ] && test=EditsTypedIntoTheEditorMatchTheModel
[ "$3" = drags ] && test=DragsMatchTheModel
out="$ROOT/build/model"
mkdir -p "$out"
# A copy of the program, so rebuilding the tests meanwhile does not disturb the run.
copy="$out/grid_tests-$seed.exe"
cp "$BUILD64/grid_tests.exe" "$copy"
unset DISPLAY
trap stop_all EXIT
start_display
# A prefix of its own, so test runs beside it do not stop its Wine server; a
# second run at the same time names another one in PT_MODEL_PREFIX.
start_wineserver "${PT_MODEL_PREFIX:-$out/wineprefix}"
cd "$ROOT/tests/grid"
PT_MODEL_SEED=$seed PT_MODEL_OPS=$ops PT_MODEL_EDITOR_OPS=$ops PT_MODEL_DRAG_OPS=$ops "$BUILD64/wine-run.sh" "$copy" \
  --gtest_filter="GridModel.$test"
