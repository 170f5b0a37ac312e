#!/usr/bin/env bash
# A program of one's own on the libraries, in a folder outside the checkout
# (tests/consumer, copied out), built the two ways a CMake user takes the
# libraries in, and run under Wine:
#   1. add_subdirectory(<checkout> <binary dir>) in the program's build;
#   2. find_package(ZevIror CONFIG REQUIRED) after scripts/install.sh, the
#      README's command, has installed the 64-bit build's libraries.
# Each build must leave the library's tests, tools, examples and the tool
# out. Called by scripts/test.sh once the 64-bit build is made and a display
# and a wineserver run (the program runs in the build's prefix).
#
# Way 1 compiles the libraries again. ccache gives it the objects the
# 64-bit build made: ccache names a path by where it lies from the folder
# the compiler runs in, so the libraries' folder of the program's build lies
# as deep under the checkout as build/x64 (build/consumer-lib), its compiles
# run in that folder (the launcher below), and their flags are the 64-bit
# build's (bounds checks on, as with the tests). The precompiled header is
# made afresh: made over an earlier one, it comes out different, and every
# object compiled with it would miss the cache.
set -e
source "$(dirname "$0")/env.sh"
tc="$ROOT/cmake/toolchain-mingw64.cmake"
out=$(mktemp -d /tmp/pt-consumer.XXXXXX)
trap 'rm -rf "$out"' EXIT
src="$out/my_grid"
cp -r "$ROOT/tests/consumer" "$src"
start=$SECONDS
fail() { echo "FAILED: a program of one's own, $1" >&2; exit 1; }
# The library's own targets must stay out of a program's build.
own_targets_absent() { # build dir, way
  local t targets
  targets=" $(cmake --build "$1" --target help | sed -n 's/^\([^:]*\): .*/\1/p' | tr '\n' ' ') "
  for t in grid_tests vcl_tests test_main app_core QVK_rOrovozeri example_csv_grid tool_controls_demo bench_stringgrid_fill; do
    case "$targets" in *" $t "*) fail "$2: the library's target $t is in the program's build" ;; esac
  done
}

echo "== A program of one's own: the libraries by add_subdirectory"
lib="$ROOT/build/consumer-lib"
launcher="$out/ccache-in-place"
cat >"$launcher" <<EOT
#!/usr/bin/env bash
for a in "\$@"; do case "\$a" in "$lib"/*) cd "$lib"; break ;; esac; done
exec ccache "\$@"
EOT
chmod +x "$launcher"
rm -rf "$lib/CMakeFiles"  # the libjpeg it built (deps/) stays
sub="$out/sub"
cmake -S "$src" -B "$sub" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$tc" \
  -DGRID_LIBRARY="$ROOT" -DGRID_LIBRARY_BINARY_DIR="$lib" -DPT_BOUNDS_CHECKS=ON \
  $(command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher") \
  >"$out/sub.log" 2>&1 || { cat "$out/sub.log"; fail "add_subdirectory: configure"; }
own_targets_absent "$sub" add_subdirectory
cmake --build "$sub" -j "$JOBS" >>"$out/sub.log" 2>&1 || { tail -40 "$out/sub.log"; fail "add_subdirectory: build"; }
echo "   configured and built in $((SECONDS - start)) s"

echo "== A program of one's own: the libraries installed and found by find_package"
prefix="$out/prefix" pkg="$out/pkg" step=$SECONDS
bash "$ROOT/scripts/install.sh" "$prefix" >"$out/pkg.log" 2>&1 || { cat "$out/pkg.log"; fail "scripts/install.sh"; }
cmake -S "$src" -B "$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$tc" \
  -DCMAKE_PREFIX_PATH="$prefix" >>"$out/pkg.log" 2>&1 || { cat "$out/pkg.log"; fail "find_package: configure"; }
own_targets_absent "$pkg" find_package
cmake --build "$pkg" -j "$JOBS" >>"$out/pkg.log" 2>&1 || { tail -40 "$out/pkg.log"; fail "find_package: build"; }
echo "   installed, configured and built in $((SECONDS - step)) s"

for way in sub pkg; do
  "$BUILD64/wine-run.sh" "$out/$way/my_grid.exe" || fail "the program built by way $way ended with $?"
done
echo "A program of one's own: built both ways and run in $((SECONDS - start)) s"
