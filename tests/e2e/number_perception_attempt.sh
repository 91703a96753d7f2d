#!/bin/sh
# Attempts at "Level20" (HighestNumber) and "Level17" (CountDots) through the real game,
# headless: the numbers and the dots are read off the screen, and the answer given by key or by
# tap in turn. Both attempts reach their targets and unlock the next level.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=31
. "$(dirname "$0")/support/attempt.sh"

# The first place of the largest of the five numbers; its key 1 to 5, or a tap on it.
solve_highest() {
  shown=$(cat)
  best=0 place=0
  for i in 1 2 3 4 5; do
    n=$(printf '%s\n' "$shown" | text_of "Play/Number$i/Label")
    [ -n "$n" ] || return 1
    if [ "$n" -gt "$best" ]; then best=$n place=$i; fi
  done
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $place"; else echo "tap Play/Number$place"; fi
}

# The dots whose colour is opaque; the digit key of their number, or a tap on the candidate.
solve_dots() {
  count=$(grep -c '^Play/DotCard/DotGrid/Dot[0-9]* .*color=[0-9.]*,[0-9.]*,[0-9.]*,1 ' || true)
  [ "$count" -ge 3 ] || return 1
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $count"; else echo "tap-text $count"; fi
}

answers=$(solve_attempt Level20 'print Play/Number1/Label
print Play/Number2/Label
print Play/Number3/Label
print Play/Number4/Label
print Play/Number5/Label' solve_highest)
play_attempt Level20 "$answers
"
echo "Level20: $(expect_unlocked 19)"

rm -rf "$dir/play"
dots=''
i=0
while [ $i -lt 15 ]; do dots="${dots}print Play/DotCard/DotGrid/Dot$i
"; i=$((i + 1)); done
answers=$(solve_attempt Level17 "$dots" solve_dots)
play_attempt Level17 "$answers
"
echo "Level17: $(expect_unlocked 16)"
