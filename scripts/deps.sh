#!/usr/bin/env bash
# Installs whatever of the build and test tools is missing (Debian 12).
# Works as root or as a user with sudo; does nothing when all is present.
set -e
need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }
have_cmd x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have_cmd i686-w64-mingw32-g++-posix   || need+=(g++-mingw-w64-i686-posix)
have_cmd x86_64-w64-mingw32-windres   || need+=(binutils-mingw-w64-x86-64)
have_file /usr/x86_64-w64-mingw32/lib/libz.a || need+=(libz-mingw-w64-dev)
have_file /usr/lib/wine/wine64 || need+=(wine wine64)
have_file /usr/share/wine/fonts/tahoma.ttf || need+=(fonts-wine)
have_file /usr/share/fonts/truetype/liberation || need+=(fonts-liberation)
have_file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf || need+=(fonts-dejavu-core)
have_cmd Xvfb   || need+=(xvfb xauth)
have_cmd cmake  || need+=(cmake)
have_cmd ninja  || need+=(ninja-build)
have_cmd ccache || need+=(ccache)
have_cmd flock  || need+=(util-linux)
have_file /usr/src/googletest/CMakeLists.txt || need+=(googletest)
# Printing for real: CUPS with a printer that writes PDF, read back by poppler.
have_file /usr/sbin/cupsd   || need+=(cups)
have_file /usr/sbin/lpadmin || need+=(cups-client)
have_file /usr/lib/cups/backend/cups-pdf || need+=(printer-driver-cups-pdf)
have_cmd pdftotext || need+=(poppler-utils)
# ImageMagick's import takes the screenshots (a stand-in 'convert' may exist without it).
have_cmd import || need+=(imagemagick)
[ ${#need[@]} -eq 0 ] && exit 0
echo "Installing: ${need[*]}"
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
