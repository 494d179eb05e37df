#!/usr/bin/env bash
# Runs the game and the bare SDL floor (bench/sdl_floor.cpp) one after the
# other on a virtual X display with SDL's dummy audio driver, and prints for
# each: CPU time as a share of one core, frames presented per second, peak
# memory, and the time from start to the first presented frame. Presented
# frames are counted from outside by a preloaded SDL_RenderPresent wrapper.
#
#   bench/measure_window.sh [--window] [--wm] [--nomusic] [--software-floor] [--font FILE]
#                           [--scaling fill|whole] [SECONDS] [ROUNDS] [BUILD_DIR] [OTHER_BUILD_DIR ...]
#
# Each program runs SECONDS (60 by default) in each of ROUNDS rounds (1 by
# default), taking turns; with more than one round the medians and the
# game's CPU share as a multiple of the floor's follow. The CPU share of
# a program this light moves by a tenth from one run to the next on a shared
# machine, so a few rounds say more than one.
#
# Both run full-screen as by default, or in a window with --window. With --wm
# a window manager (openbox) runs on the display first, as on a desktop:
# without one, SDL waits 100 ms for an answer to its full-screen request that
# never comes, and both programs show their first frame that much later. With
# --nomusic the game plays no tunes (the floor plays nothing anyway). The
# floor draws with SDL's first choice of renderer, as any SDL program does;
# with --software-floor it draws with SDL's software renderer, as the game
# does where there is no graphics device. With --font the game plays its
# tunes with that font file. The game's sound thread (mixing the effects and
# synthesising the tune) is reported on its own, and so are the tunes'
# blocks, timed by the preloaded bench/startup_timeline.c: the longest any
# block took to render, and the longest from a tune's play to its first
# sound. The game of any further build (an older one, say) takes its turn in
# the same rounds as "game2", "game3" and so on. The game runs in a fresh
# play folder (score file holding 0, the tunes copied from assets/music/),
# playing the clear replay so that most of the time is spent on the stage. Needs the bench preset:
#   cmake --preset bench && cmake --build --preset bench
set -eu
# shellcheck source=bench/window_bench.sh
. "$(dirname "$0")/window_bench.sh"
seconds=${1:-60}
rounds=${2:-1}
build=$(realpath "${3:-$here/build/bench}")
shift $(($# < 3 ? $# : 3))
games=("$build")
for other in "$@"; do games+=("$(realpath "$other")"); done
on_virtual_display "$seconds" "$rounds" "${games[@]}"
prepare_play
tick=$(getconf CLK_TCK)

# measure NAME COMMAND...: runs COMMAND for $seconds, then asks it to quit.
measure() {
  name=$1
  shift
  log="$work/$name.presents"
  timeline="$work/$name.timeline"
  rm -f "$timeline"
  start=$(date +%s%N)
  LD_PRELOAD="$build/bench/pakumo_present_counter.so $build/bench/pakumo_startup_timeline.so" \
    PAKUMO_PRESENT_LOG="$log" PAKUMO_TIMELINE_LOG="$timeline" "$@" > "$work/$name.out" 2>&1 &
  pid=$!
  sleep "$seconds"
  end=$(date +%s%N)
  # utime and stime are fields 14 and 15, after the name in parentheses
  cpu=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')
  # the sound thread's own time, in nanoseconds
  sound=0
  for task in /proc/"$pid"/task/*; do
    case "$(cat "$task/comm" 2>/dev/null)" in
      SDLAudio*) sound=$((sound + $(cut -d' ' -f1 "$task/schedstat"))) ;;
    esac
  done
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  if [ ! -s "$log" ]; then
    echo "$name: no presents counted; its output:"
    cat "$work/$name.out"
    return
  fi
  # the tunes' blocks: the last line of each figure holds its largest value
  tunes=$(awk '$1 == "longest_block" { block = $3 - $2 } $1 == "play_to_sound" { wait = $3 - $2 }
    END { if (block != "") printf "   longest block %5.1f ms   play to sound %5.1f ms", block, wait + 0 }' \
    "$timeline" 2>/dev/null || true)
  awk -v name="$name" -v start="$start" -v end="$end" -v cpu="$cpu" -v tick="$tick" -v hwm="$hwm" \
    -v sound="$sound" -v tunes="$tunes" '
    { presents = $2; first = $4; last = $6 }
    END {
      wall = (end - start) / 1e9
      fps = presents > 1 ? (presents - 1) / ((last - first) / 1e9) : 0
      printf "%-6s cpu %5.2f%% of one core   %5.2f frames/s   peak memory %6.1f MB   first frame %4.0f ms   sound thread %5.2f%%%s\n",
             name, 100 * cpu / tick / wall, fps, hwm / 1024, (first - start) / 1e6, 100 * sound / 1e9 / wall, tunes
    }' "$log" | tee -a "$work/figures"
  rm -f "$log"
}

# game_name INDEX: game, game2, game3... for the builds in the order given
game_name() { if [ "$1" -eq 0 ]; then echo game; else echo "game$(($1 + 1))"; fi; }

echo "each program runs ${seconds} s in each of ${rounds} round(s) on $(setting)"
for g in "${!games[@]}"; do echo "$(game_name "$g"): ${games[$g]}/pakumo"; done
round=1
while [ "$round" -le "$rounds" ]; do
  [ "$rounds" -gt 1 ] && echo "round $round"
  for g in "${!games[@]}"; do
    (cd "$work/play" && measure "$(game_name "$g")" "${games[$g]}/pakumo" $window $nomusic \
      ${scaling:+--scaling "$scaling"} --replay "$here/tests/replays/clear.txt")
  done
  measure floor "$build/bench/pakumo_sdl_floor" $window $software
  round=$((round + 1))
done
sed -n '/renderer/p' "$work/floor.out"

[ "$rounds" -gt 1 ] || exit 0
# median NAME FIELD: the median of one figure of one program over the rounds
median() {
  awk -v name="$1" -v field="$2" '$1 == name { print $field }' "$work/figures" | sort -n |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "medians over $rounds rounds"
game_names=()
for g in "${!games[@]}"; do game_names+=("$(game_name "$g")"); done
for name in "${game_names[@]}" floor; do
  tunes=
  [ "$name" = floor ] || [ -n "$nomusic" ] ||
    tunes=$(printf "   longest block %5.1f ms   play to sound %5.1f ms" "$(median "$name" 22)" \
      "$(median "$name" 27)")
  printf "%-6s cpu %5.2f%% of one core   %5.2f frames/s   peak memory %6.1f MB   first frame %4.0f ms   sound thread %5.2f%%%s\n" \
    "$name" "$(median "$name" 3 | tr -d %)" "$(median "$name" 7)" "$(median "$name" 11)" \
    "$(median "$name" 15)" "$(median "$name" 19 | tr -d %)" "$tunes"
done
for name in "${game_names[@]}"; do
  awk -v name="$name" '$1 == name { g[++n] = $3 + 0 } $1 == "floor" { f[++m] = $3 + 0 }
    END {
      for (i = 1; i <= n; ++i) r[i] = g[i] / f[i]
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
      line = ""
      for (i = 1; i <= n; ++i) line = line sprintf(" %.2f", r[i])
      printf "%s cpu / floor cpu by round:%s   median %.2f\n", name, line,
             n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
    }' "$work/figures"
done
