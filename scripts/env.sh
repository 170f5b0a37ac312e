# Shared by the run and test scripts: build folders, a display, one wineserver.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD64="${PT_BUILD_DIR:-$ROOT/build/x64}"
BUILD32="${PT_BUILD32_DIR:-$ROOT/build/x86}"
JOBS=${PT_JOBS:-$(nproc 2>/dev/null || echo 2)}
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
# No sloppiness about a header's times: a header saved while a build reads
# it would otherwise be cached under its new text with the object of its old
# one, and every later build would link that stale object.
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_MAXSIZE=5G

configure() { # dir toolchain [extra cmake args...]: once per build folder
  local dir=$1 tc=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$tc" "$@" >/dev/null
  fi
}

configure_and_build() { # dir toolchain [extra cmake args...]: every target
  configure "$@"
  cmake --build "$1" -j "$JOBS"
}

XVFB_PID=
# Starts Xvfb on a free display when none is set. Two runs starting at once
# may pick the same number; only the one whose Xvfb holds the display's lock
# keeps it, the other tries the next number. A display shared by two runs
# would let one run's windows take the focus from the other's typing, and the
# first run to finish would stop the other's server.
start_display() {
  if [ -n "$DISPLAY" ]; then return 0; fi
  local n lock
  for n in $(seq 91 140); do
    lock="/tmp/.X$n-lock"
    if [ -e "$lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    # The lock holds the server's process id.
    if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] &&
       [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "$XVFB_PID" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  echo "No free display among :91 to :140" >&2
  return 1
}

CUPSD_PID= CUPS_DIR=
# Job numbers go on from run to run: each run's scheduler starts its jobs at
# a number no other run took (a block of 1000 taken from this file under a
# lock; a run that used more moves the file past them when it stops), so
# that the printer's file names, which end in the job's number, never name
# an earlier run's file.
PT_JOB_COUNTER="${XDG_CACHE_HOME:-$HOME/.cache}/pt-printer/next-job"
next_job_number() { # the counter's number, 1 when it holds none; under the lock
  local next
  next=$(cat "$PT_JOB_COUNTER" 2>/dev/null) || next=
  case "$next" in '' | *[!0-9]*) next=1 ;; esac
  echo "$next"
}
take_job_numbers() { # the first job number of a run of the scheduler
  mkdir -p "$(dirname "$PT_JOB_COUNTER")"
  (
    flock 9
    local next
    next=$(next_job_number)
    echo $((next + 1000)) >"$PT_JOB_COUNTER"
    echo "$next"
  ) 9>>"$PT_JOB_COUNTER.lock"
}
give_back_job_numbers() { # cache dir: after the scheduler wrote its next number there
  local used
  used=$(sed -n 's/^NextJobId //p' "$1/job.cache" 2>/dev/null) || used=
  case "$used" in '' | *[!0-9]*) return 0 ;; esac
  (
    flock 9
    [ "$used" -gt "$(next_job_number)" ] && echo "$used" >"$PT_JOB_COUNTER"
    true
  ) 9>>"$PT_JOB_COUNTER.lock"
}

# A scheduler of the run's own (its own folder and socket, no network port),
# so that runs side by side neither share nor stop each other's printer. Its
# printer "PDF" writes the jobs as PDF files to $HOME/PDF, each named after
# its job's title and number (TITLE-job_N.pdf; untitled: job_N-untitled_document.pdf),
# the numbers going on from run to run (above). Started before the
# wineserver, which reads the printer list. Where it cannot start, PT_PRINTER
# stays unset and the printing test says it did not run.
start_printer() {
  unset PT_PRINTER
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo="sudo -n"
  [ -x /usr/sbin/cupsd ] && [ -e /usr/lib/cups/backend/cups-pdf ] || { echo "No printer: CUPS or cups-pdf missing" >&2; return 0; }
  CUPS_DIR=$(mktemp -d /tmp/pt-cups.XXXXXX) || return 0
  mkdir -p "$CUPS_DIR"/{spool,cache,state,log,temp}
  chmod 755 "$CUPS_DIR"; chmod 1777 "$CUPS_DIR/temp"
  echo "NextJobId $(take_job_numbers)" >"$CUPS_DIR/cache/job.cache"
  cat >"$CUPS_DIR/cups-files.conf" <<EOF
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/temp
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
EOF
  cat >"$CUPS_DIR/cupsd.conf" <<EOF
Listen $CUPS_DIR/cups.sock
LogLevel warn
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  export CUPS_SERVER="$CUPS_DIR/cups.sock"
  # -f keeps it in the foreground, so that $! is the scheduler itself.
  $sudo /usr/sbin/cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" </dev/null >"$CUPS_DIR/log/start" 2>&1 &
  CUPSD_PID=$!
  local up=
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q '^scheduler is running' && { up=1; break; }
    kill -0 "$CUPSD_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$up" ]; then
    echo "No printer: the CUPS scheduler did not start ($(head -c 300 "$CUPS_DIR/log/start" 2>/dev/null))" >&2
    stop_printer; return 0
  fi
  # TitlePref=1: the file is named after the job's title as the program
  # gave it. The title cups-pdf takes from the PostScript by default comes
  # out with characters of an earlier text of its own after it, for titles
  # shorter than 8 or longer than 9 characters (PharmLog14__1__enable).
  if ! timeout 20 /usr/sbin/lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
         -o TitlePref=1 >/dev/null 2>&1 ||
     ! timeout 20 /usr/sbin/lpadmin -d PDF >/dev/null 2>&1; then
    echo "No printer: adding the PDF printer failed" >&2
    stop_printer; return 0
  fi
  export PT_PRINTER=PDF
}

