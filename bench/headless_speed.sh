#!/bin/bash
# Replays a whole game (title, stage clear, results, ending, title) headless,
# without trace or frames, start-up included, and reports its time as a
# multiple of the tick floor (bench/tick_floor.c: a fill and a backdrop-sized
# copy per tick, for as many ticks as the replay has). The game and the floor
# run by turns, RUNS times each, and the medians are compared, so a busy
# machine slows both alike. Any further binaries (an older build, say) take
# their turns in the same rounds and get a line of their own.
#
#   bench/headless_speed.sh [PAKUMO_BINARY] [REPLAY] [RUNS] [OTHER_BINARY ...]
#
# The floor is build/bench/bench/pakumo_tick_floor, or PAKUMO_TICK_FLOOR.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/setup.sh
source "$here/scripts/setup.sh"
games=("$(realpath "${1:-$here/build/bench/pakumo}")")
replay=$(realpath "${2:-$here/tests/replays/clear.txt}")
runs=${3:-5}
shift $(($# < 3 ? $# : 3))
for other in "$@"; do games+=("$(realpath "$other")"); done
floor=$(realpath "${PAKUMO_TICK_FLOOR:-$here/build/bench/bench/pakumo_tick_floor}")
[ -x "$floor" ] || { echo "no tick floor at $floor (cmake --preset bench && cmake --build --preset bench)" >&2; exit 2; }

ticks=$(awk '/^[0-9]/ { n += $1 } END { print n }' "$replay")
play=$(mktemp -d)
trap 'rm -rf "$play"' EXIT
cd "$play"

# One timed run: appends "wall cpu" in seconds to the file $1.
TIMEFORMAT='%3R %3U %3S'
timed() {
  local out=$1
  shift
  { time "$@" > /dev/null; } 2> "$play/time"
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$play/time" >> "$out"
}

for ((i = 0; i < runs; ++i)); do
  timed "$play/floor.times" "$floor" "$ticks"
  for g in "${!games[@]}"; do
    pakumo_game_folder "$play"
    timed "$play/game$g.times" "${games[$g]}" --headless --replay "$replay"
  done
done

# The median of column $2 of file $1.
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

floor_wall=$(median "$play/floor.times" 1)
floor_cpu=$(median "$play/floor.times" 2)
printf 'replay %s: %d ticks; medians of %d runs taken by turns\n' "$(basename "$replay")" "$ticks" "$runs"
printf 'tick floor: %.3f s wall, %.3f s CPU\n' "$floor_wall" "$floor_cpu"
for g in "${!games[@]}"; do
  wall=$(median "$play/game$g.times" 1)
  cpu=$(median "$play/game$g.times" 2)
  awk -v name="${games[$g]}" -v w="$wall" -v c="$cpu" -v fw="$floor_wall" -v fc="$floor_cpu" \
    -v ticks="$ticks" 'BEGIN {
    printf "%s: %.3f s wall, %.3f s CPU = %.2fx the floor (wall %.2fx); %.0fx real time\n",
      name, w, c, c / fc, w / fw, ticks / 20 / w
  }'
done
