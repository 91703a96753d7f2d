#!/bin/sh
# Attempts at "Level14" (Maths) and "Level8" (Compare) through the real game, headless: each
# round's task is read off the screen and solved, and answered by key or by tap in turn. Both
# attempts reach their targets and unlock the next level.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=23
. "$(dirname "$0")/support/attempt.sh"

# "_+3=4": the digit in place of the "_"; an odd round answers by the digit key, an even one by
# tapping the candidate that reads it.
solve_maths() {
  task=$(text_of Play/TaskCard/Task)
  op=$(printf '%s' "$task" | cut -c2) k=$(printf '%s' "$task" | cut -c3) r=$(printf '%s' "$task" | cut -c5)
  case "$op" in
    /) a=$((k * r)) ;;
    \*) a=$((r / k)) ;;
    +) a=$((r - k)) ;;
    *) return 1 ;;
  esac
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $a"; else echo "tap-text $a"; fi
}

# "37+25" against "50": the sign that holds between them, by its key, by its button or by its
# arrow in turn.
solve_compare() {
  shown=$(cat)
  calc=$(printf '%s\n' "$shown" | text_of Play/TaskCard/Calculation)
  ref=$(printf '%s\n' "$shown" | text_of Play/TaskCard/ReferenceValue)
  sum=$((${calc%+*} + ${calc#*+}))
  if [ "$sum" -lt "$ref" ]; then sign='<' button=Smaller arrow=Left
  elif [ "$sum" -eq "$ref" ]; then sign='=' button=Equal arrow=Down
  else sign='>' button=Greater arrow=Right; fi
  case $(($1 % 3)) in
    1) echo "key $sign" ;;
    2) echo "tap Play/$button" ;;
    0) echo "key $arrow" ;;
  esac
}

answers=$(solve_attempt Level14 'print Play/TaskCard/Task' solve_maths)
play_attempt Level14 "$answers
"
echo "Level14: $(expect_unlocked 13)"

rm -rf "$dir/play"
answers=$(solve_attempt Level8 'print Play/TaskCard/Calculation
print Play/TaskCard/ReferenceValue' solve_compare)
play_attempt Level8 "$answers
"
echo "Level8: $(expect_unlocked 7)"
