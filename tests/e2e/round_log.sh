#!/bin/sh
# The round log through the real game, headless: a history from before the log is imported once;
# a finished attempt keeps its five rounds with the player's time zone (--tz); an attempt left by
# the menu and one left by closing the game keep the rounds they finished, marked abandoned; a
# daily run is kept; a history replaced by the save tool is reconciled at the next start; and a
# damaged log is kept aside while play and the records go on.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$dir/data"
mkdir "$data"
db="$data/rounds.sqlite"
q() { sqlite3 "$db" "$1"; }

# A player from before the log: two attempts in the history.
echo '{"class":"AchievementsData","achievementsTexts":["9:00","8:00"],"achievementsSortingIds":[900,800],"levelIds":[0,0]}' |
  "$TAVRINDO_SAVE" write "$data/achievements.data"

round() {
  echo "wait-until Countdown shown true 10"
  echo "wait-until Countdown shown false 10"
  for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo "tap Number$n"; done
}
play() {
  "$TAVRINDO" --headless --script - --data-dir "$data" --seed 7 --tz "$1" --now "$2" 2>"$dir/err" ||
    { cat "$dir/err"; fail "the run did not play through"; }
}

{
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do round; done
  echo "wait-until EndPanel shown true 10"
  # Two rounds, then the menu from the pause dialog.
  echo "load Level1"
  echo "tap StartButton"
  round
  round
  echo "wait-until Countdown shown true 10"
  echo "tap TopBar/BreakButton"
  echo "tap PauseModal/Card/MenuButton"
  echo "wait-until LevelList shown true 10"
  # A daily run, then one round of an attempt the closing game leaves.
  echo "load DailyReactionTest"
  echo "tap StartModal/Card/StartButton"
  echo "wait-until EndModal shown true 120"
  echo "load Level1"
  echo "tap StartButton"
  round
} | play +02:00 2026-12-23T10:00:00Z
grep -q "round log" "$dir/err" && { cat "$dir/err"; fail "the round log had a problem"; }

[ "$(q 'PRAGMA user_version')" -ge 2 ] || fail "no schema version"
[ "$(q 'PRAGMA journal_mode')" = wal ] || fail "not in WAL mode"
[ "$(q 'SELECT count(*) FROM attempts WHERE imported = 1 AND started_utc IS NULL')" = 2 ] || fail "the history was not imported"
[ "$(q 'SELECT group_concat(result) FROM attempts WHERE imported = 1 ORDER BY history_index')" = "900,800" ] ||
  fail "the imported entries are not in the order played"
[ "$(q 'SELECT count(*) FROM attempts WHERE imported = 0 AND abandoned = 0 AND history_index = 2')" = 1 ] ||
  fail "the finished attempt is not linked to its history entry"
[ "$(q 'SELECT group_concat(n) FROM (SELECT count(r.round) AS n FROM attempts a LEFT JOIN rounds r ON r.attempt_id = a.id WHERE a.imported = 0 GROUP BY a.id ORDER BY a.id)')" = "5,2,1" ] ||
  fail "the attempts do not keep 5, 2 and 1 rounds: $(q 'SELECT count(*) FROM rounds')"
[ "$(q 'SELECT count(*) FROM attempts WHERE abandoned = 1 AND result IS NULL')" = 2 ] || fail "the left attempts are not marked abandoned"
[ "$(q 'SELECT count(*) FROM daily_runs WHERE utc_offset_min = 120 AND seconds > 0')" = 1 ] || fail "the daily run is not kept"
[ "$(q "SELECT count(*) FROM attempts WHERE imported = 0 AND utc_offset_min = 120 AND started_utc >= strftime('%s', '2026-12-23T10:00:00') AND ended_utc >= started_utc AND input = 'touch' AND game_version <> ''")" = 3 ] ||
  fail "the attempts lack their times, zone, input or version"

csv=$("$TAVRINDO_SAVE" rounds "$data" 0)
[ "$(printf '%s\n' "$csv" | wc -l)" = 9 ] || { echo "$csv"; fail "the export does not hold 8 rounds"; }
printf '%s\n' "$csv" | sed -n 2p | grep -q '^[0-9]*,0,Count up,2026-12-23T10:00:[0-9][0-9]Z,+02:00,1,' ||
  { echo "$csv"; fail "the first round is not as played"; }
[ "$("$TAVRINDO_SAVE" rounds --json "$data" | grep -c '"abandoned":true')" = 3 ] || fail "the JSON lines do not mark the left rounds"

# The save tool replaces the history with another: at the next start the attempts it no longer
# holds are kept and marked, its entries are imported, and a second start changes nothing more.
echo '{"class":"AchievementsData","achievementsTexts":["1:23"],"achievementsSortingIds":[123],"levelIds":[4]}' |
  "$TAVRINDO_SAVE" write "$data/achievements.data"
echo "frames 1" | play -05:00 2026-12-24T10:00:00Z
echo "frames 1" | play -05:00 2026-12-24T10:00:00Z
[ "$(q 'SELECT count(*) FROM attempts WHERE left_history = 1')" = 3 ] || fail "the lost history entries are not marked"
[ "$(q 'SELECT level_id || ":" || result FROM attempts WHERE history_index = 0')" = "4:123" ] || fail "the new history was not imported"
[ "$(q 'SELECT count(*) FROM rounds')" = 8 ] || fail "a round was lost when the history was replaced"

# A damaged log is kept aside; the game plays on and saves its records.
printf 'not a database at all, but a long enough line of text to look like a file' >"$db"
{
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do round; done
  echo "wait-until EndPanel shown true 10"
} | play +00:00 2026-12-25T10:00:00Z
grep -q "round log: .*rounds.sqlite is not an SQLite database; it is kept as .*rounds.sqlite.corrupt" "$dir/err" ||
  { cat "$dir/err"; fail "the damaged log was not reported"; }
[ "$(grep -c 'round log' "$dir/err")" = 1 ] || { cat "$dir/err"; fail "the damage was reported more than once"; }
[ -f "$db.corrupt" ] || fail "the damaged log was not kept"
[ "$(q 'SELECT count(*) FROM rounds')" = 5 ] || fail "the new log does not hold the attempt"
"$TAVRINDO_SAVE" dump "$data/achievements.data" | grep -q '"levelIds":\[4,0\]' || fail "the history was not saved"
echo "round log: ok"
