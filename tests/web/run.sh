#!/bin/sh
# make web-test: the web build (build/web) played in Debian's headless Chromium, driven through
# the DevTools protocol by puppeteer-core; the desktop build gives the picture to compare with.
set -eu
cd "$(dirname "$0")/../.."
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
# Debian's Chromium (never a browser downloaded by npm), and Node.js with npm where there is none.
need=""
[ -x /usr/bin/chromium ] || need="$need chromium"
command -v python3 >/dev/null 2>&1 || need="$need python3"
command -v npm >/dev/null 2>&1 || need="$need nodejs npm"
if [ -n "$need" ]; then
  echo "Installing Debian packages:$need"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $need
fi
# The test's own packages, from the npm registry into tests/web/node_modules (npm's cache keeps
# them for the next clone).
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund --loglevel=error)
fi
export TAVRINDO="${TAVRINDO:-build/default/tavrindo}"
exec node --test --test-concurrency=1 tests/web/
