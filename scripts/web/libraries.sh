#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc from Debian's own source packages, into a
# prefix kept outside the work tree and named after the source versions, so a second run reuses it.
# Prints the prefix on its last line of stdout. Usage: libraries.sh [CACHE_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/nomvia-web}
jobs=${NOMVIA_JOBS:-4}
mkdir -p "$cache"

# SDL2_mixer plays only WAV (every clip is made in code), so no decoder libraries are needed;
# SDL2_image only reads and writes PNG.
sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image box2d)

# A private apt state with deb-src entries made from the machine's own Debian sources, so the
# system's lists are not touched and nobody else's apt run is locked out.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
system_sources=/etc/apt/sources.list.d/debian.sources
: >"$apt_dir/sources.list"
rm -f "$apt_dir/parts/debian-src.sources"
if [ -f "$system_sources" ]; then
  sed 's/^Types:.*/Types: deb-src/' "$system_sources" >"$apt_dir/parts/debian-src.sources"
elif grep -qs '^deb ' /etc/apt/sources.list; then
  # The one-line format of older set-ups.
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
  echo "web: neither $system_sources nor /etc/apt/sources.list names Debian's archive" >&2
  exit 1
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")

if ! apt-get "${apt_options[@]}" -qq update >"$apt_dir/update.log" 2>&1; then
  # Offline: the newest complete prefix still builds the game.
  latest=""
  for d in "$cache"/prefix-*; do
    [ -f "$d/.complete" ] && { [ -z "$latest" ] || [ "$d/.complete" -nt "$latest/.complete" ]; } && latest=$d
  done
  if [ -n "$latest" ]; then
    echo "web: cannot reach the Debian sources (see $apt_dir/update.log); reusing $latest" >&2
    echo "$latest"
    exit 0
  fi
  cat "$apt_dir/update.log" >&2
  echo "web: cannot reach the Debian sources and no library prefix is cached" >&2
  exit 1
fi

# Every version of a source package, newest first.
versions_of() {
  apt-cache "${apt_options[@]}" showsrc --only-source "$1" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -u | sort -r -V
}

key_text="emcc $(emcc --version | sed -n 1p)"$'\n'
declare -A chosen
for s in "${sources[@]}"; do
  newest=$(versions_of "$s" | sed -n 1p)
  if [ -z "$newest" ]; then
    echo "web: Debian has no source package $s" >&2
    exit 1
  fi
  chosen[$s]=$newest
done
key_text+="$(for s in "${sources[@]}"; do echo "$s ${chosen[$s]}"; done)"$'\n'
shopt -s nullglob
key_text+="build script $(cat "$here/libraries.sh" "$here"/sdl2-checks-*.cmake | sha256sum | cut -c1-16)"
shopt -u nullglob
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "web: libraries already built in $prefix" >&2
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix/include" "$prefix/lib"
cd "$work/src"

# Fetch and unpack each source; a security revision whose files are gone falls back to an older one.
declare -A srcdir
for s in "${sources[@]}"; do
  fetched=""
  for v in $(versions_of "$s"); do
    if apt-get "${apt_options[@]}" -qq source --download-only "$s=$v" >>"$work/fetch.log" 2>&1; then
      fetched=$v
      break
    fi
    echo "web: $s $v could not be fetched; trying an older revision" >&2
  done
  if [ -z "$fetched" ]; then
    cat "$work/fetch.log" >&2
    echo "web: no revision of $s could be fetched" >&2
    exit 1
  fi
  dsc=$(ls "${s}_${fetched#*:}".dsc)
  dpkg-source --no-check -x "$dsc" "$s" >>"$work/fetch.log" 2>&1
  srcdir[$s]="$work/src/$s"
  echo "web: $s $fetched" >&2
done

export NODE_PATH=/usr/share/nodejs
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2")
build() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "web: building $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" "${cmake_common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
}

# zlib: Debian's tarball lacks a file its CMake wants, and the library is a handful of C files.
echo "web: building zlib" >&2
(
  cd "${srcdir[zlib]}"
  mkdir -p "$work/build-zlib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "$work/build-zlib/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$work/build-zlib"/*.o
  cp zlib.h zconf.h "$prefix/include/"
)
zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

build libpng "${srcdir[libpng1.6]}" "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON

# Colour emoji are PNG bitmaps inside the font: FreeType needs libpng.
build freetype "${srcdir[freetype]}" "${zlib_args[@]}" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON

# SDL2's configure runs some 160 checks, each a full emcc link: their answers are kept in a file of
# our own for this SDL version (written from the first configure that had to run them).
sdl_version=${chosen[libsdl2]%%+*}
sdl_version=${sdl_version#*:}
sdl_checks="$here/sdl2-checks-$sdl_version.cmake"
sdl_cache_args=()
[ -f "$sdl_checks" ] && sdl_cache_args=(-C "$sdl_checks")
build SDL2 "${srcdir[libsdl2]}" "${sdl_cache_args[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF
if [ ! -f "$sdl_checks" ]; then
  {
    echo "# Answers of SDL2 $sdl_version's configure checks under emcc, kept by scripts/web/libraries.sh."
    grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$work/build-SDL2/CMakeCache.txt" |
      grep -E '^(HAVE_|LIBC_|COMPILER_|SIZEOF_|CMAKE_HAVE_|C_HAS_|C_SUPPORTS_|CHECK_)' |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$cache/sdl2-checks-$sdl_version.cmake"
  echo "web: SDL2's configure answers are in $cache/sdl2-checks-$sdl_version.cmake; put it beside this script to skip the checks" >&2
fi

build SDL2_ttf "${srcdir[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

build SDL2_mixer "${srcdir[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON

build SDL2_image "${srcdir[libsdl2-image]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  "${zlib_args[@]}" -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"

build box2d "${srcdir[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is headers only: Debian's own package supplies them.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

printf '%s\n' "$key_text" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
