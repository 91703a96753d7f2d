#!/bin/sh
# A new player's attempts at "Level10" and "Level25", played by the real executable headless with
# a fixed seed. A script cannot remember what it saw, so the level solver (tools/solve) writes the
# rounds: it plays the game inside itself, notes the red dots of each round while they are on
# show (and, on the turning board, where the turn ends) and uncovers the four a little after they
# may be. The attempt must reach the target, unlock the next level and leave one history entry.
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

attempt() {  # $1 scene, $2 its level id, $3 the id it unlocks
  scene=$1 id=$2 next=$3
  "$TAVRINDO_SOLVE" attempt "$scene" --seed 7 --rounds 5 >"$dir/$scene.rounds" 2>"$dir/solve.err" ||
    fail "$scene: no answers: $(cat "$dir/solve.err")"
  # Five rounds of four cards each, uncovered once the faces are gone.
  [ "$(grep -c '^wait-until Play/Board/Card0/Face shown false 2$' "$dir/$scene.rounds")" -eq 5 ] &&
    [ "$(grep -c '^tap Play/Board/Card[0-9]*$' "$dir/$scene.rounds")" -eq 20 ] ||
    fail "$scene: not five rounds of four cards: $(cat "$dir/$scene.rounds")"
  turns=$(grep -c '^wait-until Play/Board rotation ' "$dir/$scene.rounds" || true)
  case "$scene" in
    Level25) [ "$turns" -gt 0 ] || fail "the board never turned: $(cat "$dir/$scene.rounds")";;
    *) [ "$turns" -eq 0 ] || fail "the still board turned";;
  esac

  {
    echo 'expect StartPanel shown true'
    echo 'tap StartPanel/Card/StartButton'
    cat "$dir/$scene.rounds"
    echo 'wait-until EndPanel shown true 5'
    echo 'print EndPanel/Card/EndPanelInfoText'
    echo 'expect EndPanel/Card/AchievementInfo text "A new level was unlocked!"'
  } | run "$scene" "$dir/$scene-play" >"$dir/play.out"
  shown=$(sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$dir/play.out")
  # The fourth tap lands 18 frames after the cards may be uncovered: 0:30 (on the turning board
  # the clock passes 0 within the frame that ends the turn, so a little less).
  case "$scene:$shown" in
    Level10:0:30 | Level25:0:2[89] | Level25:0:30) ;;
    *) fail "$scene shows \"$shown\", not about 0:30";;
  esac
  average=$(( ${shown%%:*} * 100 + $(echo "${shown#*:}" | sed 's/^0//') ))
  data="$dir/$scene-play"
  "$TAVRINDO_SAVE" dump "$data/menu.data" | tr -d ' \n\t' | grep -q "\"levelsUnlocked\":\[0,$next\],\"levelsDone\":\[$id\]" ||
    fail "$scene progress record: $("$TAVRINDO_SAVE" dump "$data/menu.data")"
  "$TAVRINDO_SAVE" dump "$data/achievements.data" | tr -d ' \n\t' |
    grep -q "\"achievementsTexts\":\[\"$shown\"\],\"achievementsSortingIds\":\[$average\],\"levelIds\":\[$id\]" ||
    fail "$scene history: $("$TAVRINDO_SAVE" dump "$data/achievements.data")"
  echo "ok: $scene $shown ($(sed -n 's/^tap Play\/Board\/Card//p' "$dir/$scene.rounds" | tr '\n' ' '))"
}

attempt Level10 9 10
attempt Level25 24 25
