#!/bin/sh
# A new player: a fresh data directory, the menu, level 1 played to its target, back to the
# menu; level 2 is open, level 1 carries its check mark and its history shows the attempt.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

round() {
  echo "wait-until Countdown shown false 10"
  n=1
  while [ "$n" -le 16 ]; do
    echo "tap Number$n"
    n=$((n + 1))
  done
}

{
  echo "frames 1"
  # A fresh install: only level 1 is open, level 2 lies under its cover with the advert sign.
  echo "expect LevelBtn1/Panel shown false"
  echo "expect LevelBtn1/StatusSign shown false"
  echo "expect LevelBtn2/Panel shown true"
  echo "expect RunsLeft text 3"
  echo "tap-text \"1. Count up\""
  echo "wait-until StartPanel shown true 5"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do round; done
  echo "expect EndPanel shown true"
  echo "tap EndPanel/Card/MenuButton"
  echo "wait-until LevelList shown true 10"
  # Back in the menu: level 2 is open without a sign, level 1 shows the check mark.
  echo "expect LevelBtn2/Panel shown false"
  echo "expect LevelBtn2/StatusSign shown false"
  echo "expect LevelBtn3/Panel shown true"
  echo "expect LevelBtn1/StatusSign shown true"
  echo "expect LevelBtn1/StatusSign color \"0.133 0.694 0.447 1\""
  echo "tap LevelBtn1/HistoryButton"
  echo "expect HistoryPage shown true"
  echo "expect NoResults shown false"
  echo "expect AttemptsValue text 1"
  echo "print HistoryScrollPage/Achievement"
  echo "tap HistoryPage/Card/CloseButton"
  echo "expect HistoryPage shown false"
} > "$dir/new_player.script"

"$TAVRINDO" --headless --script - --data-dir "$dir" --seed 7 < "$dir/new_player.script" > "$dir/out.txt"
cat "$dir/out.txt"

# The one row reads "1. " and the average as the history record holds it.
history=$("$TAVRINDO_SAVE" dump "$dir/achievements.data" | tr -d ' \n\t')
echo "$history"
text=$(printf '%s' "$history" | sed -n 's/.*"achievementsTexts":\["\([0-9]*:[0-9]*\)"\].*/\1/p')
if [ -z "$text" ]; then
  echo "the history record does not hold exactly one text" >&2
  exit 1
fi
if ! grep -q "text=\"1\. $text\"" "$dir/out.txt"; then
  echo "the history page does not show \"1. $text\"" >&2
  exit 1
fi
