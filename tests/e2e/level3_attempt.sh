#!/bin/sh
# A new player's attempt at "Level3", played by the real executable headless with a fixed seed.
# A script cannot read the numbers and choose, so a first run looks: it waits out the longest
# wait of every round and writes down the two numbers (the draws do not depend on the answers).
# The attempt itself then taps the larger number of each round a little after it appears; it
# must reach the target, unlock "Level4" and leave one history entry.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {
  "$TAVRINDO" --headless --script - --data-dir "$1" --seed 7 --scene Level3 2>"$dir/err" || {
    echo "the run did not play through:"; cat "$dir/err"; exit 1; }
}

# The look: the longest wait is 5.99 s, so after 6 s the numbers of the round are up.
mkdir "$dir/look"
{
  echo 'tap StartPanel/Card/StartButton'
  for r in 1 2 3 4 5; do
    echo 'wait-until Countdown shown true 5'
    echo 'wait-until Countdown shown false 5'
    echo 'wait 6'
    echo 'print Play/LeftNumber/Number1'
    echo 'print Play/RightNumber/Number2'
    echo 'tap Play/LeftNumber'
  done
  echo 'wait-until EndPanel shown true 5'
} | run "$dir/look" >"$dir/look.out"
numbers=$(sed -n 's/^Play\/[A-Za-z]*\/Number[12] .*text="\([0-9]*\)".*/\1/p' "$dir/look.out" | tr '\n' ' ')
set -- $numbers
[ $# -eq 10 ] || fail "the look found $# numbers, not ten: $(cat "$dir/look.out")"

# The attempt: the larger number of each round, 0.3 s after it appears.
mkdir "$dir/play"
{
  echo 'expect StartPanel shown true'
  echo 'tap StartPanel/Card/StartButton'
  while [ $# -gt 0 ]; do
    left=$1 right=$2
    shift 2
    [ "$left" -ne "$right" ] || fail "a round showed $left twice"
    if [ "$left" -gt "$right" ]; then side=LeftNumber; else side=RightNumber; fi
    echo 'wait-until Countdown shown true 5'
    echo 'wait-until Countdown shown false 5'
    echo "wait-until Play/LeftNumber/Number1 text \"$left\" 7"
    echo "expect Play/RightNumber/Number2 text \"$right\""
    echo 'frames 18'
    echo "tap Play/$side"
  done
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
