#!/bin/sh
# Builds the libraries of the Windows build (zlib, libpng, FreeType, HarfBuzz, SDL2, SDL2_ttf,
# SDL2_image, SQLite, libcurl, googletest, and nlohmann/json's headers) with Debian's mingw-w64 for 64-bit
# Windows, from Debian's own source packages, into a cache that every clone of the game on this
# machine shares. Everything is a static library, so the game's executables need no DLL of them.
# The first run installs the cross compiler and Wine, enables Debian's source entries and
# fetches the sources from Debian's mirror; every later run finds the cache and needs no network.
#
# Usage: scripts/windows-deps.sh [--print-prefix] [--rebuild]
#   TAVRINDO_WINDOWS_DEPS_CACHE  the cache folder (default: $XDG_CACHE_HOME/tavrindo/windows-deps,
#                                that is ~/.cache/tavrindo/windows-deps)
set -e

here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TAVRINDO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrindo/windows-deps}"
print_prefix=0
rebuild=0
for a in "$@"; do
  case "$a" in
    --print-prefix) print_prefix=1 ;;
    --rebuild) rebuild=1 ;;
    *) echo "windows-deps: unknown option $a" >&2; exit 2 ;;
  esac
done

say() { if [ "$print_prefix" = 1 ]; then echo "$*" >&2; else echo "$*"; fi; }

# The tools: the cross compiler in its posix thread model, Wine to run what it builds, cmake,
# dpkg-source to unpack, Tcl to put SQLite's one-file source together, zip for the player's archive.
"$here/scripts/deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 \
  dpkg-dev xz-utils bzip2 tcl zip unzip >&2

gccver="$(x86_64-w64-mingw32-gcc-posix -dumpversion 2>/dev/null || echo unknown)"
# The recipe's own number: a change below builds a new cache beside the old one.
recipe=3
prefix="$cache/mingw-gcc$gccver-r$recipe"
stamp="$prefix/.built"

if [ -f "$stamp" ] && [ "$rebuild" = 0 ]; then
  [ "$print_prefix" = 1 ] && echo "$prefix"
  exit 0
fi

if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
start=$(date +%s)
say "windows-deps: building the Windows libraries into $prefix"

# Debian's source entries: a copy of each binary entry of the system's own sources, as deb-src.
if ! apt-get indextargets 2>/dev/null | grep -q '^Identifier: Sources'; then
  src_list=/etc/apt/sources.list.d/tavrindo-deb-src.sources
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^Types:.*\bdeb\b' "$f" || continue
    grep -q 'debian' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb[[:space:]]/deb-src /' \
      >/tmp/tavrindo-deb-src.list.$$ || true
    if [ -s /tmp/tavrindo-deb-src.list.$$ ]; then
      $sudo cp /tmp/tavrindo-deb-src.list.$$ /etc/apt/sources.list.d/tavrindo-deb-src.list
    fi
    rm -f /tmp/tavrindo-deb-src.list.$$
  fi
  if [ -s "$tmp" ]; then
    $sudo cp "$tmp" "$src_list"
    $sudo chmod 644 "$src_list"
  fi
  rm -f "$tmp"
  say "windows-deps: enabled Debian's source entries"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >&2
fi

work="$cache/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib" "$prefix/licenses"
chmod 755 "$work"
cd "$work"
# apt-get source unpacks each package with Debian's patches applied. Where the newest version
# (say from the security suite) cannot be fetched, the release's own version is taken.
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
for pkg in zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image sqlite3 curl googletest nlohmann-json3; do
  apt-get source -qq "$pkg" >>"$work/apt-source.log" 2>&1 ||
    apt-get source -qq "$pkg/$codename" >>"$work/apt-source.log" 2>&1 || {
    cat "$work/apt-source.log" >&2
    echo "windows-deps: apt-get source $pkg failed" >&2
    exit 1
  }
