#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the format
# check, the release build, the web page in a browser, a short run of each
# fuzz target, and the whole suite again under the address and
# undefined-behaviour sanitizers. Each step prints the minutes it took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
step_started=$SECONDS
step() {
  echo "test.sh: $1 done ($(((SECONDS - step_started) / 60)) min $(((SECONDS - step_started) % 60)) s, $((SECONDS / 60)) min in all)"
  step_started=$SECONDS
}

pakumo_install_packages "${PAKUMO_PLAY_PACKAGES[@]}" "${PAKUMO_CORE_PACKAGES[@]}" \
  "${PAKUMO_DEB_PACKAGES[@]}" "${PAKUMO_TEST_PACKAGES[@]}" \
  "${PAKUMO_WEB_PACKAGES[@]}" "${PAKUMO_WEB_TEST_PACKAGES[@]}"
pakumo_install_npm
step "installing"

scripts/check_format.sh
pakumo_build release
step "release build"
ctest --preset release -j2
step "release tests"
tests/package/check_deb.sh # the Debian package: builds, lintian, install, remove
step "Debian package"

# The web page in a real browser, against the release build's headless runs.
tests/web/run.sh
step "web page"

if [ -x scripts/fuzz_smoke.sh ]; then
  scripts/fuzz_smoke.sh "${PAKUMO_FUZZ_SECONDS:-30}"
  step "fuzzing"
fi

pakumo_build asan
step "sanitizer build"
ctest --preset asan -j2
step "sanitizer tests"
