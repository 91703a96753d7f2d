#!/bin/bash
# make deb-test: the game's package in a clean Debian bookworm, as a player gets it. A minimal
# system made by debootstrap from the Debian mirror this machine uses (kept as a tarball in
# ~/.cache/tavrindo/deb-test/, made again after 30 days), then in a chroot: apt-get install of the
# package with nothing but its dependencies resolved by apt, a level played by a player's account
# into its own data folder, the records read back with tavrindo-save, the window's drawing with
# the default font, remove (the records stay), a second install that plays on them, and purge.
# Usage: tests/deb/run.sh build/deb/tavrindo_VERSION_ARCH.deb
set -eu
start=$(date +%s)
deb=${1:?usage: tests/deb/run.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "deb-test: no package $deb (make deb builds it)" >&2; exit 1; }
deb=$(realpath "$deb")
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "deb-test: chroot and its mounts need root (or sudo)" >&2; exit 1; }
  exec sudo TAVRINDO_CACHE="${TAVRINDO_CACHE:-$HOME/.cache/tavrindo}" "$0" "$deb"
fi
cd "$(dirname "$0")/../.."
scripts/deps.sh debootstrap zstd

suite=bookworm
cache=${TAVRINDO_CACHE:-$HOME/.cache/tavrindo}/deb-test
base=$cache/$suite-minbase.tar.zst
archives=$cache/apt-archives
mkdir -p "$cache" "$archives"

