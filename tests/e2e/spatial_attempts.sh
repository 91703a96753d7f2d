#!/bin/sh
# A new player's attempts at "Level11" and "Level12", played by the real executable headless with
# a fixed seed. A script cannot judge what it sees, so it looks first: run k plays the rounds
# already known and writes down what round k shows (the two patterns; the sixteen triangles),
# and the answer is worked out here. The draws do not depend on the answers. The attempt then
# answers every round a little after it begins; it must reach the target, unlock the next level
# and leave one history entry.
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

# What a round shows, as the answer: "Match" or "NoMatch" for Level11, the two odd cells for
# Level12.
answer() {  # $1 scene; the look's output on standard input
  case "$1" in
    Level11) awk '
      /^Play\/Image[12]\/Cell[0-9]+ / {
        split($1, p, "/"); img = substr(p[2], 6); i = substr(p[3], 5)
        on = index($0, "color=0,1,0,1") > 0
        if (img == 1) a[int(i / 6), i % 6] = on; else b[int(i / 6), i % 6] = on
        n++
      }
      END {
        if (n != 72) { print "cells:" n; exit }
        match_ = 0
        for (t = 1; t <= 3; t++) {
          same = 1
          for (r = 0; r < 6; r++) for (c = 0; c < 6; c++) {
            if (t == 1) v = a[5 - c, r]; else if (t == 2) v = a[5 - r, 5 - c]; else v = a[c, 5 - r]
            if (v != b[r, c]) same = 0
          }
          if (same) match_ = 1
        }
        print match_ ? "Match" : "NoMatch"
      }';;
    Level12) awk '
      /^Play\/Cell[0-9]+\/Triangle / {
        split($1, p, "/"); i = substr(p[2], 5)
        turn[i] = 0
        for (f = 2; f <= NF; f++) if ($f ~ /^rotation=/) turn[i] = substr($f, 10)
        count[turn[i]]++
        n++
      }
      END {
        if (n != 16) { print "cells:" n; exit }
        for (t in count) if (count[t] > 2) common = t
        out = ""
        for (i = 0; i < 16; i++) if (turn[i] != common) out = out " " i
        print substr(out, 2)
      }';;
  esac
}

# One known round of the scene: its answer.
round() {  # $1 scene, then the answer
  scene=$1
  shift
  echo 'wait-until Countdown shown true 5'
  echo 'wait-until Countdown shown false 5'
  echo 'frames 24'
  if [ "$scene" = Level11 ]; then
    echo "tap Play/$1Button"
  else
    for cell in "$@"; do echo "tap Play/Cell$cell"; done
  fi
}

attempt() {  # $1 scene, $2 its level id, $3 the id it unlocks, $4 what the look prints
  scene=$1 id=$2 next=$3 look=$4
  : >"$dir/$scene.rounds"
  for k in 1 2 3 4 5; do
    {
      echo 'tap StartPanel/Card/StartButton'
      while read -r known; do round "$scene" $known; done <"$dir/$scene.rounds"
      echo 'wait-until Countdown shown true 5'
      echo 'wait-until Countdown shown false 5'
      echo "$look"
    } | run "$scene" "$dir/$scene-look$k" >"$dir/look.out"
    known=$(answer "$scene" <"$dir/look.out")
    case "$known" in Match | NoMatch | [0-9]*\ [0-9]*) ;; *) fail "$scene round $k: no answer in $(cat "$dir/look.out")";; esac
    echo "$known" >>"$dir/$scene.rounds"
  done
  {
    echo 'expect StartPanel shown true'
    echo 'tap StartPanel/Card/StartButton'
    while read -r known; do round "$scene" $known; done <"$dir/$scene.rounds"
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
  echo "ok: $scene $shown ($(tr '\n' '/' <"$dir/$scene.rounds"))"
}

attempt Level11 10 11 'tree Play/Image1
tree Play/Image2'
attempt Level12 11 12 'tree Play'
