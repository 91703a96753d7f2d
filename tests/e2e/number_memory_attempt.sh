#!/bin/sh
# Attempts at "Level19" (MemorizeNumbers) and "Level23" (NumberSequence) through the real game,
# headless: the digits are read off the screen and entered by key or by tap in turn, each round
# with one wrong digit first (it only costs time). Both attempts reach their targets.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=29
. "$(dirname "$0")/support/attempt.sh"

# "4 9 1 7 3 8 2 6 5": hide them (Enter or the button), one wrong digit, then all nine.
solve_memorize() {
  digits=$(text_of Play/NumberCard/NumberText)
  first=${digits%% *}
  if [ $(($1 % 2)) -eq 1 ]; then
    echo 'key Return'
    echo "key $((first % 9 + 1))"
    for d in $digits; do echo "key $d"; done
  else
    echo 'tap Play/HideButton'
    echo "tap Play/Digit$((first % 9 + 1))"
    for d in $digits; do echo "tap Play/Digit$d"; done
  fi
}

# The six shown digits, in the order shown.
solve_sequence() {
  shown=$(cat)
  digits=''
  for i in 0 1 2 3 4 5; do digits="$digits $(printf '%s\n' "$shown" | text_of "Play/SequenceCard/Shown$i")"; done
  set -- "$1" $digits
  [ $# -eq 7 ] || return 1
  round=$1
  shift
  if [ $((round % 2)) -eq 1 ]; then
    echo "key $(($1 % 6 + 1))"
    for d in "$@"; do echo "key $d"; done
  else
    echo "tap Play/Digit$(($1 % 6 + 1))"
    for d in "$@"; do echo "tap Play/Digit$d"; done
  fi
}

answers=$(solve_attempt Level19 'print Play/NumberCard/NumberText' solve_memorize)
play_attempt Level19 "$answers
"
echo "Level19: $(expect_unlocked 18)"

rm -rf "$dir/play"
answers=$(solve_attempt Level23 'print Play/SequenceCard/Shown0
print Play/SequenceCard/Shown1
print Play/SequenceCard/Shown2
print Play/SequenceCard/Shown3
print Play/SequenceCard/Shown4
print Play/SequenceCard/Shown5' solve_sequence)
play_attempt Level23 "$answers
"
echo "Level23: $(expect_unlocked 22)"
