#!/usr/bin/env bash
# Builds libjpeg for MinGW from Debian's source package of libjpeg-turbo, once
# per build folder; CMake runs it while configuring when the library is
# missing.
#   scripts/libjpeg.sh TOOLCHAIN_FILE PREFIX
# leaves PREFIX/lib/libjpeg.a and PREFIX/include/{jpeglib,jconfig,jmorecfg,jerror}.h.
# The source is fetched once into build/deps/ and shared by both builds; the
# library is the plain one (no SIMD, no TurboJPEG API), which takes seconds.
set -e
tc=$1 prefix=$2
[ -n "$tc" ] && [ -n "$prefix" ] || { echo "usage: $0 TOOLCHAIN_FILE PREFIX" >&2; exit 2; }
[ -f "$prefix/lib/libjpeg.a" ] && exit 0
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache="$ROOT/build/deps"
mkdir -p "$cache" "$prefix"
# One fetch and one build at a time (the two builds may configure together).
exec 9>"$cache/.libjpeg.lock"
flock 9
[ -f "$prefix/lib/libjpeg.a" ] && exit 0

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
src=$(ls -d "$cache"/libjpeg-turbo-*/ 2>/dev/null | head -1)
if [ -z "$src" ]; then
  command -v dpkg-source >/dev/null || $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
  # apt-get source needs deb-src lines: the same mirrors as the deb lines.
  list=/etc/apt/sources.list.d/pt-deb-src.sources
  if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" >>"$tmp" && echo >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
      [ -s "$tmp.list" ] && $SUDO cp "$tmp.list" /etc/apt/sources.list.d/pt-deb-src.list
      rm -f "$tmp.list"
    fi
    [ -s "$tmp" ] && $SUDO cp "$tmp" "$list"
    rm -f "$tmp"
    $SUDO apt-get update -qq
  fi
  if ! (cd "$cache" && apt-get source -qq libjpeg-turbo >"$cache/libjpeg-source.log" 2>&1); then
    cat "$cache/libjpeg-source.log" >&2
    echo "libjpeg: could not fetch Debian's source package libjpeg-turbo" >&2
    exit 1
  fi
  src=$(ls -d "$cache"/libjpeg-turbo-*/ | head -1)
fi

b="$prefix/build"
cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$tc" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -Wno-dev >/dev/null
cmake --build "$b" --target jpeg-static >/dev/null
mkdir -p "$prefix/lib" "$prefix/include"
cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$b/jconfig.h" "$prefix/include/"
cp "$b/libjpeg.a" "$prefix/lib/libjpeg.a"
rm -rf "$b"
