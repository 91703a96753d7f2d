#!/bin/sh
# Attempts at "Level14" (Maths) and "Level8" (Compare) through the real game, headless: each
# round's task is read off the screen and solved ("_+3=4": the digit in place of the "_"; "37+25"
# against "50": the sign between them), and answered by key or by tap in turn (Level8: its key,
# its button, its arrow). Both attempts reach their targets and unlock the next level.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=23
. "$(dirname "$0")/support/attempt.sh"

answers=$(solve_attempt Level14)
expect_lines "$answers" '^key [0-9]$' '^tap-text [0-9]$'
play_attempt Level14 "$answers
"
echo "Level14: $(expect_unlocked 13)"

rm -rf "$dir/play"
answers=$(solve_attempt Level8)
expect_lines "$answers" '^key [<=>]$' '^tap Play/(Smaller|Equal|Greater)$' '^key (Left|Down|Right)$'
play_attempt Level8 "$answers
"
echo "Level8: $(expect_unlocked 7)"
