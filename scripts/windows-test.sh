#!/bin/sh
# Runs the tests of the Windows build (build/windows-build) under Debian's Wine: the unit, scene
# and pixel tests (each executable in a few shards) and the end-to-end scripts, which start the
# Windows game and tavrindo-save. Wine's prefix is kept in the cache, outside any clone, so only
# the first run on a machine pays for setting it up; Wine downloads nothing (no Mono, no Gecko).
#
# Usage: scripts/windows-test.sh [ctest options...]
#   TAVRINDO_WINEPREFIX  Wine's prefix (default: ~/.cache/tavrindo/wine-prefix)
set -e
cd "$(dirname "$0")/.."
export WINEPREFIX="${TAVRINDO_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrindo/wine-prefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win64
# Arguments and file names reach Windows programs through Wine as UTF-8.
export LC_ALL=C.UTF-8
# The drawing tests and the window's screenshots draw offscreen, with no sound device.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$(date +%s)
  echo "windows-test: making Wine's prefix in $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
  echo "windows-test: Wine's prefix made in $(($(date +%s) - start)) s"
fi
# One Wine server for the whole run (it ends a minute after the last program).
wineserver -p60 || true
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build/windows-build -j "$jobs" --output-on-failure "$@"
