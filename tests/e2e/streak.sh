#!/bin/sh
# The daily streak through the real game, headless, over a table of days played in several time
# zones (--tz) and at set moments (--now): the player's own dates decide, a flight west keeps the
# date, summer time moves nothing, a clock set back keeps the streak, a day missed breaks it.
# The menu's card says it, and its calendar marks each day with the attempts finished.
set -eu
: "${TAVRINDO:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$dir/data"
mkdir "$data"

attempt() {
  echo "load Level1"
  echo "tap StartButton"
  for r in 1 2 3 4 5; do
    echo "wait-until Countdown shown true 10"
    echo "wait-until Countdown shown false 10"
    for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo "tap Number$n"; done
  done
  echo "wait-until EndPanel shown true 10"
}
# $1 play or look, $2 --tz, $3 --now: prints the menu card's streak line.
day() {
  {
    [ "$1" = play ] && attempt
    echo "load Menu"
    echo "frames 2"
    echo "print DailyCard/StreakRow/Streak"
  } | "$TAVRINDO" --headless --script - --data-dir "$data" --seed 7 --tz "$2" --now "$3" >"$dir/out" 2>"$dir/err" ||
    { cat "$dir/err"; fail "the run at $3 ($2) did not play through"; }
  sed -n 's/^DailyCard\/StreakRow\/Streak .*text="\([^"]*\)".*/\1/p' "$dir/out"
}

# what, play or look, zone, moment (UTC), the card's line after it
while IFS='|' read -r what how tz now line; do
  [ -n "$what" ] || continue
  got=$(day "$how" "$tz" "$now")
  [ "$got" = "$line" ] || fail "$what: \"$got\", not \"$line\""
  echo "$what: $got"
done <<'TABLE'
a first attempt at 00:30 local, still the 1st in UTC|play|+01:00|2026-03-01T23:30:00Z|Days in a row: 1 · Best: 1
flown west, the same date there: one day|play|-05:00|2026-03-02T20:00:00Z|Days in a row: 1 · Best: 1
late that evening there, nothing played|look|-05:00|2026-03-03T04:30:00Z|Days in a row: 1 · Best: 1
the next date in UTC+0|play|+00:00|2026-03-03T12:00:00Z|Days in a row: 2 · Best: 2
the day after, 23:30 in winter time|play|+01:00|2026-03-04T22:30:00Z|Days in a row: 3 · Best: 3
an hour later summer time began: 01:30 the next day|play|+02:00|2026-03-04T23:30:00Z|Days in a row: 4 · Best: 4
the clock set back to before it all|look|+02:00|2026-03-01T10:00:00Z|Days in a row: 4 · Best: 4
the next day, not yet played: the streak holds|look|+02:00|2026-03-06T18:00:00Z|Days in a row: 4 · Best: 4
a day missed|look|+02:00|2026-03-07T10:00:00Z|Days in a row: 0 · Best: 4
played again|play|+02:00|2026-03-07T11:00:00Z|Days in a row: 1 · Best: 4
TABLE

# The calendar of March: the days marked with the attempts finished on each.
{
  echo "load Menu"
  echo "tap DailyCard/StreakRow"
  echo "frames 2"
  for i in 6 7 8 9 10 11 12; do echo "print CalendarPage/List/Content/Month0/Day$i/Mark/Count"; done
} | "$TAVRINDO" --headless --script - --data-dir "$data" --tz +02:00 --now 2026-03-07T12:00:00Z >"$dir/out" 2>"$dir/err" ||
  { cat "$dir/err"; fail "the calendar did not open"; }
# March 2026 begins on a Sunday, the seventh cell (Day6): from the 1st to the 7th, by the dates
# the attempts were played on there.
marks=$(sed -n 's/^CalendarPage\/List\/Content\/Month0\/Day\([0-9]*\)\/Mark\/Count shown=\([a-z]*\).*text="\([^"]*\)".*/\1:\2:\3/p' "$dir/out" | tr '\n' ' ')
[ "$marks" = "6:false:0 7:true:2 8:true:1 9:true:1 10:true:1 11:false:0 12:true:1 " ] || fail "the calendar's marks: $marks"
echo "ok"
