#!/bin/sh
# A level's statistics page beside a real score service: a player who compares sees the group's
# players by their best result on the rounds panel's other side, with the player's own median
# attempt marked; a player who does not compare sees no switch to it; a service that is gone
# leaves the page as it was and says so on that side alone.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
if [ -z "${TAVRINDO_SERVER:-}" ] || [ ! -x "$TAVRINDO_SERVER" ]; then
  echo "no tavrindo-server in this build"; exit 77
fi
command -v curl >/dev/null || { echo "needs curl"; exit 77; }
dir=$(mktemp -d)
server_pid=
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; server_pid=; }
trap 'stop_server; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

: > "$dir/server.out"  # there before the server writes it, so the first look never misses it
"$TAVRINDO_SERVER" --db "$dir/scores.sqlite" --port 0 > "$dir/server.out" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/server.out")
  [ -n "$port" ] && curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break
  port=
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not start: $(cat "$dir/server.out")"
url="http://127.0.0.1:$port"
day=$(date -u +%F)

# Ten others have a best on Level2 (level 1, target 0:45): 0:20, 0:23, ... 0:47.
for i in 0 1 2 3 4 5 6 7 8 9; do
  id=$(printf '%032x' $((i + 8192)))
  r=$((20 + i * 3))
  code=$(curl -s -o /dev/null -w '%{http_code}' -X POST "$url/v1/attempts" -H "X-Install-Id: $id" \
    -H 'Content-Type: application/json' \
    -d "{\"attempt\":\"others-$i\",\"level\":1,\"day\":\"$day\",\"result\":$r,\"rounds\":[$r,$r,$r,$r,$r],\"version\":\"0.1.0\"}")
  [ "$code" = 201 ] || fail "seeding the board: $code"
done

opt_in='tap SettingsButton
frames 2
key End
frames 2
tap CompareButton
frames 1
tap SettingsBackButton'
good_round='wait-until Countdown shown false 5
wait-until Play/Frame color "1 0 0 1" 6
frames 15
tap Play/Frame'
level2="load Level2
tap StartPanel/Card/StartButton
$good_round
$good_round
$good_round
$good_round
$good_round
wait-until EndPanel shown true 5"
panel=Statistics/StatsPage/Card/Figures/RoundsPanel
stats="load Menu
frames 2
tap LevelList/Content/LevelBtn2/HistoryButton
frames 10
tap HistoryPage/Card/StatsButton
frames 2
print $panel/PlayersButton"
players="tap $panel/PlayersButton
frames 2
print $panel/RoundsTitle
print $panel/Fails
print $panel/MedianText
print $panel/Bars/MedianMark
print $panel/PlayersButton/Label
print $panel/BinsFrom
print $panel/BinsTo
print $panel/PlayersNote"
back="tap $panel/PlayersButton
frames 1
print $panel/RoundsTitle
print $panel/PlayersButton/Label"

# Each player has passed Level1, so Level2's history (and its statistics) can be opened.
for game in quiet a; do
  mkdir -p "$dir/$game"
  printf '%s' '{"class":"MenuData","levelsUnlocked":[0,1],"levelsDone":[0]}' | "$TAVRINDO_SAVE" write "$dir/$game/menu.data" ||
    fail "cannot write game $game's progress"
done

# $1: the game's data directory; the script on standard input.
play() {
  "$TAVRINDO" --headless --script - --data-dir "$dir/$1" --seed 5 --scores-url "$url" > "$dir/out" 2> "$dir/err" ||
    fail "game $1 did not play through: $(cat "$dir/err") $(cat "$dir/out")"
}
text() { sed -n "s|^$panel/$1 .*text=\"\([^\"]*\)\".*|\1|p" "$dir/out" | tail -n 1; }
shown() { sed -n "s|^$panel/$1 .*shown=\([a-z]*\).*|\1|p" "$dir/out" | tail -n 1; }

# Without comparing, the page has no switch to the players, and nothing is asked.
printf '%s\n%s\n%s\n%s\n' "$level2" "$level2" "$level2" "$stats" | play quiet
[ "$(shown PlayersButton)" = false ] || fail "a player who does not compare sees the players' switch: $(cat "$dir/out")"

# Comparing: three attempts of Level2 (so the player has a median), then the page's other side.
printf '%s\n%s\n%s\n%s\n%s\n%s\n%s\n' "$opt_in" "$level2" "$level2" "$level2" "$stats" "$players" "$back" | play a
[ "$(shown PlayersButton)" = true ] || fail "no switch to the players while comparing: $(cat "$dir/out")"
sed -n "s|^$panel/RoundsTitle .*text=\"\([^\"]*\)\".*|\1|p" "$dir/out" > "$dir/titles"
[ "$(sed -n 1p "$dir/titles")" = "Players: 11" ] || fail "the players' title: $(cat "$dir/titles")"
[ "$(sed -n 2p "$dir/titles")" = "Rounds: 15" ] || fail "back to the rounds: $(cat "$dir/titles")"
[ -z "$(text Fails)" ] || fail "the fails beside the players: $(text Fails)"
text MedianText | grep -Eq '^Your median 0:[0-9][0-9]$' || fail "the player's median is not marked: $(text MedianText)"
grep -q "^$panel/Bars/MedianMark .*shown=true" "$dir/out" || fail "no median's mark: $(cat "$dir/out")"
grep -q "^$panel/PlayersNote .*shown=false" "$dir/out" || fail "a note over the players' bars: $(cat "$dir/out")"
[ "$(text BinsFrom)" = "0:18" ] && [ "$(text BinsTo)" = "0:48" ] || fail "the scale (the quickest and slowest bests' bins of 0:03): $(text BinsFrom)-$(text BinsTo)"
[ "$(text PlayersButton/Label)" = "Players" ] || fail "the switch does not lead back: $(text PlayersButton/Label)"

# The service goes away: the players' side says so, the rounds are as they were.
stop_server
printf '%s\n%s\n' "$stats" "$players" | play a
[ "$(text PlayersNote)" = "The group's service did not answer" ] || fail "without a service: $(text PlayersNote)"
grep -q "^$panel/Bars/MedianMark .*shown=false" "$dir/out" || fail "a mark without an answer: $(cat "$dir/out")"
echo "ok"
