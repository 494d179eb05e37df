#!/usr/bin/env bash
# The web page's tests in real browsers: builds the `web` preset (and the
# native game, whose headless runs the page must match), installs the test
# driver from its lock file, then runs with node's test runner what every
# engine must do (engines_test.mjs: Chromium, Firefox ESR and WebKitGTK, one
# after the other) and the page's finer points in Chromium (page_test.mjs),
# under a virtual X server (WebKitGTK's MiniBrowser needs one) and with a
# null sound device of the run's own.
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
# A test that fails may leave a server or a browser behind, which would keep
# node running for good: the whole run is given 25 minutes (it takes about 7).
tests/web/with_sound_device.sh xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  timeout --kill-after=30 1500 node --test --test-concurrency=1 tests/web/engines_test.mjs tests/web/page_test.mjs
echo "web tests: $(($(date +%s) - start)) s"
