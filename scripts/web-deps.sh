#!/bin/sh
# Builds the libraries of the web build (zlib, FreeType, HarfBuzz, SDL2, SDL2_ttf, SQLite) with
# Debian's emscripten, from Debian's own source packages, into a cache that every clone of the game on this
# machine shares. HarfBuzz shapes the texts as the desktop's SDL2_ttf does (kerning included),
# so that a text that fits its box on the desktop fits it in the page. The first run installs emscripten, enables Debian's source entries and fetches the
# sources from Debian's mirror; every later run finds the cache and needs no network at all.
# emscripten's own "ports" are never used: they download their sources at build time.
# Two runs at once (two clones) take turns: the second finds what the first built.
#
# Usage: scripts/web-deps.sh [--print-prefix] [--rebuild]
#   TAVRINDO_WEB_DEPS  the cache folder (default: $XDG_CACHE_HOME/tavrindo/web-deps,
#                      that is ~/.cache/tavrindo/web-deps)
set -e

cache="${TAVRINDO_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrindo/web-deps}"
print_prefix=0
rebuild=0
for a in "$@"; do
  case "$a" in
    --print-prefix) print_prefix=1 ;;
    --rebuild) rebuild=1 ;;
    *) echo "web-deps: unknown option $a" >&2; exit 2 ;;
  esac
done

if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
say() { [ "$print_prefix" = 1 ] && echo "$*" >&2 || echo "$*"; }

# The tools: emscripten (with its prebuilt system libraries), cmake, and dpkg-source to unpack;
# SQLite's one-file source is made by its own build, natively (a C compiler and tclsh).
tools="emscripten cmake make dpkg-dev xz-utils bzip2 gcc libc6-dev tcl"
missing=""
for p in $tools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  say "web-deps: installing Debian packages:$missing"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >&2
fi

emver="$(emcc --version | sed -n '1s/.*) \([0-9][0-9.]*\).*/\1/p')"
[ -n "$emver" ] || emver=unknown
# The recipe's own number: a change below builds a new cache beside the old one.
recipe=3
prefix="$cache/emscripten-$emver-r$recipe"
stamp="$prefix/.built"

if [ -f "$stamp" ] && [ "$rebuild" = 0 ]; then
  [ "$print_prefix" = 1 ] && echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$stamp" ] && [ "$rebuild" = 0 ]; then
  [ "$print_prefix" = 1 ] && echo "$prefix"
  exit 0
fi

start=$(date +%s)
say "web-deps: building zlib, FreeType, HarfBuzz, SDL2, SDL2_ttf and SQLite for the web into $prefix"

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
  say "web-deps: enabled Debian's source entries"
  $sudo apt-get update -qq >&2
fi

work="$cache/src-r$recipe"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
chmod 755 "$work"
cd "$work"
# apt-get source unpacks each package with Debian's patches applied. Where the newest version
# (say from the security suite) cannot be fetched, the release's own version is taken.
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
for pkg in libsdl2 libsdl2-ttf freetype harfbuzz zlib sqlite3; do
  apt-get source -qq "$pkg" >>"$work/apt-source.log" 2>&1 ||
    apt-get source -qq "$pkg/$codename" >>"$work/apt-source.log" 2>&1 || {
    cat "$work/apt-source.log" >&2
    echo "web-deps: apt-get source $pkg failed" >&2
    exit 1
  }
done
dir_of() { find "$work" -maxdepth 1 -type d -name "$1" | head -n 1; }
zlib_src="$(dir_of 'zlib-*')"
ft_src="$(dir_of 'freetype-*')"
sdl_src="$(dir_of 'libsdl2-2*')"
ttf_src="$(dir_of 'libsdl2-ttf-*')"
hb_src="$(dir_of 'harfbuzz-*')"
sqlite_src="$(dir_of 'sqlite3-*')"
for d in "$zlib_src" "$ft_src" "$hb_src" "$sdl_src" "$ttf_src" "$sqlite_src"; do
  [ -n "$d" ] && [ -d "$d" ] || { echo "web-deps: a source package did not unpack" >&2; exit 1; }
