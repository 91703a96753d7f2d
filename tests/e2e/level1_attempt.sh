#!/bin/sh
# Plays a whole attempt at "Level1" (five rounds of counting from 1 to 16) through the real
# game, headless, and checks that reaching the target unlocks level id 1 in the record file.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

round() {
  echo "wait-until Countdown shown false 10"
  echo "expect Number1 shown true"
  n=1
  while [ "$n" -le 16 ]; do
    echo "tap Number$n"
    n=$((n + 1))
  done
}

{
  echo "load Level1"
  echo "expect StartPanel shown true"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do round; done
  echo "expect EndPanel shown true"
  echo "expect AchievementInfo text \"A new level was unlocked!\""
  echo "expect NextButton enabled true"
  echo "expect NextButtonPanel shown false"
} > "$dir/attempt.script"

"$TAVRINDO" --headless --script - --data-dir "$dir" --seed 7 < "$dir/attempt.script"

dump=$("$TAVRINDO_SAVE" dump "$dir/menu.data")
echo "$dump"
# levelsUnlocked holds 1 next to the 0 that is unlocked from the start.
if ! printf '%s' "$dump" | tr -d ' \n\t' | grep -Eq '"levelsUnlocked":\[([0-9]+,)*1(,[0-9]+)*\]'; then
  echo "level id 1 is not unlocked in menu.data" >&2
  exit 1
fi
if ! printf '%s' "$dump" | tr -d ' \n\t' | grep -Eq '"levelsDone":\[([0-9]+,)*0(,[0-9]+)*\]'; then
  echo "level id 0 is not recorded as done in menu.data" >&2
  exit 1
fi
# The attempt is one entry of the history, for level id 0.
history=$("$TAVRINDO_SAVE" dump "$dir/achievements.data" | tr -d ' \n\t')
echo "$history"
if ! printf '%s' "$history" | grep -q '"levelIds":\[0\]'; then
  echo "the attempt is not the one history entry of level id 0" >&2
  exit 1
fi
