#!/bin/sh
# The window offscreen: --screenshot writes a PNG of the asked size, a script in the window
# writes its own screenshots, and the errors are clear (an unknown scene, no window headless).
set -eu
: "${TAVRINDO:?}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Under the sanitizers: the graphics drivers keep their memory to the end (see tests/pixel).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# ThreadSanitizer cannot follow the software OpenGL driver's own threads.
printf 'race:swrast_dri.so\nrace:libgallium\nmutex:swrast_dri.so\n' >"$dir/tsan.supp"
export TSAN_OPTIONS="${TSAN_OPTIONS:-}${TSAN_OPTIONS:+ }suppressions=$dir/tsan.supp"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
is_png() { [ "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" = "PNG" ]; }

"$TAVRINDO" --screenshot "$dir/start.png" --scene Level2 --lang de --data-dir "$dir/d1" --frames 5 \
  || fail "--screenshot exited $?"
is_png "$dir/start.png" || fail "not a PNG"
[ "$(png_size "$dir/start.png")" = "540x960" ] || fail "default size is $(png_size "$dir/start.png")"

"$TAVRINDO" --screenshot "$dir/small.png" --scene Menu --size 360x640 --data-dir "$dir/d2"
[ "$(png_size "$dir/small.png")" = "360x640" ] || fail "--size gives $(png_size "$dir/small.png")"

# A script in the window takes its own screenshots, relative to where it runs.
mkdir "$dir/shots"
printf 'frames 1\nscreenshot a.png\ntap StartPanel/Card/StartButton\nframes 30\nscreenshot b.png\n' >"$dir/script"
(cd "$dir/shots" && "$TAVRINDO" --scene Level2 --script "$dir/script" --data-dir "$dir/d3" --seed 1) \
  || fail "the script in the window exited $?"
is_png "$dir/shots/a.png" && is_png "$dir/shots/b.png" || fail "the script's screenshots are missing"
cmp -s "$dir/shots/a.png" "$dir/shots/b.png" && fail "the countdown looks like the start panel"

# Errors: an unknown scene (2), a screenshot into a missing folder (1), no screenshots headless (2).
set +e
"$TAVRINDO" --screenshot "$dir/x.png" --scene Nowhere --data-dir "$dir/d4" 2>"$dir/err"; rc=$?
[ $rc -eq 2 ] && grep -q 'scene "Nowhere" is not built' "$dir/err" || fail "unknown scene: $rc $(cat "$dir/err")"
"$TAVRINDO" --screenshot "$dir/no/such/x.png" --scene Menu --data-dir "$dir/d5" 2>"$dir/err"; rc=$?
[ $rc -eq 1 ] && grep -q 'cannot write' "$dir/err" || fail "missing folder: $rc $(cat "$dir/err")"
echo "screenshot x.png" | "$TAVRINDO" --headless --script - --scene Menu --data-dir "$dir/d6" 2>"$dir/err"; rc=$?
[ $rc -eq 2 ] && grep -q 'screenshots need the window' "$dir/err" || fail "headless screenshot: $rc $(cat "$dir/err")"
echo "ok"