done

jobs="$(nproc 2>/dev/null || echo 2)"
cflags="-O2"
log="$work/build.log"
run() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web-deps: failed: $*" >&2
    exit 1
  fi
}

# zlib: its few C files, compiled straight into a static library.
say "web-deps: zlib ($(basename "$zlib_src"))"
mkdir -p "$work/zlib-build" "$prefix/include" "$prefix/lib"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  run emcc $cflags -DHAVE_UNISTD_H -c "$zlib_src/$c.c" -o "$work/zlib-build/$c.o"
done
run emar rcs "$prefix/lib/libz.a" "$work"/zlib-build/*.o
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"

# FreeType: TrueType and OpenType outlines, with zlib; no PNG, bzip2, Brotli or HarfBuzz.
say "web-deps: FreeType ($(basename "$ft_src"))"
run emcmake cmake -S "$ft_src" -B "$work/freetype-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
run cmake --build "$work/freetype-build" -j "$jobs"
run cmake --install "$work/freetype-build"

# HarfBuzz: its one-file build over FreeType, without threads.
say "web-deps: HarfBuzz ($(basename "$hb_src"))"
mkdir -p "$work/hb-build" "$prefix/include/harfbuzz"
run em++ $cflags -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$prefix/include/freetype2" \
  -c "$hb_src/src/harfbuzz.cc" -o "$work/hb-build/harfbuzz.o"
run emar rcs "$prefix/lib/libharfbuzz.a" "$work/hb-build/harfbuzz.o"
cp "$hb_src"/src/hb.h "$hb_src"/src/hb-*.h "$prefix/include/harfbuzz/"

# SDL2: its emscripten back-end (canvas, WebGL or software rendering, Web Audio, touch), static,
# without threads, so the page needs no shared memory.
say "web-deps: SDL2 ($(basename "$sdl_src"))"
run emcmake cmake -S "$sdl_src" -B "$work/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
run cmake --build "$work/sdl2-build" -j "$jobs"
run cmake --install "$work/sdl2-build"

# SDL2_ttf: one C file over FreeType and HarfBuzz.
say "web-deps: SDL2_ttf ($(basename "$ttf_src"))"
mkdir -p "$work/ttf-build"
run emcc $cflags -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz" \
  -I"$prefix/include" -DTTF_USE_HARFBUZZ=1 -c "$ttf_src/SDL_ttf.c" -o "$work/ttf-build/SDL_ttf.o"
run emar rcs "$prefix/lib/libSDL2_ttf.a" "$work/ttf-build/SDL_ttf.o"
cp "$ttf_src/SDL_ttf.h" "$prefix/include/SDL2/"

# SQLite: Debian's source has no one-file form, so SQLite's own build makes sqlite3.c natively;
# emcc compiles it for a page without threads or loadable extensions. The page's file system
# keeps no shared memory, which only a WAL would need (the game keeps the page's log in a
# rollback journal; see persistence/round_log.cpp).
say "web-deps: SQLite ($(basename "$sqlite_src"))"
mkdir -p "$work/sqlite-native" "$work/sqlite-build"
(cd "$work/sqlite-native" && run "$sqlite_src/configure" --disable-tcl --disable-readline && run make sqlite3.c)
run emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DQS=0 -DSQLITE_MAX_MMAP_SIZE=0 -DSQLITE_TEMP_STORE=2 \
  -c "$work/sqlite-native/sqlite3.c" -o "$work/sqlite-build/sqlite3.o"
run emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
cp "$work/sqlite-native/sqlite3.h" "$prefix/include/"

{
  echo "emscripten $emver"
  for d in "$zlib_src" "$ft_src" "$hb_src" "$sdl_src" "$ttf_src" "$sqlite_src"; do basename "$d"; done
  echo "built in $(($(date +%s) - start)) s with $jobs jobs"
} >"$stamp"
rm -rf "$work"
say "web-deps: done in $(($(date +%s) - start)) s"
[ "$print_prefix" = 1 ] && echo "$prefix"
exit 0