done
dir_of() { find "$work" -maxdepth 1 -type d -name "$1" | head -n 1; }
zlib_src="$(dir_of 'zlib-*')"
png_src="$(dir_of 'libpng1.6-*')"
ft_src="$(dir_of 'freetype-*')"
hb_src="$(dir_of 'harfbuzz-*')"
sdl_src="$(dir_of 'libsdl2-2*')"
ttf_src="$(dir_of 'libsdl2-ttf-*')"
img_src="$(dir_of 'libsdl2-image-*')"
gtest_src="$(dir_of 'googletest-*')"
json_src="$(dir_of 'nlohmann-json3-*')"
sqlite_src="$(dir_of 'sqlite3-*')"
curl_src="$(dir_of 'curl-*')"
for d in "$zlib_src" "$png_src" "$ft_src" "$hb_src" "$sdl_src" "$ttf_src" "$img_src" "$sqlite_src" "$curl_src" "$gtest_src" "$json_src"; do
  [ -n "$d" ] && [ -d "$d" ] || { echo "windows-deps: a source package did not unpack" >&2; exit 1; }
done

jobs="$(nproc 2>/dev/null || echo 2)"
host=x86_64-w64-mingw32
cc="$host-gcc-posix"
cxx="$host-g++-posix"
ar="$host-gcc-ar-posix"
cflags="-O2"
toolchain="$here/cmake/windows-x64.cmake"
log="$work/build.log"
run() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "windows-deps: failed: $*" >&2
    exit 1
  fi
}
# Compiles the C files named after the folder into one static library.
c_library() {
  lib="$1"; src="$2"; shift 2
  obj="$work/obj-$lib"
  mkdir -p "$obj"
  for c in $C_FILES; do
    run "$cc" $cflags "$@" -c "$src/$c" -o "$obj/$(echo "$c" | tr / _).o"
  done
  run "$ar" rcs "$prefix/lib/lib$lib.a" "$obj"/*.o
}
licence() { cp "$2" "$prefix/licenses/$1.txt"; }
cmake_build() {
  name="$1"; src="$2"; shift 2
  run cmake -S "$src" -B "$work/$name-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DTAVRINDO_WINDOWS_DEPS="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  run cmake --build "$work/$name-build" -j "$jobs"
  run cmake --install "$work/$name-build"
}

# zlib: its few C files, compiled straight into a static library.
say "windows-deps: zlib ($(basename "$zlib_src"))"
C_FILES="adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c
inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c"
c_library z "$zlib_src"
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
sed -n '/^Copyright notice/,$p' "$zlib_src/README" >"$prefix/licenses/zlib.txt"
[ -s "$prefix/licenses/zlib.txt" ] || licence zlib "$zlib_src/README"

# libpng: its C files with the configuration it ships ready-made (what SDL2_image writes and
# reads screenshots with).
say "windows-deps: libpng ($(basename "$png_src"))"
cp "$png_src/scripts/pnglibconf.h.prebuilt" "$png_src/pnglibconf.h"
C_FILES="png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c
pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c"
c_library png "$png_src" -I"$prefix/include"
cp "$png_src/png.h" "$png_src/pngconf.h" "$png_src/pnglibconf.h" "$prefix/include/"
licence libpng "$png_src/LICENSE"

# FreeType: TrueType and OpenType outlines, with zlib; no PNG, bzip2, Brotli or HarfBuzz.
say "windows-deps: FreeType ($(basename "$ft_src"))"
cmake_build freetype "$ft_src" \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
licence freetype "$ft_src/docs/FTL.TXT"

# HarfBuzz: its one-file build over FreeType.
say "windows-deps: HarfBuzz ($(basename "$hb_src"))"
mkdir -p "$work/hb-build" "$prefix/include/harfbuzz"
run "$cxx" $cflags -std=c++17 -DHAVE_FREETYPE=1 -I"$prefix/include/freetype2" \
  -c "$hb_src/src/harfbuzz.cc" -o "$work/hb-build/harfbuzz.o"
run "$ar" rcs "$prefix/lib/libharfbuzz.a" "$work/hb-build/harfbuzz.o"
cp "$hb_src"/src/hb.h "$hb_src"/src/hb-*.h "$prefix/include/harfbuzz/"
licence harfbuzz "$hb_src/COPYING"

# SDL2: its Windows back-ends (Direct3D or OpenGL or software rendering, WASAPI and DirectSound,
# XInput), static.
say "windows-deps: SDL2 ($(basename "$sdl_src"))"
cmake_build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
licence SDL2 "$sdl_src/LICENSE.txt"

# SDL2_ttf: one C file over FreeType and HarfBuzz.
say "windows-deps: SDL2_ttf ($(basename "$ttf_src"))"
C_FILES="SDL_ttf.c"
c_library SDL2_ttf "$ttf_src" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
  -I"$prefix/include/harfbuzz" -I"$prefix/include" -DTTF_USE_HARFBUZZ=1
cp "$ttf_src/SDL_ttf.h" "$prefix/include/SDL2/"
licence SDL2_ttf "$ttf_src/LICENSE.txt"

# SDL2_image: PNG only, through libpng (loaded at link time, not at run time).
say "windows-deps: SDL2_image ($(basename "$img_src"))"
C_FILES="$(cd "$img_src" && ls IMG*.c | grep -v -e IMG_WIC.c -e IMG_ImageIO | tr '\n' ' ')"
c_library SDL2_image "$img_src" -I"$prefix/include/SDL2" -I"$prefix/include" -DLOAD_PNG -DSAVE_PNG \
  -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_USE_COMMON_BACKEND
cp "$img_src/SDL_image.h" "$prefix/include/SDL2/" 2>/dev/null || cp "$img_src/include/SDL_image.h" "$prefix/include/SDL2/"
licence SDL2_image "$img_src/LICENSE.txt"

# SQLite (the round log): its one-file source, put together on this machine by its own Tcl
# scripts, compiled for Windows with its Windows file and lock back-end.
say "windows-deps: SQLite ($(basename "$sqlite_src"))"
mkdir -p "$work/sqlite-gen"
(cd "$work/sqlite-gen" && run "$sqlite_src/configure" --disable-tcl --disable-readline && run make sqlite3.c)
run "$cc" $cflags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
  -c "$work/sqlite-gen/sqlite3.c" -o "$work/sqlite-gen/sqlite3.o"
run "$ar" rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-gen/sqlite3.o"
cp "$work/sqlite-gen/sqlite3.h" "$prefix/include/"
cp "$sqlite_src/ext/misc/../../LICENSE.md" "$prefix/licenses/SQLite.txt" 2>/dev/null ||
  echo "SQLite is in the public domain (https://sqlite.org/copyright.html)." >"$prefix/licenses/SQLite.txt"

# libcurl (the client of a group's score service): HTTP and HTTPS only, over Windows' own TLS
# (Schannel, which checks certificates against the system's store), so no OpenSSL is needed; no
# compression, no IDN, no HTTP/2, no LDAP, no SSH.
say "windows-deps: libcurl ($(basename "$curl_src"))"
cmake_build curl "$curl_src" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DHTTP_ONLY=ON \
  -DCURL_ENABLE_SSL=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_MBEDTLS=OFF \
  -DCURL_USE_BEARSSL=OFF -DCURL_USE_WOLFSSL=OFF -DCURL_USE_NSS=OFF -DCURL_USE_GNUTLS=OFF \
  -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
  -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_DISABLE_LDAP=ON -DENABLE_UNIX_SOCKETS=OFF \
  -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
licence curl "$curl_src/COPYING"

# googletest and googlemock, for the tests.
say "windows-deps: googletest ($(basename "$gtest_src"))"
cmake_build googletest "$gtest_src" -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

# nlohmann/json: headers and its CMake package.
say "windows-deps: nlohmann/json ($(basename "$json_src"))"
cmake_build json "$json_src" -DJSON_BuildTests=OFF -DJSON_Install=ON
licence nlohmann-json "$json_src/LICENSE.MIT"

# The compiler's own runtime, linked statically into the game, and MinGW-w64's.
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licenses/gcc-runtime.txt" 2>/dev/null || true
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licenses/mingw-w64.txt" 2>/dev/null || true

{
  echo "$cc $gccver"
  for d in "$zlib_src" "$png_src" "$ft_src" "$hb_src" "$sdl_src" "$ttf_src" "$img_src" "$sqlite_src" "$curl_src" "$gtest_src" "$json_src"; do
    basename "$d"
  done
  echo "built in $(($(date +%s) - start)) s with $jobs jobs"
} >"$stamp"
rm -rf "$work"
say "windows-deps: done in $(($(date +%s) - start)) s"
[ "$print_prefix" = 1 ] && echo "$prefix"
exit 0