stop_printer() {
  [ -n "$CUPSD_PID" ] && { kill "$CUPSD_PID" 2>/dev/null || sudo -n kill "$CUPSD_PID" 2>/dev/null || true; }
  [ -n "$CUPSD_PID" ] && wait "$CUPSD_PID" 2>/dev/null || true
  [ -n "$CUPSD_PID" ] && give_back_job_numbers "$CUPS_DIR/cache"
  [ -n "$CUPS_DIR" ] && { rm -rf "$CUPS_DIR" 2>/dev/null || sudo -n rm -rf "$CUPS_DIR" 2>/dev/null || true; }
  CUPSD_PID= CUPS_DIR=
  unset CUPS_SERVER PT_PRINTER
}

PREFIX_LOCK_FD=
# Takes a Wine prefix no other live run uses, and sets WINEPREFIX: the one
# given, or while another run of the same build folder holds it, PREFIX-2,
# PREFIX-3, ... beside it (made once, of hard links to the ready prefix's
# files: no time and no room; Wine replaces the files it changes rather than
# writing into them). Each prefix has a wineserver of its own, so two runs
# side by side neither share one nor stop each other's. The claim is a lock
# on PREFIX.run-lock, held while the run, or a program it left running, lives.
claim_prefix() { # prefix
  local base=$1 n prefix fd
  mkdir -p "$(dirname "$base")"
  for n in 1 2 3 4 5 6 7 8; do
    prefix=$base
    [ "$n" -gt 1 ] && prefix="$base-$n"
    exec {fd}>>"$prefix.run-lock"
    if flock -n "$fd"; then
      PREFIX_LOCK_FD=$fd
      if [ "$n" -gt 1 ]; then
        echo "Another run of this build folder uses $base: this run uses $prefix beside it" >&2
        if [ ! -e "$prefix" ] && [ -f "$base/.pt-ready" ]; then
          rm -rf "$prefix.copy"
          cp -al "$base" "$prefix.copy" 2>/dev/null && mv "$prefix.copy" "$prefix" || rm -rf "$prefix.copy"
        fi
      fi
      export WINEPREFIX="$prefix"
      return 0
    fi
    exec {fd}>&-
  done
  echo "Eight runs of this build folder are running already, each with a Wine prefix of its own ($base, $base-2 to $base-8): wait until one has ended" >&2
  return 1
}

start_wineserver() { # prefix: boots it once, keeps one wineserver for the whole run
  claim_prefix "$1" || exit 1
  export WINEDEBUG=-all
  "$ROOT/tools/wine-prefix.sh" "$WINEPREFIX"
  # The server and Wine's own services start here, detached from our output:
  # started by a test instead, they would inherit ctest's pipe and hold it open.
  "$("$ROOT/tools/wine-prefix.sh" --server)" -p 120 </dev/null >/dev/null 2>&1 || true
  "$("$ROOT/tools/wine-prefix.sh" --wine)" wineboot </dev/null >/dev/null 2>&1 || true
}

stop_all() {
  # The server is gone, and its programs with it, before the claim on the
  # prefix ends with this shell.
  if [ -n "$WINEPREFIX" ]; then
    "$("$ROOT/tools/wine-prefix.sh" --server)" -k 2>/dev/null || true
    "$("$ROOT/tools/wine-prefix.sh" --server)" -w 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  stop_printer
}
