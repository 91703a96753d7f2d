#!/bin/sh
# The game killed at random moments while it plays and saves, again and again on one data
# directory: every record file left behind is whole (the old record or the new one, never a torn
# or an empty file), the next start owns the directory at once, and the first start after the
# kills removes what the cut-short saves left behind.
set -eu

kills=${KILLS:-8}
dir=$(mktemp -d)
pid=""
cleanup() {
  [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
data="$dir/data"
mkdir "$data"

{
  a=1
  while [ "$a" -le 200 ]; do
    echo "load Level1"
    echo "tap StartButton"
    for r in 1 2 3; do
      echo "wait-until Number1 shown true 10"
      n=1
      while [ "$n" -le 16 ]; do echo "tap Number$n"; n=$((n + 1)); done
    done
    echo "wait-until EndPanel shown true 10"
    a=$((a + 1))
  done
} > "$dir/attempts.script"
echo '{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"en"}' |
  "$TAVRINDO_SAVE" write "$data/setting.data"

history() { cksum "$data/achievements.data" 2>/dev/null || echo none; }
k=1
while [ "$k" -le "$kills" ]; do
  "$TAVRINDO" --headless --script "$dir/attempts.script" --data-dir "$data" --seed "$k" 2> "$dir/game.err" &
  pid=$!
  # Wait until this run has saved at least once, then a little more: from 0 to 0.7 s.
  before=$(history)
  tries=0
  while [ "$(history)" = "$before" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || { cat "$dir/game.err" >&2; echo "run $k never saved" >&2; exit 1; }
    sleep 0.02
  done
  sleep "0.$(( (k * 37) % 8 ))"
  # A run can end on its own before the kill comes (a quick machine): its records are checked all the same.
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  if grep -q "another game" "$dir/game.err"; then
    cat "$dir/game.err" >&2
    echo "run $k did not own the directory after the last one was killed" >&2
    exit 1
  fi
  for f in "$data"/*.data; do
    "$TAVRINDO_SAVE" dump "$f" > /dev/null 2> "$dir/dump.err" ||
      { cat "$dir/dump.err" >&2; echo "run $k: $(basename "$f") is not a whole record after the kill" >&2; exit 1; }
  done
  k=$((k + 1))
done

# The records saved before the kills are all there, and the next owner clears the leftovers.
"$TAVRINDO_SAVE" dump "$data/achievements.data" | tr -d ' \n\t' | grep -Eq '"levelIds":\[0(,0)*\]' ||
  { echo "the history lost its attempts" >&2; exit 1; }
printf 'expect RunsLeft text 3\n' | "$TAVRINDO" --headless --script - --data-dir "$data" --seed 99 2> "$dir/last.err" ||
  { cat "$dir/last.err" >&2; exit 1; }
left=$(ls "$data" | grep -c '\.tmp' || true)
[ "$left" -eq 0 ] || { ls -la "$data" >&2; echo "$left temporary files were left behind" >&2; exit 1; }
echo "ok: $kills kills during saves, every record whole"
