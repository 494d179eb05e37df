#!/usr/bin/env bash
# The web page's tests in a real browser: builds the `web` preset (and the
# native game, whose headless runs the page must match), installs the test
# driver from its lock file, then runs tests/web/*_test.mjs with node's test
# runner against Debian's chromium.
#
#   tests/web/run.sh            # build, then test
#   PAKUMO_SITE=DIR tests/web/run.sh --no-build   # test a site built elsewhere
set -euo pipefail
cd "$(dirname "$0")/../.."
build=1
if [ "${1:-}" = "--no-build" ]; then build=0; fi

if [ "$build" = 1 ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web
  cmake --preset release >/dev/null
  cmake --build build/release --target pakumo pakumo_shownframes
fi

# puppeteer-core as the lock file has it; it never downloads a browser.
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

start=$(date +%s)
node --test tests/web/page_test.mjs
echo "web tests: $(($(date +%s) - start)) s"
