#!/bin/sh
# Attempts at "Level19" (MemorizeNumbers) and "Level23" (NumberSequence) through the real game,
# headless: the digits are read off the screen and entered by key or by tap in turn, each round
# with one wrong digit first (it only costs time). Both attempts reach their targets.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=29
. "$(dirname "$0")/support/attempt.sh"

# "4 9 1 7 3 8 2 6 5": hidden by Enter or the button, one wrong digit, then all nine.
answers=$(solve_attempt Level19)
expect_lines "$answers" '^key Return$' '^tap Play/HideButton$' '^key [1-9]$' '^tap Play/Digit[1-9]$'
[ "$(printf '%s\n' "$answers" | grep -Ec '^(key|tap Play/Digit)[ ]?[1-9]$')" -eq 50 ] ||
  fail "Level19: not ten digits a round: $answers"
play_attempt Level19 "$answers
"
echo "Level19: $(expect_unlocked 18)"

rm -rf "$dir/play"
# The six shown digits in the order shown, after one wrong digit.
answers=$(solve_attempt Level23)
expect_lines "$answers" '^key [1-6]$' '^tap Play/Digit[1-6]$'
[ "$(printf '%s\n' "$answers" | grep -Ec '^(key |tap Play/Digit)[1-6]$')" -eq 35 ] ||
  fail "Level23: not seven digits a round: $answers"
play_attempt Level23 "$answers
"
echo "Level23: $(expect_unlocked 22)"
