#!/usr/bin/env bash
# The web page's budgets (docs/performance.md): builds the `web` preset with
# its tick benchmark, the same benchmark natively in the `bench` preset, then
# measures in Debian's chromium (bench/web_budgets.mjs).
#
#   bench/web_budgets.sh        # PAKUMO_CPU_SECONDS=20 by default
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
pakumo_build web pakumo_site pakumo_web_tick_bench
pakumo_build bench pakumo_web_tick_bench
pakumo_install_web_driver
node bench/web_budgets.mjs build/bench/bench/web_tick_bench build/web/bench
