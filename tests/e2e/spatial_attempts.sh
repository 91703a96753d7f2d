#!/bin/sh
# A new player's attempts at "Level11" and "Level12", played by the real executable headless with
# a fixed seed. A script cannot judge what it sees, so the level solver (tools/solve) writes the
# rounds: it plays the game inside itself and reads each round (the two patterns; the sixteen
# triangles) before it answers, 24 frames after the countdown has gone. The attempt must reach the
# target, unlock the next level and leave one history entry.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}" "${TAVRINDO_SOLVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # $1 scene, $2 data directory; the script on standard input
  mkdir -p "$2"
  "$TAVRINDO" --headless --script - --data-dir "$2" --seed 7 --scene "$1" 2>"$dir/err" || {
    echo "the run did not play through:"; cat "$dir/err"; exit 1; }
}

attempt() {  # $1 scene, $2 its level id, $3 the id it unlocks, $4 the answers a round has
  scene=$1 id=$2 next=$3 taps=$4
  "$TAVRINDO_SOLVE" attempt "$scene" --seed 7 --rounds 5 >"$dir/$scene.rounds" 2>"$dir/solve.err" ||
    fail "$scene: no answers: $(cat "$dir/solve.err")"
  # Five rounds, each answered 24 frames after its countdown by the control a round asks for.
  answers=$(grep -c '^tap Play/' "$dir/$scene.rounds" || true)
  [ "$(grep -c '^frames 24$' "$dir/$scene.rounds")" -eq 5 ] && [ "$answers" -eq $((5 * taps)) ] ||
    fail "$scene: not five rounds of $taps answers: $(cat "$dir/$scene.rounds")"
  {
    echo 'expect StartPanel shown true'
    echo 'tap StartPanel/Card/StartButton'
    cat "$dir/$scene.rounds"
    echo 'wait-until EndPanel shown true 5'
    echo 'print EndPanel/Card/EndPanelInfoText'
    echo 'expect EndPanel/Card/AchievementInfo text "A new level was unlocked!"'
  } | run "$scene" "$dir/$scene-play" >"$dir/play.out"
  shown=$(sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$dir/play.out")
  # The answer 24 frames into the round (0:40); the second cell two frames after the first.
  case "$scene:$shown" in
    Level11:0:40 | Level12:0:43) ;;
    *) fail "$scene shows \"$shown\"";;
  esac
  average=$(( ${shown%%:*} * 100 + $(echo "${shown#*:}" | sed 's/^0//') ))
  data="$dir/$scene-play"
  "$TAVRINDO_SAVE" dump "$data/menu.data" | tr -d ' \n\t' | grep -q "\"levelsUnlocked\":\[0,$next\],\"levelsDone\":\[$id\]" ||
    fail "$scene progress record: $("$TAVRINDO_SAVE" dump "$data/menu.data")"
  "$TAVRINDO_SAVE" dump "$data/achievements.data" | tr -d ' \n\t' |
    grep -q "\"achievementsTexts\":\[\"$shown\"\],\"achievementsSortingIds\":\[$average\],\"levelIds\":\[$id\]" ||
    fail "$scene history: $("$TAVRINDO_SAVE" dump "$data/achievements.data")"
  echo "ok: $scene $shown ($(sed -n 's/^tap Play\///p' "$dir/$scene.rounds" | tr '\n' ' '))"
}

attempt Level11 10 11 1
attempt Level12 11 12 2
