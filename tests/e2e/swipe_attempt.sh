#!/bin/sh
# A whole attempt at "Level13" through the real game, headless, with a fixed seed: each round
# checks the word it shows and swipes that way, by a quick touch, a slow drag, a diagonal whose
# upward part decides, and the arrow keys' axis; a wrong swipe first leaves one round running.
# Five quick rounds reach the target and unlock the next level.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# With --seed 7 the rounds show these words.
cat > "$dir/attempt.script" <<'SCRIPT'
expect StartPanel shown true
tap StartPanel/Card/StartButton
# Right: a quick touch, down and up in one step each.
wait-until Countdown shown false 10
expect Play/DirectionCard/Direction text Right
frames 12
touch down 0.4 0.5
touch up 0.6 0.5
wait-until Countdown shown true 3
# Up: a wrong swipe to the left first (the round goes on), then a slow drag upward.
wait-until Countdown shown false 10
expect Play/DirectionCard/Direction text Up
frames 6
touch down 0.6 0.5
touch up 0.3 0.5
expect Countdown shown false
touch down 0.5 0.6
touch move 0.5 0.55
touch move 0.5 0.5
touch up 0.5 0.45
wait-until Countdown shown true 3
# Up: a diagonal, more to the right than up, still goes up first.
wait-until Countdown shown false 10
expect Play/DirectionCard/Direction text Up
frames 12
touch down 0.4 0.6
touch up 0.6 0.55
wait-until Countdown shown true 3
# Down: the arrow keys' axis.
wait-until Countdown shown false 10
expect Play/DirectionCard/Direction text Down
frames 12
axis Vertical -1
frames 1
axis Vertical 0
wait-until Countdown shown true 3
# Down: a touch that only just passes fifty units (0.03 of the height is 57.6).
wait-until Countdown shown false 10
expect Play/DirectionCard/Direction text Down
frames 12
touch down 0.5 0.5
touch up 0.5 0.53
wait-until EndPanel shown true 5
expect AchievementInfo text "A new level was unlocked!"
print EndPanel/Card/EndPanelInfoText
SCRIPT

"$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$dir" --seed 7 --scene Level13 >"$dir/out" 2>"$dir/err" || {
  echo "the attempt did not play through:"; cat "$dir/err"; exit 1; }
shown=$(sed -n 's/.*EndPanelInfoText.*text="\([^"]*\)".*/\1/p' "$dir/out")
[ -n "$shown" ] || { echo "FAIL: no result on the end panel"; cat "$dir/out"; exit 1; }
"$TAVRINDO_SAVE" dump "$dir/menu.data" | grep -q '"levelsUnlocked":\[0,13\],"levelsDone":\[12\]' ||
  { echo "FAIL: progress record: $("$TAVRINDO_SAVE" dump "$dir/menu.data")"; exit 1; }
echo "ok: $shown"
