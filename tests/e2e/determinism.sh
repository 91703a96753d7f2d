#!/bin/sh
# The same script with the same seed leaves the same records, every run.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
script='tap StartPanel/Card/StartButton
wait-until Countdown shown false 5
tap Play/Frame
wait-until Countdown shown true 3
wait-until Countdown shown false 5
wait-until Play/Frame color "1 0 0 1" 6
frames 9
tap Play/Frame
wait-until Countdown shown false 5
wait 1.37
tap Play/Frame
wait-until EndPanel shown true 10
tree'
for run in 1 2; do
  mkdir -p "$base/$run"
  printf '%s\n' 'load Menu' | "$TAVRINDO" --headless --script - --data-dir "$base/$run" --lang de >/dev/null 2>&1
  "$TAVRINDO_SAVE" write "$base/$run/setting.data" <<'JSON'
{"class":"SettingData","repeatTraining":3,"countdown":true,"language":"de"}
JSON
  printf '%s\n' "$script" | "$TAVRINDO" --headless --script - --data-dir "$base/$run" --seed 99 --scene Level2 \
    >"$base/$run.tree" 2>"$base/$run.err" || { cat "$base/$run.err"; exit 1; }
  "$TAVRINDO_SAVE" dump "$base/$run/achievements.data" >"$base/$run.records"
done
cmp "$base/1.tree" "$base/2.tree" || { echo "FAIL: the scene ended differently"; diff "$base/1.tree" "$base/2.tree" | head; exit 1; }
cmp "$base/1.records" "$base/2.records" || { echo "FAIL: the records differ"; exit 1; }
grep -q '"levelIds":\[1\]' "$base/1.records" || { echo "FAIL: no history entry"; cat "$base/1.records"; exit 1; }
echo ok
