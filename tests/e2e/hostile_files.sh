#!/bin/sh
# Things that are no record files where records belong: a FIFO, a directory, a link to a device,
# a link to a record elsewhere. The game starts and plays at once on the defaults, says one line
# for each, never writes through a link and leaves every one of them as it was; the save tool
# reports them without waiting either.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
mkdir "$data" "$dir/elsewhere"
mkfifo "$data/setting.data"
mkdir "$data/menu.data"
ln -s /dev/zero "$data/dailyReactionPlatformer.data"
echo '{"class":"InterstitialData","adFrequency":4,"menuVisitsFromGameSinceLastInterstitial":2}' |
  "$TAVRINDO_SAVE" write "$dir/elsewhere/interstitial.data"
ln -s "$dir/elsewhere/interstitial.data" "$data/interstitial.data"
before=$(cksum < "$dir/elsewhere/interstitial.data")

{
  echo "expect RunsLeft text 3"
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do
    echo "wait-until Countdown shown false 10"
    n=1
    while [ "$n" -le 16 ]; do echo "tap Number$n"; n=$((n + 1)); done
  done
  echo "wait-until EndPanel shown true 10"
  echo "tap EndPanel/Card/MenuButton"
  echo "wait-until LevelList shown true 10"
} > "$dir/play.script"

status=0
timeout 60 "$TAVRINDO" --headless --script "$dir/play.script" --data-dir "$data" --seed 5 2> "$dir/log" || status=$?
cat "$dir/log"
[ "$status" -eq 0 ] || { echo "the game stopped with status $status" >&2; exit 1; }

for name in setting menu dailyReactionPlatformer interstitial; do
  lines=$(grep -c "$data/$name.data.*not a record file" "$dir/log" || true)
  [ "$lines" -eq 1 ] || { echo "$lines lines for $name.data, not one" >&2; exit 1; }
done
[ -p "$data/setting.data" ] && [ -d "$data/menu.data" ] && [ -L "$data/dailyReactionPlatformer.data" ] &&
  [ -L "$data/interstitial.data" ] || { echo "a special file was replaced" >&2; ls -la "$data" >&2; exit 1; }
[ "$(cksum < "$dir/elsewhere/interstitial.data")" = "$before" ] || { echo "a save wrote through a link" >&2; exit 1; }
grep -q "^notice: Your progress could not be saved$" "$dir/log" || { echo "no notice that saving failed" >&2; exit 1; }
[ "$(grep -c '^notice:' "$dir/log")" -eq 1 ] || { echo "more than one notice" >&2; exit 1; }
# The attempt itself was kept: the history is an ordinary file.
"$TAVRINDO_SAVE" dump "$data/achievements.data" | grep -q '"levelIds":\[0\]' || { echo "the attempt was lost" >&2; exit 1; }

status=0
timeout 20 "$TAVRINDO_SAVE" dump "$data/setting.data" "$data/menu.data" "$data/dailyReactionPlatformer.data" 2> "$dir/dump.err" || status=$?
cat "$dir/dump.err"
[ "$status" -eq 1 ] || { echo "dump ended with $status" >&2; exit 1; }
grep -q "setting.data: cannot read: it is a FIFO" "$dir/dump.err"
grep -q "menu.data: cannot read: it is a directory" "$dir/dump.err"
grep -q "dailyReactionPlatformer.data: cannot read: it is a device" "$dir/dump.err"
"$TAVRINDO_SAVE" dump "$data/interstitial.data" | grep -q '"adFrequency":4'
status=0
echo '{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"de"}' |
  timeout 20 "$TAVRINDO_SAVE" write "$data/setting.data" 2> "$dir/write.err" || status=$?
[ "$status" -eq 1 ] && grep -q "it is a FIFO, not a record file" "$dir/write.err" && [ -p "$data/setting.data" ] ||
  { cat "$dir/write.err" >&2; echo "write did not refuse the FIFO" >&2; exit 1; }
