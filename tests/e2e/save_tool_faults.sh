#!/bin/sh
# The save tool where its output or its input is hostile: output it cannot write whole (a full
# device, a file size limit, a closed pipe) is a message and status 1, never a backup that looks
# made; a mistyped folder is an error; no text cell of the CSV is a spreadsheet formula; input
# beyond its limit is refused within a small memory limit; bytes after the JSON value are an error.
set -eu

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
mkdir "$data"

# A history of 30 000 attempts, its texts as a hand-edited file might hold them.
awk 'BEGIN {
  n = 30000
  printf "{\"class\":\"AchievementsData\",\"achievementsTexts\":["
  for (i = 0; i < n; i++) printf "%s\"%s\"", (i ? "," : ""), (i == 0 ? "=HYPERLINK(\\\"http://example.com\\\",\\\"x\\\")" : (i == 1 ? "+1" : (i == 2 ? "@SUM(A1)" : (i == 3 ? "a\\u0000b" : "0:45"))))
  printf "],\"achievementsSortingIds\":["
  for (i = 0; i < n; i++) printf "%s%d", (i ? "," : ""), (i == 4 ? -5 : 45)
  printf "],\"levelIds\":["
  for (i = 0; i < n; i++) printf "%s%d", (i ? "," : ""), i % 26
  printf "]}"
}' | "$TAVRINDO_SAVE" write "$data/achievements.data"

expect_failure() { # WHAT STATUS ERRFILE PATTERN
  [ "$2" -eq 1 ] || { cat "$3" >&2; echo "$1: status $2, not 1" >&2; exit 1; }
  grep -q "$4" "$3" || { cat "$3" >&2; echo "$1: no message \"$4\"" >&2; exit 1; }
}

# Output that cannot be written.
status=0
"$TAVRINDO_SAVE" csv "$data" > /dev/full 2> "$dir/err" || status=$?
expect_failure "csv > /dev/full" "$status" "$dir/err" "cannot write standard output: No space left on device"
status=0
"$TAVRINDO_SAVE" dump "$data/achievements.data" > /dev/full 2> "$dir/err" || status=$?
expect_failure "dump > /dev/full" "$status" "$dir/err" "cannot write standard output: No space left on device"
status=0
"$TAVRINDO_SAVE" --help > /dev/full 2> "$dir/err" || status=$?
expect_failure "--help > /dev/full" "$status" "$dir/err" "cannot write standard output"
# A disk that fills up after 100 kB of a CSV of about 600 kB (a file size limit of 200 blocks).
status=0
(ulimit -f 200 && exec "$TAVRINDO_SAVE" csv "$data" > "$dir/backup.csv") 2> "$dir/err" || status=$?
expect_failure "csv into a nearly full disk" "$status" "$dir/err" "cannot write standard output: File too large"
# A reader that goes away: a message and status 1 as well, never a death by SIGPIPE.
status=0
{ "$TAVRINDO_SAVE" csv "$data" 2> "$dir/err" || echo "status $?" > "$dir/status"; } | head -n 1 > /dev/null
grep -q "^status 1$" "$dir/status" || { cat "$dir/status" "$dir/err" >&2; echo "csv | head ended wrongly" >&2; exit 1; }
grep -q "cannot write standard output: Broken pipe" "$dir/err" || { cat "$dir/err" >&2; exit 1; }
# The whole CSV where it fits, with status 0.
"$TAVRINDO_SAVE" csv "$data" > "$dir/backup.csv"
[ "$(wc -l < "$dir/backup.csv")" -eq 30001 ] || { echo "the CSV is not whole" >&2; exit 1; }
echo "output that cannot be written whole: status 1 with a message"

# Texts a spreadsheet would run as formulas get a ' in front; numbers stay numbers; no NUL byte.
sed -n '2,6p' "$dir/backup.csv" | tr -d '\r' > "$dir/rows"
cat > "$dir/expected" <<'EOF'
0,Count up,45,"'=HYPERLINK(""http://example.com"",""x"")",1
1,Colour change,45,'+1,1
2,Peripheral vision,45,'@SUM(A1),1
3,Find the number,45,a�b,1
4,Sound reaction,-5,0:45,1
EOF
if ! cmp -s "$dir/rows" "$dir/expected"; then
  diff "$dir/expected" "$dir/rows" >&2 || true
  echo "the CSV holds formulas or a NUL byte" >&2
  exit 1
