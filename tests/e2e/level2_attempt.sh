#!/bin/sh
# A new player's two attempts at "Level2", played by the real executable headless:
# the first with two early taps (a fail each) misses the target, the second reaches it.
# The end panel, the history and the progress record must agree.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

good_round='wait-until Countdown shown false 5
wait-until Play/Frame color "1 0 0 1" 6
frames 15
tap Play/Frame'
early_round='wait-until Countdown shown false 5
tap Play/Frame
expect Fail shown true
wait-until Countdown shown true 3'

play() {
  # $1: the rounds, one per line: "good" or "early"
  {
    echo 'expect StartPanel shown true'
    echo 'tap StartPanel/Card/StartButton'
    for r in $1; do
      if [ "$r" = good ]; then echo "$good_round"; else echo "$early_round"; fi
    done
    echo 'wait-until EndPanel shown true 5'
    echo 'print EndPanel/Card/EndPanelInfoText'
    echo 'print EndPanel/Card/AchievementInfo'
  } | "$TAVRINDO" --headless --script - --data-dir "$dir" --seed 7 --scene Level2 2>"$dir/err" >"$dir/out" || {
    echo "the attempt did not play through:"; cat "$dir/err"; exit 1; }
  sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$dir/out"
}

fail() { echo "FAIL: $*"; exit 1; }

# First attempt: early, good, good, early, good. Two fails count 100 each, so ~ (200 + 3 x 25) / 5.
shown=$(play "early good good early good")
[ -n "$shown" ] || fail "no result on the end panel"
history=$("$TAVRINDO_SAVE" dump "$dir/achievements.data")
echo "$history" | grep -q "\"achievementsTexts\":\[\"$shown\"\]" || fail "history $history does not hold $shown"
sorting=$(echo "$history" | sed -n 's/.*"achievementsSortingIds":\[\([0-9]*\)\].*/\1/p')
[ "$sorting" -ge 54 ] && [ "$sorting" -le 56 ] || fail "average $sorting is not about 55"
echo "$history" | grep -q '"levelIds":\[1\]' || fail "history entry is not for level 1: $history"
grep -q 'You need to achieve a better result than 0:45!' "$dir/out" || fail "no missed-target verdict"
menu=$("$TAVRINDO_SAVE" dump "$dir/menu.data" 2>/dev/null || echo none)
case "$menu" in *'"levelsUnlocked":[0,2]'*) fail "a missed target unlocked the next level";; esac

# Second attempt: five good rounds of ~0:25, inside the target of 0:45.
shown=$(play "good good good good good")
history=$("$TAVRINDO_SAVE" dump "$dir/achievements.data")
echo "$history" | grep -q "\"achievementsTexts\":\[\"[0-9:]*\",\"$shown\"\]" || fail "second entry $shown missing: $history"
grep -q 'A new level was unlocked!' "$dir/out" || fail "no unlock verdict: $(cat "$dir/out")"
"$TAVRINDO_SAVE" dump "$dir/menu.data" | grep -q '"levelsUnlocked":\[0,2\],"levelsDone":\[1\]' ||
  fail "progress record: $("$TAVRINDO_SAVE" dump "$dir/menu.data")"
echo "ok: $shown"
