#!/bin/sh
# What a Windows player receives: the zip holds the game, tavrindo-save, the font, the licences
# and the README, and nothing else; its executables import only Windows' own DLLs; unpacked
# elsewhere, the game finds its font beside itself and plays.
set -eu
: "${TAVRINDO_ZIP:?}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$TAVRINDO_ZIP" ] || fail "no zip at $TAVRINDO_ZIP"
unzip -q "$TAVRINDO_ZIP" -d "$dir/unpacked"
top="$dir/unpacked/tavrindo"
for f in tavrindo.exe tavrindo-save.exe README.txt fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf \
  licenses/SDL2.txt licenses/SDL2_ttf.txt licenses/SDL2_image.txt licenses/freetype.txt licenses/harfbuzz.txt \
  licenses/libpng.txt licenses/zlib.txt licenses/curl.txt licenses/DejaVu-fonts.txt licenses/gcc-runtime.txt licenses/mingw-w64.txt; do
  [ -s "$top/$f" ] || fail "the zip lacks $f"
done
extra=$(cd "$dir/unpacked" && find . -type f | grep -v -e '^./tavrindo/tavrindo.exe$' -e '^./tavrindo/tavrindo-save.exe$' \
  -e '^./tavrindo/README.txt$' -e '^./tavrindo/fonts/DejaVuSans\(-Bold\)\?.ttf$' -e '^./tavrindo/licenses/[A-Za-z0-9_.-]*\.txt$' || true)
[ -z "$extra" ] || fail "the zip holds what a player does not need: $extra"
# Windows' own DLLs, present on every Windows 10 and 11 (sockets, certificates and the
# cryptography of Windows' own TLS for the score service's client among them).
system="advapi32 bcrypt crypt32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm ws2_32"
for exe in tavrindo.exe tavrindo-save.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$top/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    case " $system " in *" ${dll%.dll} "*) ;; *) fail "$exe needs $dll, which Windows does not have" ;; esac
  done
done
# Unpacked under a folder whose name is not ASCII, the game starts, finds its font there and draws.
mkdir "$dir/Zoë"
mv "$top" "$dir/Zoë/"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
wine "$dir/Zoë/tavrindo/tavrindo.exe" --version | grep -q '^tavrindo [0-9]' || fail "the unpacked game does not start"
wine "$dir/Zoë/tavrindo/tavrindo.exe" --screenshot "$dir/menu.png" --scene Menu --data-dir "$dir/Zoë/data" ||
  fail "the unpacked game cannot draw its menu"
[ "$(od -An -c -j1 -N3 "$dir/menu.png" | tr -d ' ')" = "PNG" ] || fail "no screenshot from the unpacked game"
echo '{"class":"SettingData","repeatTraining":4,"countdown":false,"language":"pl"}' |
  wine "$dir/Zoë/tavrindo/tavrindo-save.exe" write "$dir/Zoë/data/setting.data" ||
  fail "tavrindo-save cannot write a record from the unpacked folder"
wine "$dir/Zoë/tavrindo/tavrindo-save.exe" dump "$dir/Zoë/data/setting.data" | grep -q '"language":"pl"' ||
  fail "tavrindo-save does not read back what it wrote"
echo "ok: $(unzip -l "$TAVRINDO_ZIP" | tail -n 1 | awk '{ print $2 }') files, $(wc -c < "$TAVRINDO_ZIP") bytes"
