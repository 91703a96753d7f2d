#!/bin/sh
# A new player's whole game, played by the real executable headless with a fixed seed: from a
# fresh install (an empty data directory) the menu's settings page sets three rounds an attempt
# and no countdown, the menu opens Level1, and every level is passed and left by its end panel's
# Next control, which must open the next scene of the build, up to Level26, whose Next control
# never becomes enabled.
#
# Each level's lines are a plain script file (LEVEL.script: from its start panel to the next
# level's), written once by the level solver (tools/solve: it plays the game headless inside
# itself and reads each round off the screen before it answers) and then only replayed here: the
# whole game is START.script followed by the 26 level files, one script for the game's --script
# (GAME.script), so another build can play the same files. WHOLE_GAME_SCRIPTS=DIR keeps them there.
#
# The shell can read the records only between runs, so the game is played twice. First level by
# level: a run per level on one data directory, the first from the menu, each later one opening
# the level that the run before reached with its Next control; after each, the records must hold
# that level done, the next one unlocked and one history entry more, for that level, with the
# result its end panel showed. Then all of it in one run, from a fresh install through the 26
# levels by their Next controls, which must end with the very same records, headless and in the
# window. With a fixed seed the draws start afresh with every scene, so a level plays the same
# rounds either way.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}" "${TAVRINDO_SOLVE:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
seed=7

fail() { echo "FAIL: $*"; exit 1; }
# A result text ("1:05") as hundredths (105).
hundredths() { awk -F: '{ print $1 * 100 + $2 }'; }

# run DATA [SCENE]: the script on standard input, played on the data directory DATA as it is,
# from the menu or from SCENE; what it printed goes to DATA.out.
run() {
  data=$1
  shift
  mkdir -p "$data"
  "$TAVRINDO" --headless --script - --data-dir "$data" --seed "$seed" ${1:+--scene "$1"} >"$data.out" 2>"$data.err" || {
    echo "the run did not play through:"; cat "$data.err"; return 1; }
}

# ---- The build order the game lists: the menu and the daily test, then Level1 to Level26 in
# level-id order. Each level's Next must open the scene listed after it.

"$TAVRINDO" --list-scenes >"$dir/scenes" || fail "no list of scenes"
levels=$(awk -F '\t' '$2 >= 0 { print $1 }' "$dir/scenes")
awk -F '\t' '
  $2 < 0 { if (seen) bad = "a scene that is no level comes after a level: " $1; next }
  { seen = 1; if ($1 != "Level" seen_levels + 1 || $2 != seen_levels) bad = "row " NR ": " $0; seen_levels++ }
  END { if (bad) print bad; else if (seen_levels != 26) print seen_levels " levels, not 26" }
' "$dir/scenes" >"$dir/order"
[ ! -s "$dir/order" ] || fail "build order: $(cat "$dir/order")"
next_scene() { printf '%s\n' "$levels" | awk -v s="$1" 'found { print; exit } $0 == s { found = 1 }'; }

# ---- The scripts.

scripts=${WHOLE_GAME_SCRIPTS:-$dir/scripts}
mkdir -p "$scripts"
"$TAVRINDO_SOLVE" game "$scripts" --seed "$seed" 2>"$dir/solve.err" || fail "no scripts: $(cat "$dir/solve.err")"
# START.script: a fresh install set to three rounds an attempt and no countdown, then the first
# level from the menu.
grep -q '^tap SettingsPage/SettingsList/Content/CountdownCard/CountdownButton$' "$scripts/START.script" &&
  [ "$(tail -n 1 "$scripts/START.script")" = "scene Level1" ] || fail "START.script: $(cat "$scripts/START.script")"
# The whole game is START.script and every level file, in build order.
cp "$scripts/START.script" "$dir/game.script"
for level in $levels; do cat "$scripts/$level.script" >>"$dir/game.script"; done
cmp -s "$dir/game.script" "$scripts/GAME.script" || fail "GAME.script is not START.script and the 26 level files in order"

# ---- The records after level id $1 (scene Level$1+1), from the run in $2.

