#!/bin/sh
# Writes one PNG per built scene and state (the scenes the game lists with --list-scenes), in English and German, into OUTDIR:
# OUTDIR/SCENE-STATE-LANG.png. A scene with a script in scripts/screenshots/SCENE.txt is played
# by it; other levels by level.txt, other scenes by scene.txt. Records in SCENE.records/NAME.json
# (as tavrindo-save dump prints them) are written first, so a scene can open as a player left it;
# SCENE.rounds.sql adds rows to the round log the game makes from them.
# Usage: scripts/screenshots.sh BINARY OUTDIR
set -e
[ $# -eq 2 ] || { echo "usage: $0 BINARY OUTDIR" >&2; exit 2; }
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$bin" ] || { echo "$0: no game at $1 (run make build first)" >&2; exit 2; }
save=$(dirname "$bin")/tavrindo-save
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)/screenshots
size=${SCREENSHOT_SIZE:-540x960}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every built scene, from the game's own registration table.
scenes=$("$bin" --list-scenes | cut -f1)

count=0
for scene in $scenes; do
  if [ -f "$here/$scene.txt" ]; then script="$here/$scene.txt"
  elif [ "${scene#Level}" != "$scene" ]; then script="$here/level.txt"
  else script="$here/scene.txt"; fi
  for lang in en de; do
    run="$work/$scene-$lang"
    mkdir -p "$run/shots" "$run/data"
    if [ -d "$here/$scene.records" ]; then
      for record in "$here/$scene.records"/*.json; do
        "$save" write "$run/data/$(basename "$record" .json).data" <"$record"
      done
    fi
    # A round log to open with: the game makes it from the history, then SCENE.rounds.sql adds rows.
    if [ -f "$here/$scene.rounds.sql" ]; then
      printf 'frames 1\n' >"$run/once.txt"
      "$bin" --headless --scene "$scene" --script "$run/once.txt" --data-dir "$run/data" --seed 1 \
        --now 2026-12-23T10:00:00Z >"$run/log" 2>&1
      sqlite3 "$run/data/rounds.sqlite" <"$here/$scene.rounds.sql"
    fi
    if ! (cd "$run/shots" && "$bin" --scene "$scene" --lang "$lang" --script "$script" --data-dir "$run/data" \
          --seed 1 --now 2026-12-23T10:00:00Z --size "$size" --ad-delay 0 >"$run/log" 2>&1); then
      echo "$0: $scene ($lang) did not play through $(basename "$script"):" >&2
      cat "$run/log" >&2
      exit 1
    fi
    for shot in "$run/shots"/*.png; do
      [ -f "$shot" ] || continue
      mv "$shot" "$out/$scene-$(basename "$shot" .png)-$lang.png"
      count=$((count + 1))
    done
  done
done
echo "Wrote $count screenshots to $out"
"$here/../colour-screenshots.sh" "$bin" "$out"
"$here/../readme-screenshots.sh" "$bin"
