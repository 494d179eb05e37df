#!/usr/bin/env bash
# Plays many games back to back in one headless run of the game built with
# the address, undefined-behaviour and leak sanitizers, and watches its peak
# memory (VmHWM) through the run.
#
#   scripts/long_run.sh [COPIES]     (default 100)
#
# The replay is COPIES copies of tests/replays/gameover.txt (wait on the
# title, press Z, play, lose the last life, leave the results), each followed
# by 1200 idle ticks so that the next copy starts on the title however its
# game went. From the second copy on the random draws differ from the
# recording, so games end sooner and the recorded presses of Z start more
# games than there are copies; the games are counted from the trace.
#
# Fails on any sanitizer report, a non-zero exit, fewer games than copies, or
# a peak memory at the end more than 5% above the peak after the first copy.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
root=$PWD
copies="${1:-100}"

pakumo_build asan pakumo
binary="$root/build/asan/pakumo"

work=$(mktemp -d /tmp/pakumo-long-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
pakumo_game_folder "$work"

runs=$(grep -E '^[0-9]+ [0-9a-fA-F]{2}[[:space:]]*$' tests/replays/gameover.txt)
{
  echo "pakumo-replay 1"
  for ((i = 0; i < copies; i++)); do
    echo "$runs"
    echo "1200 00"
  done
} >"$work/replay.txt"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The trace goes through a pipe to a counter of scene changes.
mkfifo "$work/trace"
awk '
  match($0, /"Scene":[0-9]+/) {
    scene = substr($0, RSTART + 8, RLENGTH - 8) + 0
    if (scene != last) {
      if (scene == 1) games++
      if (scene == 2) clears++
      if (scene == 3) overs++
    }
    last = scene; ticks++
  }
  END { printf "%d %d %d %d\n", ticks - 1, games, clears, overs }' <"$work/trace" >"$work/count" &
counter=$!

start=$(date +%s%N)
(cd "$work" && exec "$binary" --headless --replay replay.txt --trace trace 2>"$work/stderr") &
game=$!
# VmHWM every half second while the game runs: "MILLISECONDS KB".
while kill -0 "$game" 2>/dev/null; do
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status" 2>/dev/null || true)
  [ -n "$hwm" ] && echo "$((($(date +%s%N) - start) / 1000000)) $hwm" >>"$work/samples"
  sleep 0.5
done
status=0
wait "$game" || status=$?
wait "$counter" || true
total_ms=$((($(date +%s%N) - start) / 1000000))

if [ "$status" -ne 0 ] || grep -q -E 'Sanitizer|runtime error' "$work/stderr"; then
  cat "$work/stderr" >&2
  echo "long run: failed (status $status)" >&2
  exit 1
fi
read -r ticks games clears overs <"$work/count"

# The peak after a share of the run: the first sample at or past it.
peak_at() {  # FRACTION_PERCENT
  awk -v at=$((total_ms * $1 / 100)) '$1 >= at { print $2; found = 1; exit }
    END { if (!found) print last } { last = $2 }' "$work/samples"
}
first=$(awk -v at=$((total_ms / copies)) '$1 >= at { print $2; exit }' "$work/samples")
last=$(tail -n 1 "$work/samples" | cut -d' ' -f2)
echo "long run: $copies copies, $games games ($clears cleared, $overs lost) in $ticks ticks," \
  "$((total_ms / 1000)) s, no sanitizer report"
echo "long run: VmHWM after the first copy ${first} kB; at 10% $(peak_at 10) kB," \
  "50% $(peak_at 50) kB; at the end ${last} kB"
echo "long run: score file afterwards: $(tr -d '\r' <"$work/data/ranking.pkm")"
if [ "$games" -lt "$copies" ]; then
  echo "long run: only $games games were played" >&2
  exit 1
fi
if [ "$last" -gt $((first + first / 20)) ]; then
  echo "long run: memory grew from ${first} kB to ${last} kB" >&2
  exit 1
fi
