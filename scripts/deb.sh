#!/bin/bash
# make deb: the game's Debian package, build/deb/tavrindo_VERSION_ARCH.deb, built by
# dpkg-buildpackage from a copy of this tree (so the clone stays clean), then checked by lintian
# (no error), desktop-file-validate and appstreamcli.
# Usage: scripts/deb.sh [JOBS]
set -eu
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc 2>/dev/null || echo 2)}

scripts/deps.sh debhelper dpkg-dev help2man librsvg2-bin lintian desktop-file-utils appstream

die() { echo "make deb: $*" >&2; exit 1; }

# One version everywhere: the game's (CMakeLists.txt), the package's and the metainfo's release.
version=$(sed -n 's/^project(Tavrindo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt's project()"
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
[ "$package_version" = "$version" ] ||
  die "debian/changelog is at $package_version but the game is $version: add an entry for $version at its top"
grep -q "<release version=\"$version\"" data/app.tavrindo.training.metainfo.xml ||
  die "data/app.tavrindo.training.metainfo.xml has no <release version=\"$version\">: add the release"
arch=$(dpkg --print-architecture)

out=build/deb
src=$out/tavrindo-$version
rm -rf "$out"
mkdir -p "$src"
# The tree as it is, committed or not, without what git ignores (builds, caches).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude=./build --exclude=./tests/web/node_modules -cf - . | tar -xf - -C "$src"
fi

start=$(date +%s)
echo "make deb: building tavrindo $version for $arch (log in $out/build.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -uc -us) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  die "dpkg-buildpackage failed (the whole log is $out/build.log)"
fi
deb=$out/tavrindo_${version}_$arch.deb
[ -f "$deb" ] || die "dpkg-buildpackage made no $deb"
echo "make deb: built in $(($(date +%s) - start)) s"

failures=0
lintian_out=$out/lintian.txt
# (Lintian's own note that it runs as root is no finding about the package.)
lintian --fail-on error --display-info --color never "$out/tavrindo_${version}_$arch.changes" >"$out/lintian.raw" 2>&1 ||
  failures=$((failures + 1))
grep -v '^running with root privileges is not recommended!$' "$out/lintian.raw" >"$lintian_out" || true
if [ -s "$lintian_out" ]; then
  echo "lintian:"; sed 's/^/  /' "$lintian_out"
else
  echo "lintian: no tag"
fi

root=$out/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/tavrindo.desktop" || failures=$((failures + 1))
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/app.tavrindo.training.metainfo.xml" >"$out/appstream.txt" 2>&1 ||
  { cat "$out/appstream.txt"; failures=$((failures + 1)); }
# The metainfo, the desktop entry and the icons as a software centre finds them together.
appstreamcli validate-tree --no-net "$root" >"$out/appstream-tree.txt" 2>&1 ||
  { cat "$out/appstream-tree.txt"; failures=$((failures + 1)); }
[ $failures -eq 0 ] || die "$failures check(s) failed"
echo "desktop-file-validate, appstreamcli validate and validate-tree: passed"

echo "make deb: $deb ($(du -k "$deb" | cut -f1) kB, installed $(dpkg-deb -f "$deb" Installed-Size) kB)"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
