# Sourced by the attempt scripts: plays an attempt at a level whose answers a script cannot know
# in advance, headless and with a fixed --seed, so that every run repeats the same rounds. The
# level solver (tools/solve) writes the rounds: it plays the same attempt inside itself and reads
# each round off the screen before it answers. The run here plays them to the end panel.
#
#   solve_attempt SCENE                 -> the answering rounds, on stdout
#   play_attempt SCENE ANSWERS          -> plays them; the output in $dir/out
#
# The caller sets $dir (a fresh directory) and $seed.
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}" "${TAVRINDO_SOLVE:?}"

fail() { echo "FAIL: $*"; exit 1; }

attempt_start() {
  echo 'expect StartPanel shown true'
  echo 'tap StartPanel/Card/StartButton'
}

# The text of the printed object PATH in lines on standard input.
text_of() { sed -n "s|^$1 shown=[a-z]* text=\"\([^\"]*\)\".*|\1|p" | head -n 1; }

run_script() {
  # $1: the data directory, then the script on standard input
  "$TAVRINDO" --headless --script - --data-dir "$1" --seed "$seed" --scene "$scene" 2>"$1.err" || {
    echo "the script did not play through:" >&2; cat "$1.err" >&2; return 1; }
}

solve_attempt() {
  "$TAVRINDO_SOLVE" attempt "$1" --seed "$seed" --rounds 5 2>"$dir/solve.err" || {
    echo "FAIL: no answers for $1: $(cat "$dir/solve.err")" >&2; exit 1; }
}

# The answers hold lines matching each pattern given (a round by key, a round by tap).
expect_lines() {
  answers=$1
  shift
  for pattern in "$@"; do
    printf '%s\n' "$answers" | grep -Eq "$pattern" || fail "no line like \"$pattern\" in: $answers"
  done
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
