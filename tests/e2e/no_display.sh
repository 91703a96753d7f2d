#!/bin/sh
# The window's game where there is no display to open: it says so in one line, ends with a
# non-zero status at once, and leaves the data directory to the next game (it never took the
# lock). Asked for in so many words, the offscreen driver still plays unseen.
set -eu

# Under the sanitizers, what the window's libraries keep until the end is not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
mkdir "$data"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$TAVRINDO" --data-dir "$data" > "$dir/out" 2> "$dir/err" || status=$?
cat "$dir/err"
[ "$status" -ne 124 ] || { echo "the game ran on, unseen, with no display" >&2; exit 1; }
[ "$status" -ne 0 ] || { echo "the game ended with status 0 without a display" >&2; exit 1; }
# (a display library may add its own complaint; the game's own is one line)
[ "$(grep -c "^tavrindo:" "$dir/err")" -eq 1 ] || { echo "not one line from the game on standard error" >&2; exit 1; }
if "$TAVRINDO" --help | grep -q -- "--screenshot"; then
  grep -q "^tavrindo: there is no display to open a window on" "$dir/err" || { echo "it does not say there is no display" >&2; exit 1; }
fi
[ ! -e "$data/tavrindo.lock" ] || { echo "the game took the lock before it gave up" >&2; exit 1; }
[ -z "$(ls "$data")" ] || { ls -l "$data" >&2; echo "the game wrote to the data directory" >&2; exit 1; }

# The next game on the directory owns it and saves.
echo '{"class":"SettingData","repeatTraining":3,"countdown":false,"language":"en"}' |
  "$TAVRINDO_SAVE" write "$data/setting.data"
echo "expect LevelBtn1/Panel shown false" | "$TAVRINDO" --headless --script - --data-dir "$data" --lang de 2> "$dir/err" ||
  { cat "$dir/err" >&2; exit 1; }
"$TAVRINDO_SAVE" dump "$data/setting.data" | grep -q '"language":"de"' || { echo "the next game did not save" >&2; exit 1; }
if grep -q "another game\|without saving" "$dir/err"; then cat "$dir/err" >&2; exit 1; fi

# Asked for, the offscreen driver plays a script unseen as before.
printf 'expect LevelBtn1/Panel shown false\n' > "$dir/play.script"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 60 "$TAVRINDO" --script "$dir/play.script" --data-dir "$data" 2> "$dir/err" || { cat "$dir/err" >&2; exit 1; }
echo "no display: one line, status $status, the records left alone"
