#!/bin/sh
# Two games and a real score service on this machine. Both players opt in on the settings page,
# play Level2 and a daily run, and each sees its standing: "Faster than N % of M players" on the
# end panel and today's rank on the daily test's end dialog. Then the service is stopped: the
# second game plays on with nothing shown and nothing lost (its attempts wait in the round log),
# and once the service is back the game sends them, shows its standing again, and the service
# holds every attempt of both games exactly once.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
if [ -z "${TAVRINDO_SERVER:-}" ] || [ ! -x "$TAVRINDO_SERVER" ]; then
  echo "no tavrindo-server in this build"; exit 77
fi
command -v sqlite3 >/dev/null && command -v curl >/dev/null || { echo "needs sqlite3 and curl"; exit 77; }
dir=$(mktemp -d)
server_pid=
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; server_pid=; }
trap 'stop_server; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# $1: the port (0: any free one). Sets $port.
start_server() {
  # The file is there before the server starts writing it, so the first look never misses it.
  : > "$dir/server.out"
  "$TAVRINDO_SERVER" --db "$dir/scores.sqlite" --port "$1" > "$dir/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    # The whole line, and a service that answers there (a line half written names another port).
    port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/server.out")
    [ -n "$port" ] && curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && return 0
    sleep 0.1
  done
  fail "the server did not start: $(cat "$dir/server.out")"
}
start_server 0
url="http://127.0.0.1:$port"
day=$(date -u +%F)

# A board shows standings from ten players on: ten others have played today already.
for i in 0 1 2 3 4 5 6 7 8 9; do
  id=$(printf '%032x' $((i + 4096)))
  r=$((16 + i * 3))
  for body in "{\"attempt\":\"others-l-$i\",\"level\":1,\"day\":\"$day\",\"result\":$r,\"rounds\":[$r,$r,$r,$r,$r],\"version\":\"0.1.0\"}" \
              "{\"attempt\":\"others-d-$i\",\"level\":\"daily\",\"day\":\"$day\",\"result\":$((1 + i * 4)),\"version\":\"0.1.0\"}"; do
    code=$(curl -s -o /dev/null -w '%{http_code}' -X POST "$url/v1/attempts" -H "X-Install-Id: $id" \
      -H 'Content-Type: application/json' -d "$body")
    [ "$code" = 201 ] || fail "seeding the board: $code"
  done
done

opt_in='tap SettingsButton
frames 2
key End
frames 2
expect CompareButton shown true
tap CompareButton
frames 1
tap SettingsBackButton'
good_round='wait-until Countdown shown false 5
wait-until Play/Frame color "1 0 0 1" 6
frames 15
tap Play/Frame'
level2="load Level2
expect StartPanel shown true
tap StartPanel/Card/StartButton
$good_round
$good_round
$good_round
$good_round
$good_round
wait-until EndPanel shown true 5
frames 3
print EndPanel/Card/EndLine
print EndPanel/Card/EndLine/Text"
daily='load DailyReactionTest
tap StartModal/Card/StartButton
wait-until EndModal shown true 120
frames 3
print EndModal/Card/TodayRank'

# $1: the game's data directory, $2: its seed; the script on standard input.
play() {
  "$TAVRINDO" --headless --script - --data-dir "$dir/$1" --seed "$2" --scores-url "$url" > "$dir/out" 2> "$dir/err" ||
    fail "game $1 did not play through: $(cat "$dir/err")"
}
standing() { sed -n 's/^EndPanel\/Card\/EndLine\/Text .*text="\([^"]*\)".*/\1/p' "$dir/out"; }
rank() { sed -n 's/^EndModal\/Card\/TodayRank .*text="\([^"]*\)".*/\1/p' "$dir/out"; }
unsent() { sqlite3 "$dir/$1/rounds.sqlite" "SELECT count(*) FROM unsent_scores"; }
received() { sqlite3 "$dir/scores.sqlite" "SELECT count(*) FROM attempts"; }

# A game that has not opted in sends nothing, and its settings show the card switched off.
# (A first pass this quick earns the level's badge and its family's, which take the slot.)
first_badges='Badge: Lightning reflexes +1'
printf '%s\n' "$level2" | play quiet 3
[ "$(standing)" = "$first_badges" ] || fail "a game that did not opt in shows a standing: $(standing)"
[ "$(received)" = 20 ] || fail "a game that did not opt in sent something: $(received) attempts"

for game in a b; do
  seed=$([ $game = a ] && echo 7 || echo 11)
  # A first attempt before opting in earns the badges, so the standing has the slot after it.
  printf '%s\n' "$level2" | play $game $seed
  [ "$(standing)" = "$first_badges" ] || fail "game $game's first attempt: $(standing)"
  printf '%s\n%s\n%s\n' "$opt_in" "$level2" "$daily" | play $game $seed
  "$TAVRINDO_SAVE" dump "$dir/$game/preferences.data" | grep -q '"compareWithOthers": *true' ||
    fail "game $game did not keep its opt-in"
  "$TAVRINDO_SAVE" dump "$dir/$game/preferences.data" | grep -Eq '"installId": *"[0-9a-f]{32}"' ||
    fail "game $game has no install id"
  echo "game $game: $(standing) / $(rank)"
  standing | grep -Eq '^Faster than [0-9]+ % of 1[12] players$' || fail "game $game's end panel: $(cat "$dir/out")"
  rank | grep -Eq '^[0-9]+(st|nd|rd|th) of 1[12] today$' || fail "game $game's daily rank: $(cat "$dir/out")"
  [ "$(unsent $game)" = 0 ] || fail "game $game left attempts unsent"
done
[ "$(received)" = 24 ] || fail "the service holds $(received) attempts, not 24"

# The service goes away: the game plays on, shows no standing, and keeps what it could not send.
stop_server
printf '%s\n%s\n' "$level2" "$daily" | play b 11
[ -z "$(standing)" ] || fail "a standing without a service: $(standing)"
[ -z "$(rank)" ] || fail "a rank without a service: $(rank)"
grep -q 'EndPanel/Card/EndLine shown=false' "$dir/out" || fail "the end panel's slot is not empty: $(cat "$dir/out")"
[ "$(unsent b)" = 2 ] || fail "the attempts made without a service are not kept: $(unsent b)"

# Back on the same address: the waiting attempts go first, and the standing shows again.
start_server "$port"
printf '%s\n' "$level2" | play b 11
standing | grep -Eq '^Faster than [0-9]+ % of 12 players$' || fail "after the service came back: $(cat "$dir/out")"
[ "$(unsent b)" = 0 ] || fail "attempts still waiting after the service came back: $(unsent b)"
[ "$(received)" = 27 ] || fail "the service holds $(received) attempts, not 27"
# Each attempt once: the ids are distinct and nothing was counted twice.
[ "$(sqlite3 "$dir/scores.sqlite" "SELECT count(DISTINCT attempt) FROM attempts")" = 27 ] || fail "an attempt counted twice"
echo "ok"