fi
[ "$(tr -d -c '\000' < "$dir/backup.csv" | wc -c)" -eq 0 ] || { echo "a NUL byte reached the CSV" >&2; exit 1; }
echo "no formula in the CSV"

# A mistyped folder is an error naming it; an existing folder without a history is the header.
status=0
"$TAVRINDO_SAVE" csv "$dir/no-such-folder" > "$dir/out" 2> "$dir/err" || status=$?
expect_failure "csv of a missing folder" "$status" "$dir/err" "$dir/no-such-folder: no such folder"
[ ! -s "$dir/out" ] || { echo "csv of a missing folder printed a header" >&2; exit 1; }
status=0
"$TAVRINDO_SAVE" csv "$data/achievements.data" > "$dir/out" 2> "$dir/err" || status=$?
expect_failure "csv of a file" "$status" "$dir/err" "achievements.data: not a folder"
mkdir "$dir/empty"
"$TAVRINDO_SAVE" csv "$dir/empty" > "$dir/out"
[ "$(cat "$dir/out")" = "$(printf 'level_id,level_name,result_hundredths,result_text,attempt\r')" ] ||
  { echo "an empty folder is not the header alone" >&2; exit 1; }
echo "csv of a missing folder: an error"

# 20 MB of zeros under a 300 MB memory limit: refused with a message, nothing written. (A build
# with AddressSanitizer cannot start under a limit of its address space: there it runs without.)
memory_limit="ulimit -v 300000"
if ldd "$TAVRINDO_SAVE" 2> /dev/null | grep -q libasan; then memory_limit=":"; fi
awk 'BEGIN { printf "{\"class\":\"MenuData\",\"levelsUnlocked\":["; for (i = 0; i < 10000000; i++) printf "0,"; printf "0],\"levelsDone\":[]}" }' \
  > "$dir/huge.json"
status=0
($memory_limit && exec "$TAVRINDO_SAVE" write "$data/menu.data" < "$dir/huge.json") 2> "$dir/err" || status=$?
expect_failure "write of 20 MB" "$status" "$dir/err" "standard input is more than 4194304 bytes"
[ ! -e "$data/menu.data" ] || { echo "the refused write left a file" >&2; exit 1; }
# The largest input it takes, the densest there is, fits the same limit.
awk 'BEGIN { printf "{\"class\":\"MenuData\",\"levelsUnlocked\":[0"; for (i = 0; i < 2097100; i++) printf ",0"; printf "],\"levelsDone\":[]}" }' \
  > "$dir/largest.json"
[ "$(wc -c < "$dir/largest.json")" -le 4194304 ]
($memory_limit && exec "$TAVRINDO_SAVE" write "$data/menu.data" < "$dir/largest.json") ||
  { echo "the largest input was refused under the memory limit" >&2; exit 1; }
rm "$data/menu.data"
echo "input beyond 4 MiB: refused within 300 MB"

# Whatever follows the JSON value is an error, a NUL byte and garbage too.
for tail in '\000garbage' '\000' ' x' '}'; do
  status=0
  { printf '{"class":"InterstitialData","adFrequency":3,"menuVisitsFromGameSinceLastInterstitial":0}'; printf "$tail"; } |
    "$TAVRINDO_SAVE" write "$data/interstitial.data" 2> "$dir/err" || status=$?
  [ "$status" -eq 1 ] || { echo "JSON followed by \"$tail\" was taken (status $status)" >&2; exit 1; }
  [ ! -e "$data/interstitial.data" ] || { echo "JSON followed by \"$tail\" was written" >&2; exit 1; }
  case $tail in
    '\000'*) grep -q "the input holds a NUL byte at offset 88" "$dir/err" || { cat "$dir/err" >&2; exit 1; } ;;
  esac
done
echo "bytes after the JSON value: refused"
