#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
pakumo_install_packages
pakumo_build release
ctest --preset release -j2
