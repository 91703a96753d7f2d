#!/bin/sh
# The game where what is around it fails: a round report nobody reads any more, a file size limit
# at a save, a bad option after one that writes, a --now or clock outside the years the records
# hold, a huge script argument. Each is a message; nothing the player did is lost.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
settings='{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"en"}'
# One attempt at level 1 with three rounds and no countdown, each the sixteen numbers in order.
attempt() {
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3; do
    echo 'expect Play/Grid/Number1 shown true'
    for n in $(seq 1 16); do echo "tap Play/Grid/Number$n"; done
  done
  echo "wait-until EndPanel shown true 10"
}
attempt > "$dir/attempt.script"
entries() { "$TAVRINDO_SAVE" dump "$1/achievements.data" | sed 's/.*"levelIds":\[\([^]]*\)\].*/\1/' | tr ',' '\n' | grep -c .; }

# A round report read by `head -n 1`: the reader goes after the first line, the game plays and
# saves on, says so once, and ends well.
data="$dir/report"
mkdir "$data"
printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data"
# Ten attempts, so that the reader has long gone before the last line.
{ for i in 1 2 3 4 5 6 7 8 9 10; do attempt; done | "$TAVRINDO" --headless --script - --data-dir "$data" --seed 3 --report-rounds 2> "$dir/report.err" ||
  echo "status $?" > "$dir/report.status"; } | head -n 1 > "$dir/report.out"
[ ! -e "$dir/report.status" ] || { cat "$dir/report.status" "$dir/report.err" >&2; echo "the game did not end well" >&2; exit 1; }
[ "$(wc -l < "$dir/report.out")" -eq 1 ] || { echo "no round line reached the reader" >&2; exit 1; }
[ "$(entries "$data")" -eq 10 ] || { echo "the attempts were not saved" >&2; exit 1; }
[ "$(grep -c "cannot write the round report: Broken pipe; no more round lines, the game plays and saves on" "$dir/report.err")" -eq 1 ] ||
  { cat "$dir/report.err" >&2; echo "the game did not say once that the report stopped" >&2; exit 1; }
echo "closed round report: all ten attempts saved"

# A file size limit smaller than the history: the save fails as a write error, the game goes on,
# the old history stays.
data="$dir/limit"
mkdir "$data"
printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data"
awk 'BEGIN { n = 300; printf "{\"class\":\"AchievementsData\",\"achievementsTexts\":["
  for (i = 0; i < n; i++) printf "%s\"0:50\"", (i ? "," : ""); printf "],\"achievementsSortingIds\":["
  for (i = 0; i < n; i++) printf "%s50", (i ? "," : ""); printf "],\"levelIds\":["
  for (i = 0; i < n; i++) printf "%s0", (i ? "," : ""); printf "]}" }' | "$TAVRINDO_SAVE" write "$data/achievements.data"
before=$(cksum < "$data/achievements.data")
status=0
(ulimit -f 4 && exec "$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$data" --seed 3) 2> "$dir/limit.err" ||
  status=$?
[ "$status" -eq 0 ] || { cat "$dir/limit.err" >&2; echo "the game ended with $status under a file size limit" >&2; exit 1; }
grep -q "cannot save $data/achievements.data: .*File too large; the old record stays" "$dir/limit.err" ||
  { cat "$dir/limit.err" >&2; echo "no message for the failed save" >&2; exit 1; }
grep -q "^notice: Your progress could not be saved$" "$dir/limit.err" || { cat "$dir/limit.err" >&2; exit 1; }
[ "$(cksum < "$data/achievements.data")" = "$before" ] || { echo "the history changed" >&2; exit 1; }
echo "file size limit at a save: a message, the old history stays"

