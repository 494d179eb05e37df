#!/usr/bin/env bash
# Plays many games back to back in the headless game built with the address,
# undefined-behaviour and leak sanitizers, and compares the peak memory of
# the whole run with that of a run of one game.
#
#   scripts/long_run.sh [GAMES]     (default 100)
#
# Each game is the input of tests/replays/gameover.txt (wait on the title,
# press Z, play, lose the last life, leave the results) followed by 1200
# idle ticks, so that the next one starts on the title however the game went.
# The number of games is counted from the trace, not assumed. Any sanitizer
# report, a non-zero exit or more peak memory after GAMES games than after one
# fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
games="${1:-100}"

cmake --preset asan >/dev/null
cmake --build --preset asan --target pakumo
binary="$root/build/asan/pakumo"

work=$(mktemp -d /tmp/pakumo-long-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

runs=$(grep -E '^[0-9]+ [0-9a-fA-F]{2}[[:space:]]*$' tests/replays/gameover.txt)
make_replay() {  # COPIES FILE
  {
    echo "pakumo-replay 1"
    for ((i = 0; i < $1; i++)); do
      echo "$runs"
      echo "1200 00"
    done
  } >"$2"
}

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=23"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="exitcode=23"

# Runs COPIES games; prints "TICKS GAMES CLEARS GAMEOVERS PEAK_KB".
play() {
  local copies=$1
  make_replay "$copies" "$work/replay.txt"
  printf '0\r\n' >"$work/data/ranking.pkm"
  local status=0
  (cd "$work" && /usr/bin/time -f '%M' -o "$work/peak" \
    "$binary" --headless --replay replay.txt --trace /dev/stdout 2>"$work/stderr" |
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
      END { printf "%d %d %d %d", ticks - 1, games, clears, overs }' >"$work/count") || status=$?
  if [ "$status" -ne 0 ] || grep -q -E 'Sanitizer|runtime error' "$work/stderr"; then
    cat "$work/stderr" >&2
    echo "long run: $copies games failed (status $status)" >&2
    exit 1
  fi
  echo "$(cat "$work/count") $(tail -n 1 "$work/peak")"
}

read -r ticks1 games1 clears1 overs1 peak1 < <(play 1)
echo "long run: 1 game: $ticks1 ticks, peak memory (VmHWM) ${peak1} kB"
read -r ticksn gamesn clearsn oversn peakn < <(play "$games")
echo "long run: $gamesn games ($clearsn cleared, $oversn lost) in $ticksn ticks," \
  "peak memory (VmHWM) ${peakn} kB; no sanitizer report"
echo "long run: score file afterwards: $(tr -d '\r' <"$work/data/ranking.pkm")"
if [ "$gamesn" -lt "$games" ]; then
  echo "long run: only $gamesn games were played" >&2
  exit 1
fi
# Allow a little slack for the allocator, no real growth.
if [ "$peakn" -gt $((peak1 + peak1 / 20)) ]; then
  echo "long run: memory grew from ${peak1} kB to ${peakn} kB" >&2
  exit 1
fi
