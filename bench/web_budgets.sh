#!/usr/bin/env bash
# The web page's budgets (docs/performance.md): builds the `web` preset with
# its tick benchmark, the same benchmark natively against the release build's
# libraries, then measures in Debian's chromium (bench/web_budgets.mjs).
#
#   bench/web_budgets.sh        # PAKUMO_CPU_SECONDS=20 by default
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web
cmake --build build/web --target pakumo_web_tick_bench
cmake --preset release >/dev/null
cmake --build build/release --target pakumo_game
native=build/web/bench/web_tick_bench_native
# The release build's flags (-O3), as the web build's.
g++ -std=c++20 -O3 -DNDEBUG -Isrc -Ibuild/release/generated -isystem /usr/include/stb \
  bench/web_tick_bench.cpp build/release/libpakumo_game.a build/release/libpakumo_engine.a \
  build/release/libpakumo_soundfont.a -o "$native"
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node bench/web_budgets.mjs "$native" build/web/bench
