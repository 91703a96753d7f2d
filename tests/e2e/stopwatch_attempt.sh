#!/bin/sh
# A whole attempt at "Level21" through the real game, headless: the watch shows the time for
# three seconds and is hidden after; each round presses at ten seconds (by a tap, by Space and by
# Return, one round a little early and one a little late). Every round is within a few
# hundredths, so the attempt reaches the target of 0:30 and unlocks the next level.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

round() {
  # $1: frames of a sixtieth after the round's first frame; $2: how to press
  echo "wait-until Countdown shown false 10"
  echo "expect Play/WatchFace/Stopwatch shown true"
  echo "frames 170"
  echo "expect Play/WatchFace/Stopwatch shown true"
  echo "frames 20"
  echo "expect Play/WatchFace/Stopwatch shown false"
  echo "frames $(($1 - 190))"
  echo "$2"
}

{
  echo "expect StartPanel shown true"
  echo "tap StartPanel/Card/StartButton"
  round 599 "tap Play/PressButton"
  round 599 "key Space"
  round 599 "key Return"
  round 593 "tap Play/PressButton"
  round 605 "key Space"
  echo "wait-until EndPanel shown true 5"
  echo "expect AchievementInfo text \"A new level was unlocked!\""
  echo "print EndPanel/Card/EndPanelInfoText"
} >"$dir/attempt.script"

"$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$dir" --seed 7 --scene Level21 >"$dir/out" 2>"$dir/err" || {
  echo "the attempt did not play through:"; cat "$dir/err"; exit 1; }
shown=$(sed -n 's/.*EndPanelInfoText.*text="\([^"]*\)".*/\1/p' "$dir/out")
case "$shown" in 0:0[0-9]) ;; *) echo "FAIL: end panel shows \"$shown\", not a few hundredths"; exit 1;; esac
"$TAVRINDO_SAVE" dump "$dir/menu.data" | grep -q '"levelsUnlocked":\[0,21\],"levelsDone":\[20\]' ||
  { echo "FAIL: progress record: $("$TAVRINDO_SAVE" dump "$dir/menu.data")"; exit 1; }
echo "ok: $shown"
