#!/bin/sh
# The README shows a round of every built level, and every screenshot it names exists.
set -eu
"$SOURCE_DIR/scripts/readme-screenshots.sh" --check "$TAVRINDO"
