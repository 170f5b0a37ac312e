# Shared by the run and test scripts: build folders, a display, one wineserver.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD64="${PT_BUILD_DIR:-$ROOT/build/x64}"
BUILD32="${PT_BUILD32_DIR:-$ROOT/build/x86}"
JOBS=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=5G

configure_and_build() { # dir toolchain [extra cmake args...]
  local dir=$1 tc=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$tc" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$JOBS"
}

XVFB_PID=
start_display() { # starts Xvfb on a free display when none is set
  if [ -n "$DISPLAY" ]; then return 0; fi
  local n
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then break; fi
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}

CUPSD_PID=
cups_running() { lpstat -r 2>/dev/null | grep -q '^scheduler is running'; }
start_printer() { # CUPS with the printer "PDF"; before the wineserver, which reads the printer list
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  [ -x /usr/sbin/cupsd ] || return 0
  if ! cups_running; then
    $sudo /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
    CUPSD_PID=$!
    for _ in $(seq 50); do cups_running && break; sleep 0.1; done
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    $sudo lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || return 0
  fi
  lpstat -d 2>/dev/null | grep -q ': PDF$' || $sudo lpadmin -d PDF >/dev/null 2>&1 || true
  # The printing test must run, not skip, where this printer exists.
  lpstat -p PDF >/dev/null 2>&1 && export PT_PRINTER=PDF
}

start_wineserver() { # prefix: boots it once, keeps one wineserver for the whole run
  export WINEPREFIX="$1" WINEDEBUG=-all
  "$ROOT/tools/wine-prefix.sh" "$WINEPREFIX"
  # The server and Wine's own services start here, detached from our output:
  # started by a test instead, they would inherit ctest's pipe and hold it open.
  "$("$ROOT/tools/wine-prefix.sh" --server)" -p 120 </dev/null >/dev/null 2>&1 || true
  "$("$ROOT/tools/wine-prefix.sh" --wine)" wineboot </dev/null >/dev/null 2>&1 || true
}

stop_all() {
  if [ -n "$CUPSD_PID" ]; then kill "$CUPSD_PID" 2>/dev/null || sudo kill "$CUPSD_PID" 2>/dev/null || true; fi
  [ -n "$WINEPREFIX" ] && "$("$ROOT/tools/wine-prefix.sh" --server)" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
