#!/usr/bin/env bash
# Prepares a Wine prefix for the program and its tests (idempotent, safe to run
# concurrently): boots it, installs Wine's own fonts and the font replacements
# that GDI and GDI+ need to find Tahoma, Arial, Segoe UI and friends.
#   wine-prefix.sh PREFIX      prepare PREFIX
#   wine-prefix.sh --wine      print the wine loader to use
#   wine-prefix.sh --server    print the wineserver to use
set -e
find_tool() {
  for c in "$@"; do
    if [ -x "$c" ]; then echo "$c"; return 0; fi
    if command -v "$c" >/dev/null 2>&1; then command -v "$c"; return 0; fi
  done
  echo "wine not found" >&2; return 1
}
WINE=$(find_tool /usr/lib/wine/wine64 wine64 wine wine-stable)
SERVER=$(find_tool /usr/lib/wine/wineserver64 wineserver wineserver-stable)
case "$1" in
  --wine) echo "$WINE"; exit 0 ;;
  --server) echo "$SERVER"; exit 0 ;;
esac
PREFIX="$1"
[ -n "$PREFIX" ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
[ -f "$PREFIX/.pt-ready" ] && exit 0
mkdir -p "$PREFIX"
exec 9>"$PREFIX.lock"
flock 9
[ -f "$PREFIX/.pt-ready" ] && exit 0
export WINEPREFIX="$PREFIX" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
"$WINE" wineboot --init >/dev/null 2>&1 || true
"$SERVER" -w || true
fonts="$PREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -f /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
reg=$(mktemp --suffix=.reg)
cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Segoe UI"="DejaVu Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"MS Sans Serif"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"
"Verdana"="DejaVu Sans"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="Y"
"Managed"="N"

; A crashing program ends at once instead of waiting on Wine's debugger, so a
; fault in a test fails that test run instead of hanging it until its timeout.
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="1"
REG
"$WINE" regedit /S "$(WINEPREFIX=$PREFIX "$WINE" winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1 || true
"$SERVER" -w || true
rm -f "$reg"
touch "$PREFIX/.pt-ready"
