#!/bin/sh
# Attempts at "Level20" (HighestNumber) and "Level17" (CountDots) through the real game,
# headless: the numbers and the dots are read off the screen, and the answer given by key or by
# tap in turn (the first place of the largest of five numbers; the number of dots shown). Both
# attempts reach their targets and unlock the next level.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=31
. "$(dirname "$0")/support/attempt.sh"

answers=$(solve_attempt Level20)
expect_lines "$answers" '^key [1-5]$' '^tap Play/Number[1-5]$'
play_attempt Level20 "$answers
"
echo "Level20: $(expect_unlocked 19)"

rm -rf "$dir/play"
answers=$(solve_attempt Level17)
expect_lines "$answers" '^key [0-9]+$' '^tap-text [0-9]+$'
play_attempt Level17 "$answers
"
echo "Level17: $(expect_unlocked 16)"
