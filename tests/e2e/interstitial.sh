#!/bin/sh
# Five returns from a level with the advert frequency at 5: the first four open the menu at once,
# the fifth shows the interstitial, whose close control appears after its countdown and opens the
# menu; the visit counter is back at 0 in the record and the next return goes straight to the menu.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

# One return from Level 2: start, break, and the pause dialog's menu control.
leave_level() {
  cat <<'STEPS'
load Level2
tap StartPanel/Card/StartButton
tap BreakButton
tap PauseModal/Card/MenuButton
STEPS
}

{
  for i in 1 2 3 4; do
    leave_level
    echo "frames 1"
    echo "scene"
  done
  leave_level
  cat <<'STEPS'
scene
expect HouseAd shown true
expect RedirectPanel shown true
expect HouseAd/CloseButton shown false
wait 4
expect HouseAd/CloseButton shown false
wait 1.1
expect HouseAd/CloseButton shown true
tap HouseAd/CloseButton
frames 1
scene
STEPS
} > "$DIR/script"

"$TAVRINDO" --headless --script - --ads fill --ad-delay 0 --data-dir "$DIR/data" --seed 7 \
  < "$DIR/script" > "$DIR/out" 2> "$DIR/err" || {
  echo "the scripted run failed:"; cat "$DIR/err"; exit 1; }

expected='Menu
Menu
Menu
Menu
Level2
Menu'
if [ "$(cat "$DIR/out")" != "$expected" ]; then
  echo "scenes after each return:"; cat "$DIR/out"; echo "expected:"; echo "$expected"; exit 1
fi
grep -q '^log: Loaded Return To Menu Ad$' "$DIR/err" || { echo "the interstitial never loaded"; cat "$DIR/err"; exit 1; }

"$TAVRINDO_SAVE" dump "$DIR/data/interstitial.data" > "$DIR/record"
grep -Eq '"menuVisitsFromGameSinceLastInterstitial": *0[,}]' "$DIR/record" ||
  { echo "the counter was not reset:"; cat "$DIR/record"; exit 1; }
grep -Eq '"adFrequency": *5[,}]' "$DIR/record" || { echo "the frequency changed:"; cat "$DIR/record"; exit 1; }

# A new start of the game: the next return counts 1 and goes straight to the menu.
{ leave_level; echo "frames 1"; echo "scene"; } |
  "$TAVRINDO" --headless --script - --ads fill --ad-delay 0 --data-dir "$DIR/data" --seed 7 > "$DIR/out2" 2>/dev/null
[ "$(cat "$DIR/out2")" = "Menu" ] || { echo "after a restart:"; cat "$DIR/out2"; exit 1; }
"$TAVRINDO_SAVE" dump "$DIR/data/interstitial.data" | grep -Eq '"menuVisitsFromGameSinceLastInterstitial": *1[,}]' ||
  { echo "the counter did not survive the restart"; exit 1; }
echo "ok"
