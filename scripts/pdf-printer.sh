#!/usr/bin/env bash
# Runs a command with the test scripts' printer "PDF" (scripts/env.sh): a
# CUPS scheduler of its own, started for the command and stopped after it,
# whose printer writes each job as a PDF file into $HOME/PDF, named after
# the job's title and number (TITLE-job_N.pdf). For a program of one's own
# under Wine, from any folder:
#   bash /path/to/checkout/scripts/pdf-printer.sh wine build/my_grid.exe
# Wine finds the printer through the scheduler the environment names
# (CUPS_SERVER), also in a Wine prefix where other programs run already.
# Once the command has ended the scheduler stays until its
# queue is empty, so that the last job's file is written. The command's
# exit status is returned. Needs root or password-less sudo.
set -e
source "$(dirname "$0")/env.sh"
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENTS...]" >&2; exit 2; }
bash "$ROOT/scripts/deps.sh"
trap stop_printer EXIT
start_printer
[ -n "$PT_PRINTER" ] || { echo "No printer \"PDF\": the command is not run" >&2; exit 1; }
echo "Printer \"PDF\" runs for this command: each job goes to $HOME/PDF as a PDF file, TITLE-job_N.pdf"
status=0
"$@" || status=$?
# The printer writes a job's file a few seconds after the job has ended:
# the scheduler stays until its queue is empty (two minutes at most).
for _ in $(seq 1200); do
  [ -z "$(lpstat -o 2>/dev/null)" ] && break
  sleep 0.1
done
exit "$status"
