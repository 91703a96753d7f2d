#!/bin/sh
# Every record file damaged by hand (cut short, emptied, overwritten with noise, another
# record's file in its place): the game starts on the defaults, plays an attempt at level 2
# from the menu and back, moves each damaged file aside as NAME.corrupt with one log line
# for it, and leaves readable records behind.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
mkdir "$data"

# Good records first, then the damage.
echo '{"class":"MenuData","levelsUnlocked":[0,1,2,3],"levelsDone":[0,1,2]}' | "$TAVRINDO_SAVE" write "$data/menu.data"
echo '{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"de"}' | "$TAVRINDO_SAVE" write "$data/setting.data"
head -c 30 "$data/menu.data" > "$dir/cut" && mv "$dir/cut" "$data/menu.data"
cp "$data/setting.data" "$data/interstitial.data"   # a settings record where the interstitial one belongs
printf 'not a record at all' > "$data/setting.data"
: > "$data/achievements.data"
head -c 300 /dev/urandom > "$data/dailyReactionPlatformer.data"

round() {
  echo "wait-until Countdown shown true 10"
  echo "wait-until Countdown shown false 10"
  echo "wait-until Play/Frame color \"1 0 0 1\" 10"
  echo "tap Play/Frame"
}

{
  echo "frames 1"
  # The defaults: English, only level 1 open, three daily runs.
  echo "expect LevelBtn1/Panel shown false"
  echo "expect LevelBtn2/Panel shown true"
  echo "expect RunsLeft text 3"
  echo "expect SettingsButton/Label text Settings"
  echo "load Level2"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do round; done
  echo "wait-until EndPanel shown true 5"
  echo "tap EndPanel/Card/MenuButton"
  echo "wait-until LevelList shown true 10"
  echo "expect LevelBtn3/Panel shown false"
} > "$dir/play.script"

status=0
"$TAVRINDO" --headless --script "$dir/play.script" --data-dir "$data" --seed 3 2> "$dir/log" || status=$?
cat "$dir/log"
[ "$status" -eq 0 ] || { echo "the script stopped with status $status" >&2; exit 1; }

for name in menu setting interstitial achievements dailyReactionPlatformer; do
  [ -f "$data/$name.data.corrupt" ] || { echo "$name.data was not moved aside" >&2; exit 1; }
  lines=$(grep -c "$name.data is damaged" "$dir/log" || true)
  [ "$lines" -eq 1 ] || { echo "$lines log lines for $name.data, not one" >&2; exit 1; }
done
# What the attempt saved reads back: one history entry, level 2 passed.
"$TAVRINDO_SAVE" dump "$data/achievements.data" | tr -d ' \n\t' | grep -q '"levelIds":\[1\]' ||
  { echo "the attempt is not in the history" >&2; exit 1; }
"$TAVRINDO_SAVE" dump "$data/menu.data" | tr -d ' \n\t' | grep -q '"levelsDone":\[1\]' ||
  { echo "level 2 is not recorded as done" >&2; exit 1; }
"$TAVRINDO_SAVE" dump "$data/interstitial.data" >/dev/null
