#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages, the same versions as the desktop
# build's -dev packages, once: DIR/prefix holds the result, DIR/stamp says which versions it holds.
#   tools/web/build-deps.sh DIR JOBS
set -euo pipefail
dir=$(realpath -m "${1:?usage: build-deps.sh DIR JOBS}")
jobs=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)

version_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
wanted="$(version_of libsdl2-dev) $(version_of libbullet-dev) $(version_of libsqlite3-dev) $(version_of libimgui-dev)"
# A change to this script rebuilds the libraries too.
stamp="$wanted recipe=$(sha256sum "$0" | cut -c1-16)"
[ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ] && exit 0

echo "web-deps: building $wanted (once; cached in $dir)"
rm -rf "$dir"
mkdir -p "$dir/src" "$dir/obj" "$dir/prefix/include" "$dir/prefix/lib"
prefix="$dir/prefix"
"$here/source-list.sh"
# apt drops root for downloads; let it write there.
chmod 0777 "$dir/src"
(cd "$dir/src" && apt-get source -qq --download-only $wanted)
unpack() { dpkg-source --no-check -x "$dir/src/$1"_*.dsc "$dir/src/$1" >/dev/null; }
for pkg in libsdl2 bullet sqlite3 imgui; do unpack "$pkg"; done
# Floating point as written (no fused multiply-adds, no fast-math), as in the game's own build.
flags="-O3 -fno-fast-math -ffp-contract=off"

# Each library is compiled straight from its sources: emscripten's configure checks would take minutes.
compile_all() {  # OUT_DIR COMPILER FLAGS… -- SOURCES…
  local out=$1 compiler=$2
  shift 2
  local args=()
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'exec "$0" "$@" -c "{}" -o "'"$out"'/$(echo "{}" | tr / _).o"' "$compiler" "${args[@]}"
}

# SDL2 with its own configuration for the browser (threads off, Web Audio, the canvas).
sdl="$dir/src/libsdl2"
(
  cd "$sdl"
  sources=(src/*.c src/{atomic,audio,cpuinfo,dynapi,events,file,haptic,hidapi,joystick,libm,locale,misc,power}/*.c
    src/{render,sensor,stdlib,thread,timer,video}/*.c src/render/*/*.c src/video/yuv2rgb/*.c
    src/audio/{emscripten,disk,dummy}/*.c src/video/emscripten/*.c src/joystick/{emscripten,virtual}/*.c
    src/haptic/dummy/*.c src/sensor/dummy/*.c src/loadso/dlopen/*.c src/thread/generic/*.c src/timer/unix/*.c
    src/power/emscripten/*.c src/filesystem/emscripten/*.c src/locale/emscripten/*.c src/misc/emscripten/*.c)
  compile_all "$dir/obj/sdl2" emcc $flags -Iinclude -- "${sources[@]}"
)
emar rcs "$prefix/lib/libSDL2.a" "$dir"/obj/sdl2/*.o
mkdir -p "$prefix/include/SDL2"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"

# Bullet: the three libraries the game links, each from its one-file form.
bullet="$dir/src/bullet/src"
compile_all "$dir/obj/bullet" em++ $flags -I"$bullet" -- \
  "$bullet/btBulletCollisionAll.cpp" "$bullet/btBulletDynamicsAll.cpp" "$bullet/btLinearMathAll.cpp"
emar rcs "$prefix/lib/libbullet.a" "$dir"/obj/bullet/*.o
(cd "$bullet" && find . -name '*.h' -exec install -D -m 0644 {} "$prefix/include/bullet/{}" \;)

# SQLite: the amalgamation made by its own build, then compiled for the browser.
(cd "$dir/obj" && mkdir -p sqlite && cd sqlite && "$dir/src/sqlite3/configure" --disable-tcl >/dev/null &&
  make -j "$jobs" sqlite3.c >/dev/null)
emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$dir/obj/sqlite/sqlite3.c" \
  -o "$dir/obj/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$dir/obj/sqlite/sqlite3.o"
cp "$dir/obj/sqlite/sqlite3.h" "$prefix/include/"

# Dear ImGui with its SDL2 and OpenGL 3 back ends, the latter on WebGL 2.
imgui="$dir/src/imgui"
mkdir -p "$prefix/include/imgui/backends"
compile_all "$dir/obj/imgui" em++ $flags -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -I"$prefix/include/SDL2" -- \
  "$imgui"/imgui.cpp "$imgui"/imgui_draw.cpp "$imgui"/imgui_tables.cpp "$imgui"/imgui_widgets.cpp \
  "$imgui"/backends/imgui_impl_sdl.cpp "$imgui"/backends/imgui_impl_opengl3.cpp
emar rcs "$prefix/lib/libimgui.a" "$dir"/obj/imgui/*.o
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"

# What the desktop build takes from other -dev packages: header-only libraries as they are, stb's PNG
# reader and writer and GoogleTest (for the test areas under node) compiled from the sources those packages ship.
for header in fmt nlohmann CLI glm; do ln -sfn "/usr/include/$header" "$prefix/include/$header"; done
mkdir -p "$prefix/include/stb" "$dir/obj/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' \
  >"$dir/obj/stb/stb.c"
compile_all "$dir/obj/stb" emcc $flags -I"$prefix/include/stb" -- "$dir/obj/stb/stb.c"
emar rcs "$prefix/lib/libstb.a" "$dir"/obj/stb/*.o
gtest=/usr/src/googletest
compile_all "$dir/obj/gtest" em++ $flags -I"$gtest/googletest/include" -I"$gtest/googletest" \
  -I"$gtest/googlemock/include" -I"$gtest/googlemock" -- "$gtest/googletest/src/gtest-all.cc" \
  "$gtest/googletest/src/gtest_main.cc" "$gtest/googlemock/src/gmock-all.cc"
emar rcs "$prefix/lib/libgtest.a" "$dir"/obj/gtest/*gtest-all*.o "$dir"/obj/gtest/*gmock-all*.o
emar rcs "$prefix/lib/libgtest_main.a" "$dir"/obj/gtest/*gtest_main*.o
cp -r "$gtest/googletest/include/gtest" "$gtest/googlemock/include/gmock" "$prefix/include/"

echo "$stamp" >"$dir/stamp"
