#!/usr/bin/env bash
# The game's start-up, step by step, next to the bare SDL floor's
# (bench/sdl_floor.cpp): both run by turns RUNS times (5 by default) on a
# virtual X display with SDL's dummy audio driver, timed from outside by a
# preloaded wrapper (bench/startup_timeline.c) from the moment each is
# started, and the medians of each step's start and end are printed, then
# the first present of the game as a multiple of the floor's. With its
# tunes, the game runs on until the title tune sounds, and the time to its
# first sound follows: from the start, and from the tune's play.
#
#   bench/startup_timeline.sh [--window] [--wm] [--nomusic] [--software-floor] [--font FILE]
#                             [RUNS] [BUILD_DIR] [OTHER_BUILD_DIR ...]
#
# The options are bench/window_bench.sh's: full-screen as by default, or in
# a window with --window; with --wm under a window manager (openbox); with
# --nomusic the game without tunes; with --software-floor the floor drawing
# with SDL's software renderer instead of its first choice; with --font the
# game playing its tunes with that font file. The game of any further build
# (an older one, say) takes its turn in the same runs as "game2", "game3"
# and so on. Needs the bench preset:
#   cmake --preset bench && cmake --build --preset bench
set -eu
# shellcheck source=bench/window_bench.sh
. "$(dirname "$0")/window_bench.sh"
runs=${1:-5}
build=$(realpath "${2:-$here/build/bench}")
shift $(($# < 2 ? $# : 2))
games=("$build")
for other in "$@"; do games+=("$(realpath "$other")"); done
on_virtual_display "$runs" "${games[@]}"
prepare_play

# game_name INDEX: game, game2, game3... for the builds in the order given
game_name() { if [ "$1" -eq 0 ]; then echo game; else echo "game$(($1 + 1))"; fi; }

# run NAME COMMAND...: starts COMMAND, waits for its first present (and for
# a game with tunes, its first tune sound) and a little more, then asks it
# to quit; the steps go to $work/NAME.steps.
run() {
  name=$1
  shift
  log="$work/$name.log"
  rm -f "$log"
  PAKUMO_T0_NS=$(date +%s%N) LD_PRELOAD="$build/bench/pakumo_startup_timeline.so" \
    PAKUMO_TIMELINE_LOG="$log" "$@" > "$work/$name.out" 2>&1 &
  pid=$!
  waited_for='^SDL_RenderPresent'
  [ "$name" = floor ] || [ -n "$nomusic" ] || waited_for='^tune_sound'
  for _ in $(seq 100); do
    grep -q "$waited_for" "$log" 2>/dev/null && break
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
  for g in "${!games[@]}"; do
    (cd "$work/play" && run "$(game_name "$g")" "${games[$g]}/pakumo" $window $nomusic \
      ${scaling:+--scaling "$scaling"} --replay "$here/tests/replays/clear.txt")
  done
  run floor "$build/bench/pakumo_sdl_floor" $window $software
  i=$((i + 1))
done

# The run whose first present is the median one, step by step.
median_run() {
  awk '$2 == "SDL_RenderPresent" { print $4, $1 }' "$work/$1.steps" | sort -n |
    awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'
}
# all_runs NAME STEP FIELD: the field (3: start, 4: end) of a step in every
# run, sorted
all_runs() { awk -v step="$2" -v f="$3" '$2 == step { print $f }' "$work/$1.steps" | sort -n; }
# median NAME STEP FIELD
median() { all_runs "$@" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "start-up in ms from the program's start, the run with the median first present of $runs" \
  "by turns; $(setting)"
for g in "${!games[@]}"; do echo "$(game_name "$g"): ${games[$g]}/pakumo"; done
game_names=()
for g in "${!games[@]}"; do game_names+=("$(game_name "$g")"); done
declare -A first=()
for name in "${game_names[@]}" floor; do
  read -r at number < <(median_run "$name")
  echo "$name: first present at $at ms (run $number; all runs:" \
    "$(awk '$2 == "SDL_RenderPresent" { print $4 }' "$work/$name.steps" | sort -n | tr '\n' ' '))"
  awk -v run="$number" '$1 == run { printf "  %-20s %7.1f -> %7.1f ms  (%s thread)\n", $2, $3, $4, $5 }' \
    "$work/$name.steps" | sort -n -k2
  first[$name]=$at
done
for name in "${game_names[@]}"; do
  awk -v name="$name" -v g="${first[$name]}" -v f="${first[floor]}" 'BEGIN {
    printf "first present: %s %.0f ms, floor %.0f ms: %.2fx the floor\n", name, g, f, g / f }'
done
[ -z "$nomusic" ] || exit 0
# waits NAME: from the title tune's play to its first sound, in every run, sorted
waits() { awk '$2 == "play_to_sound" { printf "%.1f\n", $4 - $3 }' "$work/$1.steps" | sort -n; }
middle() { awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for name in "${game_names[@]}"; do
  echo "$name: first tune sound at $(median "$name" tune_sound 4) ms (all runs:" \
    "$(all_runs "$name" tune_sound 4 | tr '\n' ' ')), $(waits "$name" | middle) ms after the" \
    "tune's play (all runs: $(waits "$name" | tr '\n' ' '))"
done
