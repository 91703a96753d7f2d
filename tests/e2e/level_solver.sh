#!/bin/sh
# The level solver's own edges: a bad command line gets the usage and status 2, a level it cannot
# play or a place it cannot write gets one line and status 1, and nothing is left half written.
set -eu
: "${TAVRINDO_SOLVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
: >"$dir/file"

# status | what standard error must hold | the arguments
while IFS='|' read -r want says args; do
  [ -n "$want" ] || continue
  set +e
  # shellcheck disable=SC2086
  "$TAVRINDO_SOLVE" $args >"$dir/out" 2>"$dir/err" </dev/null
  got=$?
  set -e
  [ "$got" -eq "$want" ] || fail "tavrindo-solve $args: status $got, not $want: $(cat "$dir/err")"
  grep -q -- "$says" "$dir/err" || fail "tavrindo-solve $args says \"$(cat "$dir/err")\", not \"$says\""
  [ ! -s "$dir/out" ] || fail "tavrindo-solve $args wrote $(cat "$dir/out")"
done <<TABLE
2|usage: tavrindo-solve game DIR|
2|usage: tavrindo-solve game DIR|play Level3
2|usage: tavrindo-solve game DIR|attempt
2|bad argument "--seed"|attempt Level3 --seed
2|bad argument "--seed"|attempt Level3 --seed -1
2|bad argument "--seed"|attempt Level3 --seed 99999999999999999999
2|bad argument "--rounds"|attempt Level3 --rounds 0
2|bad argument "--rounds"|attempt Level3 --rounds 11
2|bad argument "--rounds"|game $dir/g --rounds 3
2|bad argument "--colour"|attempt Level3 --colour red
1|"Level27" is no level of this build|attempt Level27
1|"Menu" is no level of this build|attempt Menu
1|tavrindo-solve: |game $dir/file/scripts
TABLE
[ ! -e "$dir/g" ] || fail "a refused command line wrote $dir/g"
echo ok
