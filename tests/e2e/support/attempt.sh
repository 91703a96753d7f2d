# Sourced by the attempt scripts: plays an attempt at a level whose answers a script cannot know
# in advance, headless and with a fixed --seed, so that every run repeats the same rounds. Each
# run replays the answers found so far and prints what the next round shows; a solver (a shell
# function that reads those lines on standard input) writes the script lines that answer it. The
# last run plays all the answers to the end panel.
#
#   solve_attempt SCENE "LINES THAT PRINT A ROUND" SOLVER   -> the answering script, on stdout
#   play_attempt SCENE ANSWERS                              -> plays it; the output in $dir/out
#
# The caller sets $dir (a fresh directory) and $seed.
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"

fail() { echo "FAIL: $*"; exit 1; }

attempt_start() {
  echo 'expect StartPanel shown true'
  echo 'tap StartPanel/Card/StartButton'
}

# A round has begun once the countdown is gone; a moment to look at it.
round_start() {
  echo 'wait-until Countdown shown false 10'
  echo 'frames 12'
}

# The text of the printed object PATH in lines on standard input.
text_of() { sed -n "s|^$1 shown=[a-z]* text=\"\([^\"]*\)\".*|\1|p" | head -n 1; }

run_script() {
  # $1: the data directory, then the script on standard input
  "$TAVRINDO" --headless --script - --data-dir "$1" --seed "$seed" --scene "$scene" 2>"$1.err" || {
    echo "the script did not play through:" >&2; cat "$1.err" >&2; return 1; }
}

solve_attempt() {
  scene=$1 read_round=$2 solver=$3
  answers=''
  round=1
  while [ "$round" -le 5 ]; do
    mkdir -p "$dir/solve$round"
    shown=$({ attempt_start; printf '%s' "$answers"; round_start; printf '%s\n' "$read_round"; } |
      run_script "$dir/solve$round") || exit 1
    answer=$(printf '%s\n' "$shown" | "$solver" "$round") || fail "no answer for round $round of $scene: $shown"
    [ -n "$answer" ] || fail "no answer for round $round of $scene: $shown"
    answers="$answers$(round_start)
$answer
"
    round=$((round + 1))
  done
  printf '%s' "$answers"
}

play_attempt() {
  scene=$1
  mkdir -p "$dir/play"
  { attempt_start; printf '%s' "$2"
    echo 'wait-until EndPanel shown true 5'
    echo 'print EndPanel/Card/EndPanelInfoText'
    echo 'print EndPanel/Card/AchievementInfo'
  } | run_script "$dir/play" >"$dir/out" || exit 1
}

# The attempt reached the target: the verdict, the next level unlocked and the one played done,
# one history entry for it.
expect_unlocked() {
  # $1: the level id played
  grep -q 'text="A new level was unlocked!"' "$dir/out" || fail "no unlock verdict: $(cat "$dir/out")"
  menu=$("$TAVRINDO_SAVE" dump "$dir/play/menu.data" | tr -d ' \n\t')
  printf '%s' "$menu" | grep -Eq "\"levelsUnlocked\":\[([0-9]+,)*$(($1 + 1))(,[0-9]+)*\]" ||
    fail "level id $(($1 + 1)) is not unlocked: $menu"
  printf '%s' "$menu" | grep -Eq "\"levelsDone\":\[$1\]" || fail "level id $1 is not done: $menu"
  "$TAVRINDO_SAVE" dump "$dir/play/achievements.data" | tr -d ' \n\t' | grep -q "\"levelIds\":\[$1\]" ||
    fail "no history entry for level id $1"
  text_of EndPanel/Card/EndPanelInfoText <"$dir/out"
}
