#!/bin/sh
# Builds the reaction bot and lets it play Level2 and Level18 in a virtual X display on SDL's
# software renderer; prints what the game adds to a reaction time and writes the histogram.
# Usage: scripts/latency.sh GAME SAVE_TOOL [ROUNDS_PER_LEVEL] [PNG]
set -e
[ $# -ge 2 ] || { echo "usage: $0 GAME SAVE_TOOL [ROUNDS_PER_LEVEL] [PNG]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" libx11-dev libxext-dev libxtst-dev zlib1g-dev xvfb xauth
out="$here/build/latency"
mkdir -p "$out"
cc -O2 -Wall -Wextra -o "$out/reaction-bot" "$here/tools/reaction-bot/bot.c" -lX11 -lXext -lXtst -lz -lm
xvfb-run -a -s "-screen 0 1280x1024x24" "$out/reaction-bot" "$1" "$2" "${3:-50}" "${4:-$here/docs/latency.png}"
