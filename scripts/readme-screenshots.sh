#!/bin/sh
# Writes the README's table of level screenshots (one row per built level, from the game's own
# registration table) between its two marker lines. With --check, changes nothing and fails
# when the table is not what it would write, or a screenshot it names is missing.
# Usage: scripts/readme-screenshots.sh [--check] BINARY
set -eu
check=false
if [ "${1:-}" = "--check" ]; then check=true; shift; fi
[ $# -eq 1 ] || { echo "usage: $0 [--check] BINARY" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
readme="$root/README.md"
begin='<!-- level screenshots: written by scripts/readme-screenshots.sh -->'
end='<!-- end of level screenshots -->'
grep -qxF "$begin" "$readme" && grep -qxF "$end" "$readme" || { echo "$0: README.md lacks the marker lines" >&2; exit 1; }

rows=$(mktemp)
trap 'rm -f "$rows" "$rows.new"' EXIT
missing=0
printf '\n| Level | English | Deutsch |\n|---|---|---|\n' >"$rows"
"$1" --list-scenes | while IFS="$(printf '\t')" read -r scene id name; do
  [ "$id" -ge 0 ] || continue
  echo "| Level $((id + 1)): $name | <img src=\"docs/screenshots/$scene-round-en.png\" width=\"200\"> | <img src=\"docs/screenshots/$scene-round-de.png\" width=\"200\"> |"
done >>"$rows"
echo >>"$rows"
for shot in $(grep -o 'docs/screenshots/[^"]*' "$rows"); do
  [ -f "$root/$shot" ] || { echo "$0: $shot is missing (run make screenshots)" >&2; missing=1; }
done

awk -v begin="$begin" -v end="$end" -v rows="$rows" '
  $0 == begin { print; while ((getline line < rows) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$readme" >"$rows.new"
if $check; then
  if ! cmp -s "$readme" "$rows.new"; then
    echo "$0: README.md's level screenshots are not those of the built levels; run make screenshots" >&2
    diff "$readme" "$rows.new" >&2 || true
    exit 1
  fi
  exit $missing
fi
cat "$rows.new" >"$readme"
exit $missing
