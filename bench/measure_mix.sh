#!/usr/bin/env bash
# Plays the whole cleared game (tests/replays/clear.txt) in the real window on
# a virtual X display, captures what the mixer sends to the sound device
# (SDL's disk audio driver), and prints the mix's figures:
#   - the peak, in dBFS, of each channel;
#   - how many samples are at full scale, of each channel (and in which part
#     of the game);
#   - the loudest second (RMS over any one-second window, in dBFS: a
#     full-scale square wave is 0 dBFS);
#   - the median one-second RMS over the stage, from the game tune's start to
#     the end of play, which says how loud the music is under the effects;
# then the limiter's CPU time per second of audio, run over the capture.
#
#   bench/measure_mix.sh [--tunes DIR] [--keep DIR] [BUILD_DIR]
#
# BUILD_DIR (build/bench by default) holds the game and bench/pakumo_mix_stats:
#   cmake --preset bench && cmake --build --preset bench
# The tunes come from assets/music unless --tunes names another folder. With
# --keep the capture, the trace, the game's output and, when sox is
# installed, a spectrogram (mix.png) are kept in DIR.
#
# Finding the stage in the capture: a headless run of the same replay gives
# the trace, and from it the ticks where the game tune opens (with the start
# jingle), where the first explosion sounds and where the stage ends (the game
# tune stops). Ticks are 50 ms. The disk driver writes in real time with the
# game, but not exactly: it writes a block of 1024 frames (46.4 ms) and then
# sleeps 46 ms, so a second of game is a little more than a second of capture.
# So the capture is aligned on two sounds rather than on its start: the start
# jingle is the first sound after seconds of silence (the iris), and the first
# explosion is the first sudden, lasting jump in level near where the game's
# clock puts it. The two give the offset and the pace, and so the stage's end.
# The whole run takes as long as the game: about 3 minutes 40 seconds.
set -eu
tunes=
keep=
while [ $# -gt 0 ]; do
  case "$1" in
    --tunes) tunes=$2; shift ;;
    --keep) keep=$2; shift ;;
    *) break ;;
  esac
  shift
done
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/setup.sh
. "$here/scripts/setup.sh"
build=$(realpath "${1:-$here/build/bench}")
tunes=$(realpath "${tunes:-$here/assets/music}")
replay=$here/tests/replays/clear.txt
stats=$build/bench/pakumo_mix_stats
for program in "$build/pakumo" "$stats"; do
  if [ ! -x "$program" ]; then
    echo "measure_mix: $program is missing (cmake --preset bench && cmake --build --preset bench)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run in a play folder of its own, whose score file holds 0: the headless
# run saves the game's high score, and the window's game must beat it too.
for run in headless play; do
  pakumo_game_folder "$work/$run"
done
cp "$tunes"/*.mid "$work/play/"

# The ticks, from the trace of a headless run.
(cd "$work/headless" && "$build/pakumo" --headless --replay "$replay" --trace "$work/trace.jsonl") \
  > "$work/headless.out" 2>&1
ticks=$(awk '
  { match($0, /^\{"tick":[0-9]+/); tick = substr($0, 9, RLENGTH - 8) }
  !tune && /"music":\[\["open","pakumo_game.mid"\]/ { tune = tick; next }
  tune && !bang && /"sound":\[[0-9,]*6/ { bang = tick }
  tune && !end && /"music":\[.*\["stop"\]/ { end = tick }
  END { print tune, bang, end }' "$work/trace.jsonl")
read -r -a marks <<<"$ticks"
set -- "${marks[@]}"
if [ $# -ne 3 ]; then
  echo "measure_mix: the trace has no game tune, explosion and stage end" >&2
  exit 1
fi
echo "the game tune opens at tick $1, the first explosion at tick $2, the stage ends at tick $3"

# The game in the window, its sound written to a file as it plays.
(cd "$work/play" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.raw" \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/pakumo" --window --replay "$replay") \
  > "$work/window.out" 2>&1 || { cat "$work/window.out" >&2; exit 1; }
grep -v '^CRITICAL: ' "$work/window.out" >&2 || true

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work/capture.raw" "$work/trace.jsonl" "$work/window.out" "$keep/"
fi
status=0
"$stats" "$work/capture.raw" "$1" "$2" "$3" > "$work/figures" || status=1
cat "$work/figures"
"$stats" --limiter-cost "$work/capture.raw" || status=1

if [ -n "$keep" ]; then
  if command -v sox >/dev/null; then
    if grep -q 'float' "$work/figures"; then
      encoding=(-e floating-point -b 32)
    else
      encoding=(-e signed-integer -b 16)
    fi
    sox -t raw -r 22050 "${encoding[@]}" -c 2 "$work/capture.raw" -n remix 1,2 \
      spectrogram -x 2000 -y 257 -t "pakumo: the cleared game's mix" -o "$keep/mix.png"
  fi
  echo "kept in $keep"
fi
exit $status
