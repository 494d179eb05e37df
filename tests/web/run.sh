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
source scripts/setup.sh
build=1
if [ "${1:-}" = "--no-build" ]; then build=0; fi

if [ "$build" = 1 ]; then
  pakumo_build web
  pakumo_build release pakumo pakumo_shownframes
fi
pakumo_install_web_driver

start=$(date +%s)
node --test tests/web/page_test.mjs
echo "web tests: $(($(date +%s) - start)) s"