check_records() {
  rid=$1 data=$2
  menu=$("$TAVRINDO_SAVE" dump "$data/menu.data" | tr -d ' \n\t') || fail "after Level$((rid + 1)): no progress record"
  done_ids=$(seq -s, 0 "$rid")
  unlocked=$(seq -s, 0 "$((rid < 25 ? rid + 1 : 25))")
  printf '%s' "$menu" | grep -q "\"levelsUnlocked\":\[$unlocked\],\"levelsDone\":\[$done_ids\]" ||
    fail "after Level$((rid + 1)) the progress record is $menu"
  history=$("$TAVRINDO_SAVE" dump "$data/achievements.data" | tr -d ' \n\t') ||
    fail "after Level$((rid + 1)): no history"
  printf '%s' "$history" | grep -q "\"levelIds\":\[$done_ids\]" ||
    fail "after Level$((rid + 1)) the history holds $history"
  # One entry more than before, the one the end panel showed; the ones before unchanged.
  shown=$(sed -n 's/^EndPanel\/Card\/EndPanelInfoText .*text="\([^"]*\)".*/\1/p' "$data.out" | tail -n 1)
  texts=$(printf '%s' "$history" | sed -n 's/.*"achievementsTexts":\[\([^]]*\)\].*/\1/p')
  averages=$(printf '%s' "$history" | sed -n 's/.*"achievementsSortingIds":\[\([^]]*\)\].*/\1/p')
  [ "$texts" = "${texts_before:+$texts_before,}\"$shown\"" ] ||
    fail "after Level$((rid + 1)) the history texts are [$texts], not [${texts_before:+$texts_before,}\"$shown\"]"
  [ "${averages##*,}" = "$(echo "$shown" | hundredths)" ] || fail "Level$((rid + 1)): $shown kept as ${averages##*,}"
  texts_before=$texts
  results="$results Level$((rid + 1))=$shown"
}

# ---- Level by level.

texts_before='' results=''
level_id=0
for level in $levels; do
  after=$(next_scene "$level")
  # The first level opens from the menu after START.script, every other one from its scene.
  if [ "$level_id" -eq 0 ]; then opens='' lead="$scripts/START.script"; else opens=$level lead=/dev/null; fi
  # A level's file ends in the scene its Next opens: the next one of the build, or itself.
  [ "$(tail -n 1 "$scripts/$level.script")" = "scene ${after:-$level}" ] ||
    fail "$level.script ends in \"$(tail -n 1 "$scripts/$level.script")\", not in scene ${after:-$level}"
  cat "$lead" "$scripts/$level.script" | run "$dir/data" $opens || fail "$level did not play through"
  check_records "$level_id" "$dir/data"
  level_id=$((level_id + 1))
done
[ "$(printf '%s\n' "$texts_before" | awk -F, '{ print NF }')" -eq 26 ] || fail "not 26 history entries: $texts_before"
"$TAVRINDO_SAVE" dump "$dir/data/setting.data" | tr -d ' \n\t' | grep -q '"repeatTraining":3,"countdown":false' ||
  fail "settings: $("$TAVRINDO_SAVE" dump "$dir/data/setting.data")"

# ---- The whole game in one run, from a fresh install: the same records at the end.

# The records of the data directory $1 are those of $dir/data; $2 says which run made them.
same_records() {
  for record in setting menu achievements interstitial; do
    "$TAVRINDO_SAVE" dump "$dir/data/$record.data" >"$dir/$record.levels" 2>/dev/null || true
    "$TAVRINDO_SAVE" dump "$1/$record.data" >"$dir/$record.other" 2>/dev/null || true
    cmp -s "$dir/$record.levels" "$dir/$record.other" ||
      fail "$record.data after $2: $(cat "$dir/$record.other"), level by level: $(cat "$dir/$record.levels")"
  done
  shows=$(grep -c '^EndPanel/Card/EndPanelInfoText ' "$1.out" || true)
  [ "$shows" -eq 26 ] || fail "$2 showed $shows end panels"
}

run "$dir/game" <"$scripts/GAME.script" || fail "the whole game did not play through"
same_records "$dir/game" "the whole game in one run"

# ---- The same file in the window, offscreen: another back-end plays it to the same records.

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Under the sanitizers: the graphics drivers keep their memory to the end, and ThreadSanitizer
# cannot follow the software OpenGL driver's own threads (see tests/pixel).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
printf 'race:swrast_dri.so\nrace:libgallium\nmutex:swrast_dri.so\n' >"$dir/tsan.supp"
export TSAN_OPTIONS="${TSAN_OPTIONS:-}${TSAN_OPTIONS:+ }suppressions=$dir/tsan.supp"
mkdir "$dir/window"
"$TAVRINDO" --script "$scripts/GAME.script" --data-dir "$dir/window" --seed "$seed" >"$dir/window.out" 2>"$dir/window.err" ||
  fail "the whole game did not play through in the window: $(grep -v '^log:' "$dir/window.err")"
same_records "$dir/window" "the whole game in the window"
echo "ok:$results"
