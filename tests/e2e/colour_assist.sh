#!/bin/sh
# The colour assist through the real game, headless: switched on in preferences.data, the colour
# words show their key in the player's language, the word stands above its sign and a press on
# the key counts; an attempt the assist changed is marked in the round log and its export, one at
# a level it does not change is not, and with the assist off again nothing is marked.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$dir/data"
mkdir "$data"
q() { sqlite3 "$data/rounds.sqlite" "$1"; }
prefs() {
  echo "{\"class\":\"PreferenceData\",\"colourAssist\":$1,\"reducedMotion\":false,\"largeText\":false,\"effectsVolume\":100,\"effectsMuted\":false,\"vibration\":true,\"compareWithOthers\":false,\"installId\":\"\"}" |
    "$TAVRINDO_SAVE" write "$data/preferences.data"
}
play() {
  "$TAVRINDO" --headless --script - --data-dir "$data" --seed 7 --lang "$1" --now 2026-12-23T10:00:00Z 2>"$dir/err" ||
    { cat "$dir/err"; fail "the run did not play through"; }
}
# An attempt of five rounds, each ended by the script command PRESS once the countdown is over.
attempt() {
  echo "load $1"
  echo "tap StartPanel/Card/StartButton"
  for r in 1 2 3 4 5; do
    echo "wait-until Countdown shown false 10"
    echo "frames 10"
    echo "$2"
    [ "$r" = 5 ] || echo "wait-until Countdown shown true 10"
  done
  echo "wait-until EndPanel shown true 10"
}

prefs true
{
  echo "load Level9"
  echo "frames 1"
  echo "expect Play/Screen/Key/Entry1/Word text ROT"
  echo "expect Play/Screen/Key/Entry1/Sign color 1 0 0 1"
  echo "expect Play/Screen/ColorText position 0 70"
  # A press on the key (its card's middle, in the lower quarter of the window) is a press of the
  # screen, the level's one button.
  attempt Level9 "tap-at 0.5 0.786"
  attempt Level16 "tap Play/Box0"
  attempt Level2 "tap Play/Frame"
} | play de
[ "$(q "SELECT group_concat(level_id || ':' || colour_assist, ' ') FROM (SELECT * FROM attempts ORDER BY id)")" = "8:1 15:1 1:0" ] ||
  fail "the attempts are not marked as played: $(q 'SELECT level_id, colour_assist FROM attempts')"
csv=$("$TAVRINDO_SAVE" rounds "$data" 15)
# The assist's column, found by its name in the header.
col=$(printf '%s\n' "$csv" | head -1 | tr -d '\r' | tr ',' '\n' | grep -nx colour_assist | cut -d: -f1)
[ -n "$col" ] || { echo "$csv"; fail "the export has no column for the assist"; }
[ "$(printf '%s\n' "$csv" | tail -n +2 | tr -d '\r' | cut -d, -f"$col" | grep -cx 1)" = 5 ] || { echo "$csv"; fail "the export does not mark the assisted rounds"; }

prefs false
{
  echo "load Level9"
  echo "frames 1"
  echo "expect Play/Screen/ColorText position 0 0"
  attempt Level16 "tap Play/Box0"
} | play en
[ "$(q "SELECT colour_assist FROM attempts ORDER BY id DESC LIMIT 1")" = 0 ] || fail "an attempt without the assist is marked"
echo "colour assist: ok"
