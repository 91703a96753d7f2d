#!/bin/sh
# Two copies of the game on one data directory, each playing a run of attempts at level 1, while
# a third process reads the record files the whole time. The first copy owns the records: every
# one of its attempts is in the history. The second says, on standard error and on screen in the
# player's language, that it does not save, and saves nothing. No reader ever meets a torn or an
# empty record file, and the save tool refuses to write while the game owns the directory.
set -eu

attempts=${ATTEMPTS:-100}
dir=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
data="$dir/data"
mkdir "$data"
echo '{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"de"}' |
  "$TAVRINDO_SAVE" write "$data/setting.data"

{
  a=1
  while [ "$a" -le "$attempts" ]; do
    echo "load Level1"
    echo "tap StartButton"
    for r in 1 2 3; do
      echo "wait-until Number1 shown true 10"
      n=1
      while [ "$n" -le 16 ]; do
        echo "tap Number$n"
        n=$((n + 1))
      done
    done
    echo "wait-until EndPanel shown true 10"
    a=$((a + 1))
  done
} > "$dir/attempts.script"

# The first copy owns the directory from its start; it reads its whole script before it plays,
# and the script ends once the second copy has started and said it does not save, so the two
# play their attempts at the same time.
{
  cat "$dir/attempts.script"
  while [ -d "$dir" ] && ! grep -q "another game" "$dir/second.err" 2>/dev/null; do sleep 0.02; done
} | "$TAVRINDO" --headless --script - --data-dir "$data" --seed 1 2> "$dir/first.err" &
first=$!
pids="$first"
# It owns the directory once it holds the lock.
tries=0
while flock -n "$data/tavrindo.lock" true; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || { echo "the first game never took the directory" >&2; exit 1; }
  sleep 0.02
done

# While the game owns the directory, the save tool waits a moment and then refuses.
status=0
echo '{"class":"InterstitialData","adFrequency":3,"menuVisitsFromGameSinceLastInterstitial":0}' |
  "$TAVRINDO_SAVE" write "$data/interstitial.data" 2> "$dir/tool.err" || status=$?
[ "$status" -eq 1 ] || { echo "the save tool wrote while the game ran (status $status)" >&2; exit 1; }
grep -q "the game is running on the records" "$dir/tool.err" || { cat "$dir/tool.err" >&2; exit 1; }
[ ! -e "$data/interstitial.data" ] || { echo "the refused write left a file" >&2; exit 1; }

"$TAVRINDO" --headless --script "$dir/attempts.script" --data-dir "$data" --seed 2 2> "$dir/second.err" &
second=$!
pids="$first $second"

# Reads the whole time: every record file there is reads as a whole record.
reads=0
while kill -0 "$first" 2>/dev/null || kill -0 "$second" 2>/dev/null; do
  for f in "$data"/*.data; do
    [ -e "$f" ] || continue
    if ! "$TAVRINDO_SAVE" dump "$f" > /dev/null 2> "$dir/dump.err"; then
      echo "a reader met a torn record:" >&2
      cat "$dir/dump.err" >&2
      exit 1
    fi
    reads=$((reads + 1))
  done
done
echo "$reads whole reads while the games played"

first_status=0
wait "$first" || first_status=$?
second_status=0
wait "$second" || second_status=$?
pids=""
[ "$first_status" -eq 0 ] || { cat "$dir/first.err" >&2; echo "the first game ended with $first_status" >&2; exit 1; }
[ "$second_status" -eq 0 ] || { cat "$dir/second.err" >&2; echo "the second game ended with $second_status" >&2; exit 1; }

# The second copy said so, in words and on screen (in German, the player's language).
grep -q "another game is using the records in $data: this one plays without saving" "$dir/second.err" ||
  { cat "$dir/second.err" >&2; echo "the second game did not say it does not save" >&2; exit 1; }
grep -q "^notice: Das Spiel ist schon geöffnet: Dieses Fenster speichert nichts" "$dir/second.err" ||
  { cat "$dir/second.err" >&2; echo "the second game showed no notice" >&2; exit 1; }
if grep -q "another game\|^notice:" "$dir/first.err"; then
  cat "$dir/first.err" >&2
  echo "the first game thinks it does not save" >&2
  exit 1
fi

# Every attempt of the first copy is in the history, and none of the second's.
entries=$("$TAVRINDO_SAVE" dump "$data/achievements.data" | sed 's/.*"levelIds":\[\([^]]*\)\].*/\1/' | tr ',' '\n' | grep -c .)
[ "$entries" -eq "$attempts" ] || { echo "the history holds $entries attempts, not $attempts" >&2; exit 1; }
# So is every round of them in the round log, and none of the second's.
rounds=$("$TAVRINDO_SAVE" rounds "$data" | tail -n +2 | grep -c .)
[ "$rounds" -eq $((attempts * 3)) ] || { echo "the round log holds $rounds rounds, not $((attempts * 3))" >&2; exit 1; }
ls "$data" | grep -v '^\(setting\|menu\|achievements\|interstitial\)\.data$\|^tavrindo\.lock$\|^rounds\.sqlite$' &&
  { echo "files left behind" >&2; exit 1; }
# Once the game has gone, the tool writes at once.
echo '{"class":"InterstitialData","adFrequency":3,"menuVisitsFromGameSinceLastInterstitial":0}' |
  "$TAVRINDO_SAVE" write "$data/interstitial.data"
echo "two games, $attempts attempts each: $entries in the history"
