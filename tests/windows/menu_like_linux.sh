#!/bin/sh
# The menu drawn by the Windows build (offscreen, under Wine) matches the Linux build's within the
# drawing tests' tolerance: the same layout, the same font from the zip's fonts folder. Both draw
# with SDL's software renderer, the one SDL's offscreen driver has on Windows (on Linux the
# offscreen window draws through Mesa's OpenGL, whose edges differ from it by a shade).
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_LINUX:?}" "${TAVRINDO_PNG_COMPARE:?}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
now=2026-12-23T10:00:00Z
[ -x "$TAVRINDO_LINUX" ] || { echo "the Linux build is missing ($TAVRINDO_LINUX): make build" >&2; exit 1; }
for lang in en de; do
  "$TAVRINDO_LINUX" --screenshot "$dir/linux-$lang.png" --scene Menu --lang "$lang" --size 540x960 --seed 3 \
    --now "$now" --data-dir "$dir/linux-$lang"
  "$TAVRINDO" --screenshot "$dir/windows-$lang.png" --scene Menu --lang "$lang" --size 540x960 --seed 3 \
    --now "$now" --data-dir "$dir/windows-$lang"
  printf '%s: ' "$lang"
  wine "$TAVRINDO_PNG_COMPARE" "$dir/windows-$lang.png" "$dir/linux-$lang.png" || {
    if [ -n "${TAVRINDO_KEEP_SHOTS:-}" ]; then cp "$dir"/*.png "$TAVRINDO_KEEP_SHOTS/"; fi
    echo "the Windows menu ($lang) differs from the Linux one" >&2
    exit 1
  }
done
[ -z "${TAVRINDO_KEEP_SHOTS:-}" ] || cp "$dir"/*.png "$TAVRINDO_KEEP_SHOTS/"
