#!/bin/sh
# The lock that makes one game the owner of a data directory, where it cannot be held: a
# directory, a link to a file, a link to nothing or a FIFO at its name, or a lock file of another
# user. Every game started there plays without saving (the first as well as a second one), says
# so on standard error and tells the player at the first save that does not happen; the save tool
# refuses to write. And a lock file removed while a game runs does not make a second owner: the
# game started after the removal owns the records, the first one stops saving.
set -eu

dir=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT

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
settings='{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"en"}'

check_not_saving() { # DATA ERRFILE WHAT
  grep -q "tavrindo: the records in $1 cannot be locked (.*$1/tavrindo.lock.*$3.*): this one plays without saving" "$2" ||
    { cat "$2" >&2; echo "the game did not say it cannot lock the records ($3)" >&2; exit 1; }
  grep -q "^notice: Your progress could not be saved$" "$2" ||
    { cat "$2" >&2; echo "no notice that the game does not save ($3)" >&2; exit 1; }
  [ ! -e "$1/achievements.data" ] || { echo "a game saved its attempt beside an unusable lock ($3)" >&2; exit 1; }
}

for kind in directory link dangling fifo; do
  data="$dir/$kind"
  mkdir "$data"
  printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data"
  before=$(cksum < "$data/setting.data")
  rm "$data/tavrindo.lock"  # the one the save tool made
  case $kind in
    directory) mkdir "$data/tavrindo.lock"; says="is a directory" ;;
    link) : > "$dir/target"; ln -s "$dir/target" "$data/tavrindo.lock"; says="is a symbolic link" ;;
    dangling) ln -s "$dir/nowhere" "$data/tavrindo.lock"; says="is a symbolic link" ;;
    fifo) mkfifo "$data/tavrindo.lock"; says="is a FIFO" ;;
  esac
  # Two games at once, each sure it is alone: neither saves, and --lang is not stored either.
  timeout 60 "$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$data" --seed 1 --lang de \
    2> "$dir/$kind.first.err" &
  first=$!
  pids="$first"
  timeout 60 "$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$data" --seed 2 \
    2> "$dir/$kind.second.err"
  wait "$first"
  pids=""
  check_not_saving "$data" "$dir/$kind.first.err" "$says"
  check_not_saving "$data" "$dir/$kind.second.err" "$says"
  [ "$(cksum < "$data/setting.data")" = "$before" ] || { echo "--lang was stored beside an unusable lock ($kind)" >&2; exit 1; }
  [ ! -e "$dir/nowhere" ] || { echo "a game created the lock through a dangling link" >&2; exit 1; }
  [ ! -s "$dir/target" ] || { echo "a game wrote through the lock's link" >&2; exit 1; }
  status=0
  printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data" 2> "$dir/$kind.tool.err" || status=$?
  [ "$status" -eq 1 ] || { echo "the save tool wrote beside an unusable lock ($kind, status $status)" >&2; exit 1; }
  grep -q "cannot be locked ($data/tavrindo.lock $says" "$dir/$kind.tool.err" || { cat "$dir/$kind.tool.err" >&2; exit 1; }
  echo "lock $kind: no game saves, the save tool refuses"
done

# A lock file of another user: the game plays as an ordinary user (CI runs as root, which opens
# everybody's files).
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
  data="$dir/other-user"
  mkdir "$data"
  # The save tool, run as root, leaves a lock file of root's.
  printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data"
  chmod 644 "$data/tavrindo.lock" "$data/setting.data"
  chown nobody "$data"
  chmod 755 "$dir"
  as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
  as_nobody timeout 60 "$TAVRINDO" --headless --script "$dir/attempt.script" --data-dir "$data" --seed 1 \
    2> "$dir/other.err" || { cat "$dir/other.err" >&2; echo "the game as another user failed" >&2; exit 1; }
  grep -q "$data/tavrindo.lock: it belongs to another user" "$dir/other.err" || { cat "$dir/other.err" >&2; exit 1; }
  check_not_saving "$data" "$dir/other.err" ""
  echo "lock of another user: the game does not save"
