#!/usr/bin/env bash
# The game's start-up, step by step, next to the bare SDL floor's
# (bench/sdl_floor.cpp): both run by turns RUNS times (5 by default) on a
# virtual X display with SDL's dummy audio driver, timed from outside by a
# preloaded wrapper (bench/startup_timeline.c) from the moment each is
# started, and the medians of each step's start and end are printed, then
# the first present of the game as a multiple of the floor's.
#
#   bench/startup_timeline.sh [--window] [--wm] [--nomusic] [--software-floor] [RUNS] [BUILD_DIR]
#
# The options are bench/window_bench.sh's: full-screen as by default, or in
# a window with --window; with --wm under a window manager (openbox); with
# --nomusic the game without tunes; with --software-floor the floor drawing
# with SDL's software renderer instead of its first choice. Needs the bench
# preset:
#   cmake --preset bench && cmake --build --preset bench
set -eu
# shellcheck source=bench/window_bench.sh
. "$(dirname "$0")/window_bench.sh"
runs=${1:-5}
build=$(realpath "${2:-$here/build/bench}")
on_virtual_display "$runs" "$build"
prepare_play

# run NAME COMMAND...: starts COMMAND, waits for its first present and a
# little more, then asks it to quit; the steps go to $work/NAME.steps.
run() {
  name=$1
  shift
  log="$work/$name.log"
  rm -f "$log"
  PAKUMO_T0_NS=$(date +%s%N) LD_PRELOAD="$build/bench/pakumo_startup_timeline.so" \
    PAKUMO_TIMELINE_LOG="$log" "$@" > "$work/$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    grep -q '^SDL_RenderPresent' "$log" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  # the last line of each step (the sounds' line grows), with the run's number
  awk -v run="$i" '{ step[$1] = $0 } END { for (s in step) print run, step[s] }' "$log" \
    >> "$work/$name.steps"
}

i=0
while [ "$i" -lt "$runs" ]; do
  (cd "$work/play" &&
    run game "$build/pakumo" $window $nomusic --replay "$here/tests/replays/clear.txt")
  run floor "$build/bench/pakumo_sdl_floor" $window $software
  i=$((i + 1))
done

# The run whose first present is the median one, step by step.
median_run() {
  awk '$2 == "SDL_RenderPresent" { print $4, $1 }' "$work/$1.steps" | sort -n |
    awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'
}
echo "start-up in ms from the program's start, the run with the median first present of $runs" \
  "by turns; $(setting)"
declare -A first=()
for name in game floor; do
  read -r at number < <(median_run "$name")
  echo "$name: first present at $at ms (run $number; all runs:" \
    "$(awk '$2 == "SDL_RenderPresent" { print $4 }' "$work/$name.steps" | sort -n | tr '\n' ' '))"
  awk -v run="$number" '$1 == run { printf "  %-20s %7.1f -> %7.1f ms  (%s thread)\n", $2, $3, $4, $5 }' \
    "$work/$name.steps" | sort -n -k2
  first[$name]=$at
done
awk -v g="${first[game]}" -v f="${first[floor]}" 'BEGIN {
  printf "first present: game %.0f ms, floor %.0f ms: %.2fx the floor\n", g, f, g / f }'
