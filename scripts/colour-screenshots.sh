#!/bin/sh
# Draws the levels the colour assist changes with it off and on (the same round: the same seed)
# and the accessibility page with its switch, in English and German, into OUTDIR:
# OUTDIR/SCENE-colour-off-LANG.png, SCENE-colour-on-LANG.png, Accessibility-colour-LANG.png.
# Usage: scripts/colour-screenshots.sh BINARY OUTDIR
set -e
[ $# -eq 2 ] || { echo "usage: $0 BINARY OUTDIR" >&2; exit 2; }
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$bin" ] || { echo "$0: no game at $1 (run make build first)" >&2; exit 2; }
save=$(dirname "$bin")/tavrindo-save
mkdir -p "$2"
out=$(cd "$2" && pwd)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefs() {
  echo "{\"class\":\"PreferenceData\",\"colourAssist\":$2,\"reducedMotion\":false,\"largeText\":false,\"effectsVolume\":100,\"effectsMuted\":false,\"vibration\":true,\"compareWithOthers\":false,\"installId\":\"\"}" |
    "$save" write "$1/preferences.data"
}
shoot() {  # SCENE LANG ASSIST SCRIPT SHOT NAME
  run="$work/$1-$2-$3"
  mkdir -p "$run/shots" "$run/data"
  prefs "$run/data" "$3"
  if ! (cd "$run/shots" && "$bin" --scene "$1" --lang "$2" --script "$4" --data-dir "$run/data" --seed 1 \
        --now 2026-12-23T10:00:00Z --size "${SCREENSHOT_SIZE:-540x960}" --ad-delay 0 >"$run/log" 2>&1); then
    echo "$0: $1 ($2) did not play through:" >&2
    cat "$run/log" >&2
    exit 1
  fi
  mv "$run/shots/$5" "$out/$6-$2.png"
}

cat >"$work/round.txt" <<'SCRIPT'
tap StartPanel/Card/StartButton
wait-until Countdown shown false 10
frames 40
screenshot round.png
SCRIPT
cat >"$work/page.txt" <<'SCRIPT'
tap SettingsButton
frames 20
scroll SettingsList 100000
frames 5
tap AccessibilityButton
frames 20
screenshot page.png
SCRIPT
for lang in en de; do
  for scene in Level9 Level15 Level16; do
    shoot "$scene" "$lang" false "$work/round.txt" round.png "$scene-colour-off"
    shoot "$scene" "$lang" true "$work/round.txt" round.png "$scene-colour-on"
  done
  shoot Menu "$lang" true "$work/page.txt" page.png Accessibility-colour
done
echo "Wrote the colour assist's screenshots to $out"