else
  echo "lock of another user: skipped (needs root and setpriv to play as another user)"
fi

# The lock file removed while the first game runs. A second game started then owns the records
# and saves; the first one, at its next save, finds its lock gone to another and saves nothing.
data="$dir/removed"
mkdir "$data"
printf '%s\n' "$settings" | "$TAVRINDO_SAVE" write "$data/setting.data"
mkfifo "$dir/go"
{
  echo "load Menu"
  # The script stops here until the second game has started.
  timeout 60 cat "$dir/go" > /dev/null || true
  cat "$dir/attempt.script"
} | timeout 60 "$TAVRINDO" --headless --script - --data-dir "$data" --seed 1 2> "$dir/removed.first.err" &
first=$!
pids="$first"
tries=0
while flock -n "$data/tavrindo.lock" true; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || { echo "the first game never took the directory" >&2; exit 1; }
  sleep 0.02
done
rm "$data/tavrindo.lock"
# The second game plays its attempt once the first has ended, so it owns the records all along.
mkfifo "$dir/done"
{
  timeout 60 cat "$dir/done" > /dev/null || true
  cat "$dir/attempt.script"
} | timeout 60 "$TAVRINDO" --headless --script - --data-dir "$data" --seed 2 --lang fr \
  > /dev/null 2> "$dir/removed.second.err" &
second=$!
pids="$first $second"
# The second game holds the new lock file.
tries=0
while [ ! -e "$data/tavrindo.lock" ] || flock -n "$data/tavrindo.lock" true; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || { echo "the second game never took the directory" >&2; exit 1; }
  sleep 0.02
done
# ... and has stored its language, which the first game's notice is then in.
tries=0
until "$TAVRINDO_SAVE" dump "$data/setting.data" 2>/dev/null | grep -q '"language":"fr"'; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || { echo "the second game never stored its language" >&2; exit 1; }
  sleep 0.02
done
timeout 10 sh -c 'echo go > "$1"' _ "$dir/go" || true
wait "$first" || { cat "$dir/removed.first.err" >&2; echo "the first game failed" >&2; exit 1; }
timeout 10 sh -c 'echo done > "$1"' _ "$dir/done" || true
wait "$second" || { cat "$dir/removed.second.err" >&2; echo "the second game failed" >&2; exit 1; }
pids=""
grep -q "another game took over the records in $data after $data/tavrindo.lock was removed or replaced" \
  "$dir/removed.first.err" || { cat "$dir/removed.first.err" "$dir/removed.second.err" >&2; echo "the first game did not say it stopped saving" >&2; exit 1; }
# In the language the new owner stored.
grep -q "^notice: Le jeu est déjà ouvert.*cette fenêtre n'enregistre rien$" "$dir/removed.first.err" ||
  { cat "$dir/removed.first.err" >&2; echo "the first game showed no notice" >&2; exit 1; }
if grep -q "another game\|^notice:\|cannot be locked" "$dir/removed.second.err"; then
  cat "$dir/removed.second.err" >&2
  echo "the second game thinks it does not own the records" >&2
  exit 1
fi
# One attempt in the history, the second game's (its language stored too), none of the first's.
"$TAVRINDO_SAVE" dump "$data/setting.data" | grep -q '"language":"fr"' || { echo "the owner's --lang was not stored" >&2; exit 1; }
entries=$("$TAVRINDO_SAVE" dump "$data/achievements.data" | sed 's/.*"levelIds":\[\([^]]*\)\].*/\1/' | tr ',' '\n' | grep -c .)
[ "$entries" -eq 1 ] || { echo "the history holds $entries attempts, not the owner's one" >&2; exit 1; }
echo "lock removed while a game ran: one owner"
