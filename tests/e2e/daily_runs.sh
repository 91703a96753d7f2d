#!/bin/sh
# The daily test through the real game, headless: three runs use up the allowance, a fourth
# start shows the time until it comes back, ten hours later the start dialog shows three runs
# again, the record of the runs is still there after the game has been closed and reopened, and
# the advert refill gives three runs at once.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

run() {
  echo "expect StartModal shown true"
  echo "expect StartModal/Card/RunsLeft/Value text $1"
  echo "tap StartModal/Card/StartButton"
  echo "expect StartModal shown false"
  # No tap: sooner or later a floor spike meets a resting figure.
  echo "wait-until EndModal shown true 120"
  echo "expect BreakModal shown false"
  echo "tap EndModal/Card/OkayButton"
}

{
  echo "load DailyReactionTest"
  run 3
  run 2
  run 1
  echo "expect StartModal/Card/RunsLeft/Value text 0"
  echo "tap StartModal/Card/StartButton"
  echo "expect TimeTillChargingModal shown true"
  echo "expect StartModal shown false"
  # The window began with the first run, at the start time of this script's clock.
  echo "expect TimeTillChargingModal/Card/TimeTillChargingInfo text \"10h 0m\""
  echo "clock advance 9h"
  echo "frames 1"
  echo "expect TimeTillChargingModal/Card/TimeTillChargingInfo text \"1h 0m\""
  echo "tap TimeTillChargingModal/Card/BackButton"
  echo "expect StartModal/Card/RunsLeft/Value text 0"
  echo "clock advance 1h"
  echo "tap StartModal/Card/MenuButton"
  echo "frames 1"
  echo "scene"
  echo "load DailyReactionTest"
  echo "expect StartModal/Card/RunsLeft/Value text 3"
  echo "print StartModal/Card/Record/Value"
} > "$dir/runs.script"

out=$("$TAVRINDO" --headless --script - --data-dir "$dir" --seed 5 --now 2026-12-23T08:00:00Z \
  --scene DailyReactionTest < "$dir/runs.script")
echo "$out"
echo "$out" | grep -qx "Menu" || { echo "the menu button did not open the menu" >&2; exit 1; }
record=$(echo "$out" | sed -n 's/.*Record\/Value .*text="\([0-9:]*\)".*/\1/p')
[ -n "$record" ] && [ "$record" != "00:00" ] || { echo "no record after three runs: \"$record\"" >&2; exit 1; }

# Three runs from 08:00: the window's start and no run left are in the file.
dump=$("$TAVRINDO_SAVE" dump "$dir/dailyReactionPlatformer.data")
echo "$dump"
printf '%s' "$dump" | tr -d ' \n\t' | grep -q '"runsLeft":0' || { echo "the three runs are not used up in the file" >&2; exit 1; }
printf '%s' "$dump" | grep -q '"lastTimeWhenPlayerGot2RunsLeft": *"23.12.2026 08:00:00"' ||
  { echo "the window did not begin with the first run" >&2; exit 1; }

# The game closed and opened again: the record is still the one it showed, and a start within
# the same window, later that day, finds no run left. The advert refill gives three runs at once;
# the first run after it opens a new window.
{
  echo "load DailyReactionTest"
  echo "expect StartModal/Card/Record/Value text \"$record\""
  echo "expect StartModal/Card/RunsLeft/Value text 0"
  echo "tap StartModal/Card/StartButton"
  echo "expect TimeTillChargingModal shown true"
  echo "expect TimeTillChargingModal/Card/TimeTillChargingInfo text \"5h 30m\""
  echo "expect TimeTillChargingModal/Card/RechargeButton/AdSign color \"0 0 0 1\""
  echo "tap TimeTillChargingModal/Card/RechargeButton"
  echo "expect HouseAd shown true"
  echo "key Space"
  echo "expect TimeTillChargingModal shown true"
  echo "wait 16"
  echo "tap HouseAd/CloseButton"
  echo "expect StartModal shown true"
  echo "expect StartModal/Card/RunsLeft/Value text 3"
  echo "tap StartModal/Card/StartButton"
  echo "expect StartModal shown false"
} > "$dir/again.script"
"$TAVRINDO" --headless --script - --data-dir "$dir" --seed 6 --now 2026-12-23T12:30:00Z --ads fill --ad-delay 0 \
  --scene DailyReactionTest < "$dir/again.script"
dump=$("$TAVRINDO_SAVE" dump "$dir/dailyReactionPlatformer.data")
echo "$dump"
printf '%s' "$dump" | tr -d ' \n\t' | grep -q '"runsLeft":2' || { echo "the refill did not give three runs" >&2; exit 1; }
printf '%s' "$dump" | tr -d ' \n\t' | grep -q '"canRechargeRuns":false' || { echo "the refill is still offered" >&2; exit 1; }
printf '%s' "$dump" | grep -q '"lastTimeWhenPlayerGot2RunsLeft": *"23.12.2026 12:30:00"' ||
  { echo "the run after the refill did not open a new window" >&2; exit 1; }

# Ten hours after that run: three runs and the refill again, and looking saves nothing.
before=$(cksum < "$dir/dailyReactionPlatformer.data")
printf 'load DailyReactionTest\nexpect StartModal/Card/RunsLeft/Value text 3\n' |
  "$TAVRINDO" --headless --script - --data-dir "$dir" --seed 6 --now 2026-12-23T22:30:00Z --scene DailyReactionTest
printf 'load DailyReactionTest\nexpect StartModal/Card/RunsLeft/Value text 2\n' |
  "$TAVRINDO" --headless --script - --data-dir "$dir" --seed 6 --now 2026-12-23T22:29:59Z --scene DailyReactionTest
[ "$(cksum < "$dir/dailyReactionPlatformer.data")" = "$before" ] || { echo "looking at the start dialog saved the record" >&2; exit 1; }
echo "daily runs: ok"