# Every option is checked before anything is written.
data="$dir/options"
mkdir "$data"
for args in "--scene Bogus --lang de" "--lang de --scene Bogus" "--lang de --script $dir/missing.script" \
  "--lang xx" "--lang de --now 2026-13-01T00:00:00Z"; do
  status=0
  # shellcheck disable=SC2086
  "$TAVRINDO" --headless --data-dir "$data" --script "$dir/attempt.script" $args > /dev/null 2> "$dir/err" || status=$?
  [ "$status" -eq 2 ] || { cat "$dir/err" >&2; echo "$args: status $status, not 2" >&2; exit 1; }
  [ -z "$(ls "$data")" ] || { ls -l "$data" >&2; echo "$args wrote before it was refused" >&2; exit 1; }
done
echo "bad options: refused before anything is written"

# --now and clock set within the years the records hold, 0001 to 9999.
for now in -001-01-01T00:00:00Z 0000-12-31T23:59:59Z +2026-01-01T00:00:00Z 10000-01-01T00:00:00Z; do
  status=0
  "$TAVRINDO" --headless --data-dir "$data" --script "$dir/attempt.script" --now "$now" 2> "$dir/err" || status=$?
  [ "$status" -eq 2 ] || { echo "--now $now: status $status, not 2" >&2; exit 1; }
  grep -q "from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z" "$dir/err" || { cat "$dir/err" >&2; exit 1; }
  status=0
  echo "clock set $now" | "$TAVRINDO" --headless --data-dir "$data" --script - --now 2026-01-01T00:00:00Z 2> "$dir/err" ||
    status=$?
  [ "$status" -eq 2 ] || { echo "clock set $now: status $status, not 2" >&2; exit 1; }
  grep -q "from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z" "$dir/err" || { cat "$dir/err" >&2; exit 1; }
done
# (a script is checked once the game has started: it holds the lock by then, but saves nothing)
[ -z "$(ls "$data" | grep -v '^tavrindo.lock$')" ] || { echo "a refused --now wrote" >&2; exit 1; }
# The first moment the records hold: a run of the daily test saves its window there, and the next
# start reads it back.
data="$dir/first-year"
mkdir "$data"
{
  echo "load DailyReactionTest"
  echo "tap StartModal/Card/StartButton"
  echo "frames 5"
} > "$dir/daily.script"
"$TAVRINDO" --headless --data-dir "$data" --script "$dir/daily.script" --now 0001-01-01T00:00:00Z --seed 1 2> "$dir/err" ||
  { cat "$dir/err" >&2; exit 1; }
"$TAVRINDO_SAVE" dump "$data/dailyReactionPlatformer.data" | grep -q '"runsLeft":2,"lastTimeWhenPlayerGot2RunsLeft":"01.01.0001 00:00:00"' ||
  { "$TAVRINDO_SAVE" dump "$data/dailyReactionPlatformer.data" >&2; echo "the daily window was not saved at year 1" >&2; exit 1; }
printf 'load DailyReactionTest\nexpect StartModal/Card/RunsLeft/Value text 2\n' | "$TAVRINDO" --headless --data-dir "$data" --script - --now 0001-01-01T01:00:00Z 2> "$dir/err" ||
  { cat "$dir/err" >&2; echo "the next start did not read the daily record of year 1" >&2; exit 1; }
if grep -q "damaged\|corrupt" "$dir/err"; then cat "$dir/err" >&2; exit 1; fi
echo "--now and clock set: within 0001 to 9999"

# A 50 MB script argument makes an error line of a hundred characters or so, with its size.
awk 'BEGIN { printf "tap "; for (i = 0; i < 500000; i++) printf "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"; printf "\n" }' \
  > "$dir/huge.script"
status=0
"$TAVRINDO" --headless --data-dir "$data" --script "$dir/huge.script" > /dev/null 2> "$dir/err" || status=$?
[ "$status" -eq 2 ] || { echo "the huge script ended with $status" >&2; exit 1; }
[ "$(wc -c < "$dir/err")" -lt 400 ] || { head -c 400 "$dir/err" >&2; echo "... an error line of $(wc -c < "$dir/err") bytes" >&2; exit 1; }
grep -q '(50000000 bytes)' "$dir/err" || { cat "$dir/err" >&2; echo "the size of the argument is not given" >&2; exit 1; }
echo "a 50 MB argument: an error line of $(wc -c < "$dir/err") bytes"
