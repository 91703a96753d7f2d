#!/bin/sh
# A new player's attempts at "Level10" and "Level25", played by the real executable headless with
# a fixed seed. A script cannot remember what it saw, so it looks first: run k plays the rounds
# already known and writes down the dots of round k while they are on show (and, on the turning
# board, where the turn ends). The draws do not depend on the answers. The attempt then uncovers
# the four red dots of each round a little after it may; it must reach the target, unlock the
# next level and leave one history entry.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # $1 scene, $2 data directory; the script on standard input
  mkdir -p "$2"
  "$TAVRINDO" --headless --script - --data-dir "$2" --seed 7 --scene "$1" 2>"$dir/err" || {
    echo "the run did not play through:"; cat "$dir/err"; exit 1; }
}

# One known round: "TURN CARD CARD CARD CARD" (TURN is 0 on the still board).
round() {
  echo 'wait-until Countdown shown true 5'
  echo 'wait-until Countdown shown false 5'
  echo 'wait-until Play/Board/Card0/Face shown false 2'
  [ "$1" -eq 0 ] || echo "wait-until Play/Board rotation $1 4"
  echo 'frames 12'
  shift
  for card in "$@"; do echo "tap Play/Board/Card$card"; done
}

attempt() {  # $1 scene, $2 its level id, $3 the id it unlocks
  scene=$1 id=$2 next=$3
  : >"$dir/$scene.rounds"
  for k in 1 2 3 4 5; do
    {
      echo 'tap StartPanel/Card/StartButton'
      while read -r known; do round $known; done <"$dir/$scene.rounds"
      echo 'wait-until Countdown shown true 5'
      echo 'wait-until Countdown shown false 5'
      echo 'tree Play/Board'
      echo 'wait-until Play/Board/Card0/Face shown false 2'
      echo 'wait 3.1'
      echo 'print Play/Board'
    } | run "$scene" "$dir/$scene-look$k" >"$dir/look.out"
    dots=$(sed -n 's/^Play\/Board\/Card\([0-9]*\)\/Face\/Mark .*color=1,0,0,1.*/\1/p' "$dir/look.out" | tr '\n' ' ')
    turn=$(sed -n 's/^Play\/Board shown=.* rotation=\([0-9]*\).*/\1/p' "$dir/look.out")
    set -- $dots
    [ $# -eq 4 ] || fail "$scene round $k shows $# red dots, not four: $(cat "$dir/look.out")"
    echo "${turn:-0} $dots" >>"$dir/$scene.rounds"
  done
  case "$scene" in
    Level25) grep -qv '^0 ' "$dir/$scene.rounds" || fail "the board never turned: $(cat "$dir/$scene.rounds")";;
    *) grep -q '^0 ' "$dir/$scene.rounds" || fail "the still board turned";;
  esac

  {
    echo 'expect StartPanel shown true'
    echo 'tap StartPanel/Card/StartButton'
    while read -r known; do round $known; done <"$dir/$scene.rounds"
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
  echo "ok: $scene $shown ($(tr '\n' '/' <"$dir/$scene.rounds"))"
}

attempt Level10 9 10
attempt Level25 24 25
