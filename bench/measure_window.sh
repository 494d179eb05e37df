#!/bin/sh
# Runs the game and the bare SDL floor (bench/sdl_floor.cpp) one after the
# other on a virtual X display with SDL's dummy audio driver, and prints for
# each: CPU time as a share of one core, frames presented per second, peak
# memory, and the time from start to the first presented frame. Presented
# frames are counted from outside by a preloaded SDL_RenderPresent wrapper.
#
#   bench/measure_window.sh [SECONDS] [BUILD_DIR]     (60 s each by default)
#
# The game runs full-screen as by default, in a fresh play folder (score file
# holding 0, the tunes copied from assets/music/), playing the clear replay so
# that most of the time is spent on the stage. Needs the bench preset:
#   cmake --preset bench && cmake --build --preset bench
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${2:-$here/build/bench}")

if [ -z "${PAKUMO_MEASURE_INNER:-}" ]; then
  export PAKUMO_MEASURE_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$seconds" "$build"
fi

export SDL_AUDIODRIVER=dummy
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/play/data"
printf '0\r\n' > "$work/play/data/ranking.pkm"
cp "$here"/assets/music/*.mid "$work/play/"

# measure NAME COMMAND...: runs COMMAND for $seconds, then asks it to quit.
measure() {
  name=$1
  shift
  log="$work/$name.presents"
  start=$(date +%s%N)
  LD_PRELOAD="$build/bench/pakumo_present_counter.so" PAKUMO_PRESENT_LOG="$log" "$@" \
    > "$work/$name.out" 2>&1 &
  pid=$!
  sleep "$seconds"
  end=$(date +%s%N)
  # utime and stime are fields 14 and 15, after the name in parentheses
  cpu=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  if [ ! -s "$log" ]; then
    echo "$name: no presents counted; its output:"
    cat "$work/$name.out"
    return
  fi
  awk -v name="$name" -v start="$start" -v end="$end" -v cpu="$cpu" -v tick="$tick" -v hwm="$hwm" '
    { presents = $2; first = $4; last = $6 }
    END {
      wall = (end - start) / 1e9
      fps = presents > 1 ? (presents - 1) / ((last - first) / 1e9) : 0
      printf "%-6s cpu %5.2f%% of one core   %5.2f frames/s   peak memory %6.1f MB   first frame %4.0f ms\n",
             name, 100 * cpu / tick / wall, fps, hwm / 1024, (first - start) / 1e6
    }' "$log"
  sed -n '/renderer/p' "$work/$name.out"
}

echo "each program runs ${seconds} s on Xvfb 1024x768x24, SDL_AUDIODRIVER=dummy"
(cd "$work/play" && measure game "$build/pakumo" --replay "$here/tests/replays/clear.txt")
measure floor "$build/bench/pakumo_sdl_floor"
