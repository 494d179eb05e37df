#!/bin/sh
# Replays a whole game (title, stage clear, results, ending, title) headless,
# without trace or frames, and reports how many times faster than real time
# (20 ticks a second) it runs, start-up included.
#
#   bench/headless_speed.sh [PAKUMO_BINARY] [REPLAY] [RUNS]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$here/build/bench/pakumo}")
replay=$(realpath "${2:-$here/tests/replays/clear.txt}")
runs=${3:-5}

ticks=$(awk '/^[0-9]/ { n += $1 } END { print n }' "$replay")
play=$(mktemp -d)
trap 'rm -rf "$play"' EXIT
mkdir -p "$play/data"
printf '0\r\n' > "$play/data/ranking.pkm"
cd "$play"

best=
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  "$game" --headless --replay "$replay"
  end=$(date +%s%N)
  ns=$((end - start))
  if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
  i=$((i + 1))
done

awk -v ticks="$ticks" -v ns="$best" -v runs="$runs" 'BEGIN {
  s = ns / 1e9
  printf "headless full game: %d ticks in %.3f s (best of %d runs)\n", ticks, s, runs
  printf "%.0f ticks/s = %.0fx real time (20 ticks/s)\n", ticks / s, ticks / s / 20
}'
