#!/bin/sh
# A new player's attempt at "Level6", played by the real executable headless with a fixed seed.
# The script never looks at the dots: it taps the six of them in turn, over and over, which the
# level allows (a tap on a grey dot costs nothing), so every red dot is tapped within a fifth of
# a second whatever the seed. The average lies far inside the target of 1:50, the end panel says
# so, and the progress record has level id 5 done and level id 6 unlocked.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The dots' centres as fractions of the screen, from the top left: two columns 400 units left and
# right of the middle of the 1080 x 1920 canvas, rows 680 units above and below the middle of the
# play area under the top bar. A tap there after the last round lands on the end panel's card or
# its scrim, which holds no control at those points.
cycle='tap-at 0.12963 0.19010
tap-at 0.87037 0.19010
tap-at 0.12963 0.54427
tap-at 0.87037 0.54427
tap-at 0.12963 0.89844
tap-at 0.87037 0.89844'

{
  echo 'expect StartPanel shown true'
  echo 'tap StartPanel/Card/StartButton'
  # Five rounds of a 3 s countdown and at most 6 s of dots; a cycle of six taps takes 0.2 s.
  n=0
  while [ "$n" -lt 260 ]; do
    echo "$cycle"
    n=$((n + 1))
  done
  echo 'expect EndPanel shown true'
  echo 'print EndPanel/Card/EndPanelInfoText'
  echo 'expect EndPanel/Card/AchievementInfo text "A new level was unlocked!"'
  echo 'expect EndPanel/Card/NextButton enabled true'
  echo 'expect EndPanel/Card/NextButtonPanel shown false'
} >"$dir/attempt.script"

"$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$dir" --seed 7 --scene Level6 >"$dir/out" 2>"$dir/err" ||
  { cat "$dir/out" "$dir/err"; fail "the attempt did not play through"; }

shown=$(sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$dir/out")
[ -n "$shown" ] || fail "no result on the end panel: $(cat "$dir/out")"

history=$("$TAVRINDO_SAVE" dump "$dir/achievements.data" | tr -d ' \n\t')
echo "$history" | grep -q "\"achievementsTexts\":\[\"$shown\"\]" || fail "history $history does not hold $shown"
echo "$history" | grep -q '"levelIds":\[5\]' || fail "the history entry is not for level id 5: $history"
average=$(echo "$history" | sed -n 's/.*"achievementsSortingIds":\[\([0-9]*\)\].*/\1/p')
[ "$average" -le 20 ] || fail "average $average: a dot waited longer than one cycle of taps"

menu=$("$TAVRINDO_SAVE" dump "$dir/menu.data" | tr -d ' \n\t')
echo "$menu" | grep -Eq '"levelsUnlocked":\[([0-9]+,)*6(,[0-9]+)*\]' || fail "level id 6 is not unlocked: $menu"
echo "$menu" | grep -Eq '"levelsDone":\[([0-9]+,)*5(,[0-9]+)*\]' || fail "level id 5 is not done: $menu"
echo "ok: $shown"
