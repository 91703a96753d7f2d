#!/bin/sh
# tavrindo-save through the real executable: dump and write round trips, and the error exits.
set -u
: "${TAVRINDO_SAVE:?}" "${SOURCE_DIR:?}"
records="$SOURCE_DIR/tests/fixtures/records"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# 1. dump gives exactly the records of expected.jsonl, one line per file, in the order given.
files=$(sed -n 's/^{"file":"\([^"]*\)".*/\1/p' "$records/expected.jsonl")
sed 's/^{"file":"[^"]*","record":\(.*\)}$/\1/' "$records/expected.jsonl" >"$work/want"
(cd "$records" && "$TAVRINDO_SAVE" dump $files) >"$work/got" 2>"$work/err" || fail "dump of the fixtures exited $?"
cmp -s "$work/want" "$work/got" || { fail "dump of the fixtures differs"; diff "$work/want" "$work/got" | head; }
[ -s "$work/err" ] && fail "dump of the fixtures wrote to stderr: $(cat "$work/err")"

# 2. write then dump round-trips every fixture record, and for default/ and played/ the written
#    file is the runtime's own file byte for byte.
i=0
while IFS= read -r record; do
  i=$((i + 1))
  file=$(echo "$files" | sed -n "${i}p")
  printf '%s\n' "$record" | "$TAVRINDO_SAVE" write "$work/rt$i.data" || fail "write of $file exited $?"
  back=$("$TAVRINDO_SAVE" dump "$work/rt$i.data") || fail "dump of rewritten $file exited $?"
  [ "$back" = "$record" ] || fail "rewritten $file reads back as $back"
  case "$file" in
    default/* | played/*) cmp -s "$work/rt$i.data" "$records/$file" || fail "rewritten $file differs from the runtime's bytes" ;;
  esac
done <"$work/want"

# 3. Keys in any order, nulls kept.
printf '%s' '{"language":null,"countdown":false,"repeatTraining":7,"class":"SettingData"}' |
  "$TAVRINDO_SAVE" write "$work/s.data" || fail "write with keys out of order exited $?"
[ "$("$TAVRINDO_SAVE" dump "$work/s.data")" = '{"class":"SettingData","repeatTraining":7,"countdown":false,"language":null}' ] ||
  fail "keys out of order: $("$TAVRINDO_SAVE" dump "$work/s.data")"

# 3b. dump shows what the file holds, even values the game reads as the nearest sound one.
raw='{"class":"SettingData","repeatTraining":99,"countdown":true,"language":"xx"}'
printf '%s' "$raw" | "$TAVRINDO_SAVE" write "$work/raw.data" || fail "write of repeatTraining 99 exited $?"
[ "$("$TAVRINDO_SAVE" dump "$work/raw.data")" = "$raw" ] || fail "dump of repeatTraining 99: $("$TAVRINDO_SAVE" dump "$work/raw.data")"

# 4. dump of a missing file and a good one: the good one is printed, one error line, exit 1.
"$TAVRINDO_SAVE" dump "$work/missing.data" "$records/played/setting.data" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] || fail "dump with a missing file exited $rc, not 1"
[ "$(cat "$work/out")" = '{"class":"SettingData","repeatTraining":8,"countdown":false,"language":"de"}' ] ||
  fail "dump with a missing file printed: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "missing.data" "$work/err" || fail "dump error lines: $(cat "$work/err")"

# 5. dump of a damaged file reports it and leaves it where it is.
head -c 100 "$records/played/menu.data" >"$work/torn.data"
"$TAVRINDO_SAVE" dump "$work/torn.data" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] || fail "dump of a torn file exited $rc"
[ -s "$work/out" ] && fail "dump of a torn file printed: $(cat "$work/out")"
grep -q "torn.data" "$work/err" || fail "dump of a torn file said: $(cat "$work/err")"
[ -f "$work/torn.data" ] && [ ! -e "$work/torn.data.corrupt" ] || fail "dump moved the torn file"

# 6. write with a bad record writes nothing and leaves an existing file alone.
cp "$records/played/setting.data" "$work/keep.data"
for bad in \
  '{"class":"SettingData","repeatTraining":5,"countdown":true,"language":"en","extra":1}' \
  '{"class":"SettingData","repeatTraining":5,"countdown":true}' \
  '{"class":"SettingData","repeatTraining":"5","countdown":true,"language":"en"}' \
  '{"class":"SettingData","repeatTraining":2147483648,"countdown":true,"language":"en"}' \
  '{"class":"SettingData","repeatTraining":5.5,"countdown":true,"language":"en"}' \
  '{"class":"MenuData","levelsUnlocked":[0,"1"],"levelsDone":[]}' \
  '{"class":"NoSuchData"}' \
  '{"class":"SettingData",' \
  '{"class":"SettingData","repeatTraining":1e400,"countdown":true,"language":"en"}' \
  '{"class":"SettingData","repeatTraining":5,"countdown":true,"language":"en","repeatTraining":6}' \
  '{"class":"SettingData","repeatTraining":5,"countdown":true,"language":"en","class":"MenuData"}' \
  '[1,2]'; do
  printf '%s' "$bad" | "$TAVRINDO_SAVE" write "$work/new.data" 2>"$work/err"
  rc=$?
  [ $rc -eq 1 ] || fail "write of $bad exited $rc"
  [ -e "$work/new.data" ] && { fail "write of $bad created a file"; rm -f "$work/new.data"; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "write of $bad said: $(cat "$work/err")"
  printf '%s' "$bad" | "$TAVRINDO_SAVE" write "$work/keep.data" 2>/dev/null
  cmp -s "$work/keep.data" "$records/played/setting.data" || fail "write of $bad changed an existing file"
done
ls "$work" | grep -q '\.tmp' && fail "a temporary file was left: $(ls "$work")"
printf '%s' '{"class":"SettingData","repeatTraining":1e400,"countdown":true,"language":"en"}' |
  "$TAVRINDO_SAVE" write "$work/new.data" 2>"$work/err"
grep -q "number out of range" "$work/err" || fail "1e400 said: $(cat "$work/err")"
printf '%s' '{"class":"SettingData","repeatTraining":5,"countdown":true,"language":"en","repeatTraining":6}' |
  "$TAVRINDO_SAVE" write "$work/new.data" 2>"$work/err"
grep -q 'the key "repeatTraining" is given twice' "$work/err" || fail "a duplicate key said: $(cat "$work/err")"
# Control characters from the input or the command line reach the terminal escaped.
printf '{"class":"SettingData","repeatTraining":5,"countdown":true,"language":"en","\\u001b[2Jx":1}' |
  "$TAVRINDO_SAVE" write "$work/new.data" 2>"$work/err"
grep -q 'unknown key "\\x1b\[2Jx"' "$work/err" && ! grep -q "$(printf '\033')" "$work/err" ||
  fail "a control character in a key reached the terminal: $(cat -v "$work/err")"
"$TAVRINDO_SAVE" dump "$work/$(printf 'a\033]0;x\007b')" 2>"$work/err"
! grep -q "$(printf '\033')" "$work/err" && grep -q 'a\\x1b\]0;x\\x07b' "$work/err" ||
  fail "a control character in a file name reached the terminal: $(cat -v "$work/err")"

# 6b. csv: the history of a data directory, every level's or one level's; no history file is an
#     empty history; a damaged one and a bad level are errors.
crlf=$(printf '\r')
"$TAVRINDO_SAVE" csv "$records/played" >"$work/all.csv" || fail "csv of played/ exited $?"
[ "$(head -n 1 "$work/all.csv")" = "level_id,level_name,result_hundredths,result_text,attempt$crlf" ] ||
  fail "csv header: $(head -n 1 "$work/all.csv" | cat -v)"
grep -q "^1,Colour change,38,0:38,2$crlf\$" "$work/all.csv" || fail "csv of played/ lacks the second attempt at level 1: $(cat -v "$work/all.csv")"
"$TAVRINDO_SAVE" csv "$records/played" 1 >"$work/one.csv" || fail "csv of one level exited $?"
[ "$(sed -n '2,$p' "$work/one.csv" | cut -d, -f1 | sort -u)" = "1" ] || fail "csv of level 1 holds other levels: $(cat -v "$work/one.csv")"
mkdir -p "$work/nohistory"
[ "$("$TAVRINDO_SAVE" csv "$work/nohistory" | wc -l)" -eq 1 ] || fail "csv without a history file is not the header alone"
mkdir -p "$work/damaged" && printf 'not a record' >"$work/damaged/achievements.data"
"$TAVRINDO_SAVE" csv "$work/damaged" >/dev/null 2>"$work/err"
[ $? -eq 1 ] && grep -q "damaged" "$work/err" || fail "csv of a damaged history should exit 1 and say so"
for bad in 26 -1 x 01x; do
  "$TAVRINDO_SAVE" csv "$records/played" "$bad" >/dev/null 2>&1
  [ $? -eq 2 ] || fail "csv with level $bad should exit 2"
done

# 7. Help, version and usage errors.
"$TAVRINDO_SAVE" --help | grep -q "tavrindo-save dump FILE" || fail "--help"
"$TAVRINDO_SAVE" --version | grep -q "^tavrindo-save [0-9]" || fail "--version"
"$TAVRINDO_SAVE" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments should exit 2"
"$TAVRINDO_SAVE" frobnicate x >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown command should exit 2"

[ $failures -eq 0 ] && echo "save tool: all checks passed"
exit $((failures > 0))
