#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the format
# check, the release build, the web page in a browser, a short run of each
# fuzz target, and the whole suite again under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
pakumo_install_packages "${PAKUMO_PLAY_PACKAGES[@]}" "${PAKUMO_CORE_PACKAGES[@]}" \
  "${PAKUMO_DEB_PACKAGES[@]}" "${PAKUMO_TEST_PACKAGES[@]}" \
  "${PAKUMO_WEB_PACKAGES[@]}" "${PAKUMO_WEB_TEST_PACKAGES[@]}"
pakumo_install_npm

scripts/check_format.sh
pakumo_build release
ctest --preset release -j2
tests/package/check_deb.sh # the Debian package: builds, lintian, install, remove

# The web page in a real browser, against the release build's headless runs.
tests/web/run.sh

if [ -x scripts/fuzz_smoke.sh ]; then
  scripts/fuzz_smoke.sh "${PAKUMO_FUZZ_SECONDS:-30}"
fi

pakumo_build asan
ctest --preset asan -j2
