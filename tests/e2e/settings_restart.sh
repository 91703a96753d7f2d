#!/bin/sh
# Every setting of the settings page is saved at once and is there again after a restart:
# repetitions, countdown, language and advert frequency.
set -eu
: "${TAVRINDO:?}" "${TAVRINDO_SAVE:?}"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

cat > "$DIR/change" <<'STEPS'
tap SettingsButton
tap RepetitionsPlusButton
tap RepetitionsPlusButton
tap CountdownButton
tap LanguageDropdown
tap LanguageOption4
expect SettingsTitle text Einstellungen
# The slider's left end: adverts on every return.
touch down 0.09 0.6245
touch up 0.09 0.6245
expect AdFrequencyValue text 1
STEPS
"$TAVRINDO" --headless --script "$DIR/change" --data-dir "$DIR/data" --seed 3 2> "$DIR/err1" ||
  { echo "changing the settings failed:"; cat "$DIR/err1"; exit 1; }

"$TAVRINDO_SAVE" dump "$DIR/data/setting.data" "$DIR/data/interstitial.data" > "$DIR/records"
for want in '"repeatTraining": *7' '"countdown": *false' '"language": *"de"' '"adFrequency": *1[,}]'; do
  grep -Eq "$want" "$DIR/records" || { echo "not saved: $want"; cat "$DIR/records"; exit 1; }
done

cat > "$DIR/check" <<'STEPS'
tap SettingsButton
expect SettingsTitle text Einstellungen
expect Repetitions text 7
expect LanguageDropdown text Deutsch
expect AdFrequencyValue text 1
expect RatingButton text "Bewerte die App!"
STEPS
"$TAVRINDO" --headless --script "$DIR/check" --data-dir "$DIR/data" --seed 3 2> "$DIR/err2" ||
  { echo "after the restart:"; cat "$DIR/err2"; exit 1; }
echo "ok"