# The mirror: the first entry of this machine's apt sources that serves the suite (one-line and
# deb822 forms), and the security archive beside it when the machine has one.
apt_uris() {
  # $1: a suite; prints the URIs of the sources that name it
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case $f in
      *.sources)
        awk -v suite="$1" '
          function flush() { if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ")) print uris; types = uris = suites = "" }
          /^[ \t]*#/ { next }
          /^[ \t]*$/ { flush(); next }
          tolower($1) == "types:" { $1 = ""; types = $0 }
          tolower($1) == "uris:" { uris = $2 }
          tolower($1) == "suites:" { $1 = ""; suites = $0 }
          END { flush() }' "$f" ;;
      *)
        awk -v suite="$1" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } if ($(i + 1) == suite) print $i }' "$f" ;;
    esac
  done
}
mirror=${TAVRINDO_DEBIAN_MIRROR:-$(apt_uris "$suite" | head -n 1)}
security=${TAVRINDO_DEBIAN_SECURITY:-$(apt_uris "$suite-security" | head -n 1)}
[ -n "$mirror" ] || { echo "deb-test: no Debian mirror for $suite in /etc/apt/sources.list(.d) (TAVRINDO_DEBIAN_MIRROR=URL names one)" >&2; exit 1; }
sources="deb $mirror $suite main
deb $mirror $suite-updates main"
[ -n "$security" ] && sources="$sources
deb $security $suite-security main"
# What the cached base is made from; a change here makes it again.
recipe="minbase 2 (policy-rc.d, player)
$sources"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrindo-deb-test.XXXXXX")
root=$work/root
# Whatever happens, the chroot's mounts go before its tree: never delete through a mount of the
# machine's own /dev.
cleanup() {
  status=$?
  for m in "$root/proc" "$root/dev/pts" "$root/dev"; do
    if mountpoint -q "$m" 2>/dev/null; then umount "$m" 2>/dev/null || umount -l "$m" || true; fi
  done
  if grep -q " $work/" /proc/mounts; then
    echo "deb-test: $work still has mounts, left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The base system: made once (under a lock, so two runs on the machine share one) and kept.
base_kind=warm
exec 9>"$cache/lock"
flock 9
if [ ! -f "$base" ] || [ -n "$(find "$base" -mtime +30)" ] || [ "$(cat "$base.recipe" 2>/dev/null)" != "$recipe" ]; then
  base_kind=cold
  echo "deb-test: making a minimal $suite from $mirror (once; cached in $base)"
  fresh=$cache/fresh
  rm -rf --one-file-system "$fresh"
  if ! debootstrap --variant=minbase "$suite" "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log" >&2
    echo "deb-test: debootstrap failed" >&2
    exit 1
  fi
  printf '%s\n' "$sources" >"$fresh/etc/apt/sources.list"
  # No service of a package installed in the chroot starts (it would run beside this machine's).
  printf '#!/bin/sh\nexit 101\n' >"$fresh/usr/sbin/policy-rc.d"
  chmod 755 "$fresh/usr/sbin/policy-rc.d"
  chroot "$fresh" useradd --create-home --shell /bin/bash player
  rm -rf "$fresh"/var/cache/apt/archives/*.deb "$fresh"/var/lib/apt/lists/*
  tar --zstd -C "$fresh" -cf "$base.tmp" .
  mv "$base.tmp" "$base"
  printf '%s\n' "$recipe" >"$base.recipe"
  rm -f "$base.mirror"
  rm -rf --one-file-system "$fresh"
fi
flock -u 9
mkdir "$root"
tar --zstd -C "$root" -xf "$base"

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The packages earlier runs fetched, so a warm run downloads only what changed (apt checks each
# against the archive's index and fetches again what does not match).
cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
cp "$deb" "$root/tmp/"
package=/tmp/$(basename "$deb")

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
# As a player: their own account and home, /usr/games on the path as Debian's login shells have it.
as_player() { chroot --userspec=player:player "$root" /usr/bin/env -i HOME=/home/player USER=player \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games LANG=C.UTF-8 "$@"; }

# From here on every check runs and counts; the mounts still go at the end.
set +e
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
step() { echo "deb-test: $*"; }

apt_get() { in_root apt-get -o Acquire::Retries=3 -o DPkg::Lock::Timeout=60 -y "$@"; }
step "apt-get install ./$(basename "$deb") in a clean $suite"
apt_get -qq update >"$work/update.log" 2>&1 || { cat "$work/update.log"; echo "FAIL: apt-get update" >&2; exit 1; }
in_root dpkg-query -W -f '${Package}\n' | sort >"$work/before"
apt_get install "$package" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: apt-get install" >&2; exit 1; }
in_root dpkg-query -W -f '${Package}\n' | sort >"$work/after"
added=$(comm -13 "$work/before" "$work/after" | grep -vx tavrindo | tr '\n' ' ')
step "apt added $(echo "$added" | wc -w) packages beside the game: $added"
# Keep what apt fetched for the next run (only the packages installed now, so the cache does not
# grow with old versions).
flock 9
rm -f "$archives"/*.deb
in_root dpkg-query -W -f '${Package}_${Version}_${Architecture}.deb\n' | sed 's/:/%3a/' | while read -r f; do
  [ -f "$root/var/cache/apt/archives/$f" ] && cp "$root/var/cache/apt/archives/$f" "$archives/"
done || true
flock -u 9

version=$(dpkg-deb -f "$deb" Version)
[ "$(in_root dpkg-query -W -f '${db:Status-Status}' tavrindo)" = installed ] || fail "the package is not installed"

# What the package puts where a desktop, a software centre and man look for it.
files="usr/games/tavrindo usr/games/tavrindo-save usr/share/applications/tavrindo.desktop
usr/share/metainfo/app.tavrindo.training.metainfo.xml usr/share/icons/hicolor/scalable/apps/tavrindo.svg
usr/share/man/man6/tavrindo.6.gz usr/share/man/man6/tavrindo-save.6.gz
usr/share/doc/tavrindo/copyright usr/share/doc/tavrindo/changelog.gz"
for size in 16 22 24 32 48 64 128 256 512; do
  files="$files usr/share/icons/hicolor/${size}x$size/apps/tavrindo.png"
done
for f in $files; do [ -f "$root/$f" ] || fail "/$f is not installed"; done
for page in tavrindo tavrindo-save; do
  gzip -dc "$root/usr/share/man/man6/$page.6.gz" 2>/dev/null | grep -qi "^\.TH \"*$page\"* \"*6" ||
    fail "the manual page of $page is not a section 6 page"
done
[ "$(as_player tavrindo --version)" = "tavrindo $version" ] || fail "tavrindo --version is not $version"
[ "$(as_player tavrindo-save --version)" = "tavrindo-save $version" ] || fail "tavrindo-save --version is not $version"

# The first level played to its end by the player, into the data folder the game picks itself:
# five rounds after the countdown, as a fresh install plays them, each the sixteen numbers in
# order.
level1_script() {
  echo "load Level1"
  echo "tap StartButton"
  for round in 1 2 3 4 5; do
    echo "wait-until Countdown shown false 10"
    echo 'expect Play/Grid/Number1 shown true'
    for n in $(seq 1 16); do echo "tap Play/Grid/Number$n"; done
  done
  echo "expect EndPanel shown true"
  echo "expect AchievementInfo text \"$1\""
}
records=/home/player/.local/share/tavrindo/Tavrindo
step "plays Level1 headless as the player"
level1_script "A new level was unlocked!" >"$root/tmp/level1.script"
as_player tavrindo --headless --script /tmp/level1.script --seed 7 >"$work/play.log" 2>&1 ||
  { cat "$work/play.log"; fail "tavrindo --headless --script did not play Level1 through"; }
dump=$(as_player tavrindo-save dump "$records/menu.data" "$records/achievements.data" 2>&1) ||
  fail "tavrindo-save dump: $dump"
dump=$(printf '%s' "$dump" | tr -d ' \n\t')
printf '%s' "$dump" | grep -Eq '"levelsUnlocked":\[([0-9]+,)*1(,[0-9]+)*\]' || fail "Level2 is not unlocked in menu.data: $dump"
printf '%s' "$dump" | grep -q '"levelIds":\[0\]' || fail "the attempt is not the history's one entry: $dump"
kept=$(cd "$root$records" && find . -maxdepth 1 -type f ! -name tavrindo.lock -printf '%P\n' | sort)
for r in menu.data achievements.data; do
  printf '%s\n' "$kept" | grep -qx "$r" || fail "the played level left no $r in $records"
done
csv=$(as_player tavrindo-save csv "$records" 0) || fail "tavrindo-save csv"
[ "$(printf '%s\n' "$csv" | wc -l)" = 2 ] || fail "the history's CSV is not a header and one row: $csv"

step "draws the menu offscreen with the default font"
as_player tavrindo --screenshot /tmp/menu.png --scene Menu >"$work/shot.log" 2>&1 ||
  { cat "$work/shot.log"; fail "tavrindo --screenshot"; }
[ "$(head -c 8 "$root/tmp/menu.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the screenshot is not a PNG"
[ "$(stat -c %s "$root/tmp/menu.png" 2>/dev/null || echo 0)" -gt 10000 ] || fail "the screenshot is nearly empty"
cp "$root/tmp/menu.png" "$(dirname "$deb")/deb-test-menu.png" 2>/dev/null

step "apt-get remove: the programs go, the player's records stay"
apt_get remove tavrindo >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
for f in $files; do if [ -e "$root/$f" ]; then fail "/$f is left after remove"; fi; done
# Whatever the game keeps in the player's folder (the records, and more as the game keeps more).
for r in $kept; do [ -s "$root$records/$r" ] || fail "$records/$r is gone after remove"; done

step "installs again and plays on the kept records"
apt_get install "$package" >"$work/reinstall.log" 2>&1 || { cat "$work/reinstall.log"; fail "apt-get install again"; }
level1_script "You have completed the level!" >"$root/tmp/level1.script"
as_player tavrindo --headless --script /tmp/level1.script --seed 7 >"$work/play2.log" 2>&1 ||
  { cat "$work/play2.log"; fail "the reinstalled game did not play Level1 as a level already done"; }
as_player tavrindo-save dump "$records/achievements.data" 2>&1 | tr -d ' \n\t' | grep -q '"levelIds":\[0,0\]' ||
  fail "the second attempt is not added to the kept history"

step "apt-get purge: nothing of the package is left, the records stay"
apt_get purge tavrindo >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge"; }
status=$(in_root dpkg-query -W -f '${db:Status-Status}' tavrindo 2>/dev/null)
case $status in ''|not-installed) ;; *) fail "the package is still $status after purge" ;; esac
for f in $files; do if [ -e "$root/$f" ]; then fail "/$f is left after purge"; fi; done
for r in $kept; do [ -s "$root$records/$r" ] || fail "$records/$r is gone after purge"; done

took=$(($(date +%s) - start))
if [ $failures -eq 0 ]; then
  echo "deb-test: all checks passed in $took s ($base_kind base)"
else
  echo "deb-test: $failures check(s) failed ($took s)"
fi
exit $((failures > 0))
