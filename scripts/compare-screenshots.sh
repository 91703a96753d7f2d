#!/bin/sh
# Screenshots of comparing with other players, in English and German, against a real
# tavrindo-server on a free loopback port with ten other players on its boards: the settings
# card switched on, the end panel's standing line after Level2, today's rank on the daily
# test's end dialog, and Level2's players on its statistics page.
# Usage: scripts/compare-screenshots.sh BUILD_DIR OUTDIR
set -eu
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUTDIR" >&2; exit 2; }
bin=$1/tavrindo
server=$1/server/tavrindo-server
[ -x "$bin" ] && [ -x "$server" ] || { echo "$0: build the game and the server first (make build)" >&2; exit 2; }
mkdir -p "$2"
out=$(cd "$2" && pwd)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$server" --db "$work/scores.sqlite" --port 0 >"$work/server.out" 2>&1 &
pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "$0: the server did not start" >&2; exit 1; }
day=$(date -u +%F)
for i in $(seq 0 40); do
  id=$(printf '%032x' $((i + 4096)))
  r=$((16 + i))
  curl -s -o /dev/null -X POST "http://127.0.0.1:$port/v1/attempts" -H "X-Install-Id: $id" -H 'Content-Type: application/json' \
    -d "{\"attempt\":\"others-l-$i\",\"level\":1,\"day\":\"$day\",\"result\":$r,\"rounds\":[$r,$r,$r,$r,$r],\"version\":\"0.1.0\"}"
  curl -s -o /dev/null -X POST "http://127.0.0.1:$port/v1/attempts" -H "X-Install-Id: $id" -H 'Content-Type: application/json' \
    -d "{\"attempt\":\"others-d-$i\",\"level\":\"daily\",\"day\":\"$day\",\"result\":$((1 + i)),\"version\":\"0.1.0\"}"
done
round='wait-until Countdown shown false 5
wait-until Play/Frame color "1 0 0 1" 6
frames 15
tap Play/Frame'
for lang in en de; do
  # Level1 passed, so Level2's history and statistics can be opened from the level list.
  mkdir -p "$work/$lang"
  printf '%s' '{"class":"MenuData","levelsUnlocked":[0,1],"levelsDone":[0]}' | "$1/tavrindo-save" write "$work/$lang/menu.data"
  cat >"$work/$lang.script" <<STEPS
tap SettingsButton
frames 2
key End
frames 20
tap CompareButton
wait 6
screenshot $out/compare-settings-$lang.png
tap SettingsBackButton
load Level2
tap StartPanel/Card/StartButton
$round
$round
$round
$round
$round
wait-until EndPanel/Card/EndLine shown true 5
frames 30
screenshot $out/compare-end-panel-$lang.png
load DailyReactionTest
tap StartModal/Card/StartButton
wait-until EndModal shown true 120
frames 30
screenshot $out/compare-daily-$lang.png
load Level2
tap StartPanel/Card/StartButton
$round
$round
$round
$round
$round
wait-until EndPanel shown true 5
load Level2
tap StartPanel/Card/StartButton
$round
$round
$round
$round
$round
wait-until EndPanel shown true 5
load Menu
frames 20
tap LevelList/Content/LevelBtn2/HistoryButton
frames 10
tap HistoryPage/Card/StatsButton
frames 3
tap Statistics/StatsPage/Card/Figures/RoundsPanel/PlayersButton
wait-until Statistics/StatsPage/Card/Figures/RoundsPanel/Bars/MedianMark shown true 5
frames 3
screenshot $out/compare-stats-players-$lang.png
STEPS
  "$bin" --script "$work/$lang.script" --data-dir "$work/$lang" --lang "$lang" --seed 7 --size 540x960 \
    --scores-url "http://127.0.0.1:$port" --screenshot "$work/last.png" >"$work/$lang.log" 2>&1 ||
    { echo "$0: the $lang run failed:" >&2; cat "$work/$lang.log" >&2; exit 1; }
done
echo "Wrote the screenshots of comparing to $out"
