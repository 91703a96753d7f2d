#!/bin/sh
# make install's rules through cmake --install into a scratch prefix: the game, the save tool, the
# desktop entry, the icon and the AppStream metainfo land where a desktop's menu and a software
# centre find them, and the installed game runs.
set -u
: "${TAVRINDO:?}" "${SOURCE_DIR:?}"
build=$(dirname "$TAVRINDO")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 || { fail "cmake --install: $(cat "$work/log")"; }
for f in bin/tavrindo bin/tavrindo-save share/applications/tavrindo.desktop \
         share/icons/hicolor/scalable/apps/tavrindo.svg share/metainfo/app.tavrindo.training.metainfo.xml; do
  [ -f "$work/prefix/$f" ] || fail "$f is not installed"
done
[ -x "$work/prefix/bin/tavrindo" ] || fail "the installed game is not executable"
desktop="$work/prefix/share/applications/tavrindo.desktop"
grep -q '^Exec=tavrindo$' "$desktop" || fail "the desktop entry does not start the game"
grep -q '^Icon=tavrindo$' "$desktop" || fail "the desktop entry names no icon"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
metainfo="$work/prefix/share/metainfo/app.tavrindo.training.metainfo.xml"
grep -q '<launchable type="desktop-id">tavrindo.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not name the desktop entry"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream")"
fi
"$work/prefix/bin/tavrindo-save" --version | grep -q "^tavrindo-save " || fail "the installed save tool does not run"
"$work/prefix/bin/tavrindo" --headless --script - --data-dir "$work/data" </dev/null >/dev/null 2>&1 ||
  fail "the installed game does not run a script"

[ $failures -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
