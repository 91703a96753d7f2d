#!/bin/sh
# Scripts the runner refuses with status 2 and a line that names the problem, before anything
# plays: a directory given as the script, a typo after a whole attempt, a count no machine can
# step through.
set -u

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect_refused() {  # SCRIPT-FILE WORDS
  "$TAVRINDO" --headless --script "$1" --data-dir "$dir/data" --seed 1 > /dev/null 2> "$dir/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "$1 ended with $rc, not 2"
  grep -q "$2" "$dir/err" || fail "$1 said: $(cat "$dir/err")"
}

mkdir "$dir/scripts"
expect_refused "$dir/scripts" 'the script ".*/scripts" is a directory'

# A whole attempt, then a typo: nothing is played, so no history is written.
{
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do
    echo "wait-until Countdown shown false 10"
    n=1
    while [ "$n" -le 16 ]; do echo "tap Number$n"; n=$((n + 1)); done
  done
  echo "wait-until EndPanel shown true 10"
  echo "expcet EndPanel shown true"
} > "$dir/typo.script"
lines=$(wc -l < "$dir/typo.script")
expect_refused "$dir/typo.script" "script line $lines: unknown command \"expcet\""
[ ! -e "$dir/data/achievements.data" ] || fail "the attempt before the typo was played"

for line in "frames 3e9" "wait 1e30" "wait-until EndPanel shown true 1e12" "clock advance 999999999999999999h"; do
  printf 'load Level1\n%s\n' "$line" > "$dir/huge.script"
  expect_refused "$dir/huge.script" "script line 2: .*\(more than\|longer than\)"
done

[ "$failures" -eq 0 ] && echo "bad scripts: all refused"
exit $((failures > 0))
