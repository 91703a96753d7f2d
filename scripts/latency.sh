#!/bin/sh
# Builds the reaction bot and lets it play Level2 and Level18 in a virtual X display on SDL's
# software renderer, quiet, at 1080x1920, with early presses, across a stall and under load;
# prints what the game adds to a reaction time in each and writes the histograms.
# Usage: scripts/latency.sh GAME SAVE_TOOL [ROUNDS] [PNG] [CONDITION...]
set -e
[ $# -ge 2 ] || { echo "usage: $0 GAME SAVE_TOOL [ROUNDS] [PNG] [CONDITION...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" libx11-dev libxext-dev libxtst-dev zlib1g-dev xvfb xauth
out="$here/build/latency"
mkdir -p "$out"
cc -O2 -Wall -Wextra -o "$out/reaction-bot" "$here/tools/reaction-bot/bot.c" -lX11 -lXext -lXtst -lz -lm
game=$1 save=$2 rounds=${3:-20} png=${4:-$here/docs/latency.png}
shift 2; [ $# -gt 0 ] && shift; [ $# -gt 0 ] && shift
# Tall enough for the window at 1080x1920.
xvfb-run -a -s "-screen 0 1200x2000x24" "$out/reaction-bot" "$game" "$save" "$rounds" "$png" "$@"
