#!/usr/bin/env bash
# Installs what is missing, builds the program it starts (and the libraries it
# links, nothing else) and starts it: the tool, or with --example an example
# program of the grid library, examples/NAME (csv_grid when no NAME is given).
# Without a display it runs on a virtual one and waits for the program to end,
# PT_SHOT_DELAY seconds (6 by default) counted from the program's start (not
# from Wine's), and longer while the program keeps working, up to ten times
# that. A program that ends by then ends as it would on a display, and its exit
# status is returned. One still running then is photographed (the path is
# printed) and closed: its exit status is not known, the command says so and
# returns 0.
# Runs side by side from one build folder each take a Wine prefix of their
# own (scripts/env.sh), so neither ends the other. PT_PDF_PRINTER=1 starts
# the test scripts' printer "PDF" for the run.
#   bash scripts/run.sh [arguments of the tool]
#   bash scripts/run.sh --example [NAME] [arguments of the program]
set -e
source "$(dirname "$0")/env.sh"
# The command as given, for the hint on waiting longer (printf with no
# arguments would still print one empty, quoted).
RUN_ARGS=
[ $# -eq 0 ] || RUN_ARGS=$(printf ' %q' "$@")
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
# The test scripts' printer "PDF" for this run, when asked for
# (PT_PDF_PRINTER=1): it writes each job as a PDF file into $HOME/PDF
# (TITLE-job_N.pdf, the numbers going on from run to run).
if [ -n "$PT_PDF_PRINTER" ]; then
  start_printer
  [ -n "$PT_PRINTER" ] && echo "Printer \"PDF\" runs for this run: each job goes to $HOME/PDF as a PDF file, TITLE-job_N.pdf"
fi
start_wineserver "$BUILD64/wineprefix"
cd "$WORKDIR"
if [ -n "$headless" ]; then
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@" &
  app=$!
  delay=${PT_SHOT_DELAY:-6}
  # Tenths of a second, so that a delay such as 2.5 works too.
  ticks=$(awk -v d="$delay" 'BEGIN { t = int(d * 10); print (t > 0 ? t : 1) }')
  running() { kill -0 "$app" 2>/dev/null; }
  # Waits up to N tenths of a second while the program runs.
  wait_running() {
    local i
    for ((i = 0; i < $1; i++)); do
      running || return 0
      sleep 0.1
    done
  }
  # The process is Wine's until Wine has loaded the program and named the
  # process after it (its first 15 characters): the wait counts from there,
  # so that a slow start of Wine on a busy machine takes nothing from the
  # program's time. A minute at most, should the name never come.
  exe=$(basename "$EXE")
  for _ in $(seq 600); do
    running || break
    comm=$(cat "/proc/$app/comm" 2>/dev/null) || break
    [ "$comm" = "${exe:0:15}" ] && break
    [[ "$comm" == wine* ]] || break
    sleep 0.1
  done
  wait_running "$ticks"
  # A program still working (a check on a loaded machine) is given more time,
  # a second at a time while it used a twentieth of a core or more, up to ten
  # times the delay; one waiting for input or sleeping is not.
  cpu() { sed 's/.*) //' "/proc/$app/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }  # clock ticks
  hz=$(getconf CLK_TCK 2>/dev/null || echo 100)
  extra=0
  while running && [ "$extra" -lt $((ticks * 9)) ]; do
    before=$(cpu)
    wait_running 10
    extra=$((extra + 10))
    after=$(cpu)
    [ -n "$before" ] && [ -n "$after" ] && [ $(((after - before) * 20)) -ge "$hz" ] || break
  done
  if ! running; then
    status=0
    wait "$app" || status=$?
    echo "No display: the program ran on a virtual one and ended by itself with exit status $status"
    exit "$status"
  fi
  shot="$ROOT/build/screenshot.png"
  import -window root "$shot"
  waited=$(awk -v t="$((ticks + extra))" 'BEGIN { print t / 10 }')
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  echo "No display: the program ran on a virtual one and was still running ${waited} s after it started; screenshot saved to $shot"
  echo "The program was then closed, so its exit status is not known: this command returns 0 for the screenshot, not for the program."
  echo "For a program that ends by itself, wait longer: PT_SHOT_DELAY=60 bash scripts/run.sh${RUN_ARGS}"
  [ "$TARGET" != QVK_rOrovozeri ] ||
    echo "To work in the tool's window without a display of your own, see \"The tool without a display\" in README.md."
else
  "$("$ROOT/tools/wine-prefix.sh" --wine)" "$EXE" "$@"
fi
