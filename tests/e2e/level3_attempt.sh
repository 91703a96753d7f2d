#!/bin/sh
# A new player's attempt at "Level3", played by the real executable headless with a fixed seed.
# A script cannot read the numbers and choose, so the level solver (tools/solve) writes the
# rounds: it plays the attempt inside itself, waits out the longest wait of each round (5.99 s)
# and reads the two numbers (the draws do not depend on the answers). The attempt then taps the
# larger number of each round 18 frames after it appears; it must reach the target, unlock
# "Level4" and leave one history entry.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}" "${TAVRINDO_SOLVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
  "$TAVRINDO" --headless --script - --data-dir "$1" --seed 7 --scene Level3 2>"$dir/err" || {
    echo "the run did not play through:"; cat "$dir/err"; exit 1; }
}

"$TAVRINDO_SOLVE" attempt Level3 --seed 7 --rounds 5 >"$dir/rounds" 2>"$dir/solve.err" ||
  fail "no answers: $(cat "$dir/solve.err")"
# Each round waits for its left number, checks the right one, and taps one of the two.
[ "$(grep -c '^wait-until Play/LeftNumber/Number1 text "[0-9]*" 7$' "$dir/rounds")" -eq 5 ] &&
  [ "$(grep -c '^expect Play/RightNumber/Number2 text "[0-9]*"$' "$dir/rounds")" -eq 5 ] &&
  [ "$(grep -Ec '^tap Play/(Left|Right)Number$' "$dir/rounds")" -eq 5 ] || fail "not five rounds: $(cat "$dir/rounds")"

mkdir "$dir/play"
{
  echo 'expect StartPanel shown true'
  echo 'tap StartPanel/Card/StartButton'
  cat "$dir/rounds"
  echo 'wait-until EndPanel shown true 5'
  echo 'print EndPanel/Card/EndPanelInfoText'
  echo 'expect EndPanel/Card/AchievementInfo text "A new level was unlocked!"'
  echo 'expect NextButton enabled true'
} | run "$dir/play" >"$dir/play.out"

shown=$(sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$dir/play.out")
[ "$shown" = "0:30" ] || fail "the attempt shows \"$shown\", not 0:30 (five taps 18 frames after the numbers)"
"$TAVRINDO_SAVE" dump "$dir/play/menu.data" | tr -d ' \n\t' | grep -q '"levelsUnlocked":\[0,3\],"levelsDone":\[2\]' ||
  fail "progress record: $("$TAVRINDO_SAVE" dump "$dir/play/menu.data")"
"$TAVRINDO_SAVE" dump "$dir/play/achievements.data" | tr -d ' \n\t' |
  grep -q "\"achievementsTexts\":\[\"$shown\"\],\"achievementsSortingIds\":\[30\],\"levelIds\":\[2\]" ||
  fail "history: $("$TAVRINDO_SAVE" dump "$dir/play/achievements.data")"
echo "ok: $shown"
