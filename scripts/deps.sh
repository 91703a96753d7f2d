#!/bin/sh
# Installs the Debian packages the build needs that this machine lacks.
# Usage: scripts/deps.sh [extra-package...]
set -e
# The game asks a score service through libcurl. The score server needs cpp-httplib, libpqxx, SQLite and OpenSSL, and its tests Debian's
# postgresql.
# Mesa lets a window under Xvfb and the offscreen pixel tests draw through OpenGL (much faster
# than the software renderer).
pkgs="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
libsqlite3-dev sqlite3 libcurl4-openssl-dev curl libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-dejavu-core xvfb xauth
libgl1-mesa-dri libegl-mesa0 libglx-mesa0
libcpp-httplib-dev libpqxx-dev libssl-dev postgresql $*"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing missing Debian packages:$missing"
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq || true
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
