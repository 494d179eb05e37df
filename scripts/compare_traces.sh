#!/usr/bin/env bash
# Runs the same replays through two builds of the game, headless, and compares
# their traces byte for byte (and, with --frames, the frames of a few ticks).
# Use it before and after any change that touches the game's rules or their
# wiring: every trace must come out identical.
#
#   scripts/compare_traces.sh OLD_BINARY NEW_BINARY [REPLAY]...
#
# Without replays it takes tests/replays/*.txt. Each replay runs in a fresh
# folder three ways: with a score file of 0, with the frame-rate switch file
# present, and with no data folder at all (the error path).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/setup.sh
source "$here/scripts/setup.sh"
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
replays=()
for replay in "$@"; do replays+=("$(realpath "$replay")"); done
[ "${#replays[@]}" -gt 0 ] || replays=("$here"/tests/replays/*.txt)
frame_ticks=${PAKUMO_COMPARE_FRAME_TICKS:-1,2,60,130,400,1200,2400,3400,3500,3700,4000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# setup KIND DIR: the folder a run starts in.
setup() {
  mkdir -p "$2"
  case "$1" in
    score) pakumo_game_folder "$2" ;;
    fps) pakumo_game_folder "$2" 1234; : > "$2/data/fps.txt" ;;
    nodata) ;;
  esac
}

# run BINARY REPLAY KIND OUT: trace, frames and what the game printed.
run() {
  local dir="$4.run"
  setup "$3" "$dir"
  (cd "$dir" && "$1" --headless --replay "$2" --trace "$4.jsonl" \
      --frames "$4.frames" --frame-ticks "$frame_ticks" >"$4.out" 2>&1) || echo "exit $?" >>"$4.out"
  [ ! -e "$dir/data/ranking.pkm" ] || cp "$dir/data/ranking.pkm" "$4.score"
  # Messages name the folder the run started in; that differs between runs.
  sed -i "s|$dir|DIR|g" "$4.out"
}

status=0
for replay in "${replays[@]}"; do
  for kind in score fps nodata; do
    name="$(basename "$replay" .txt)-$kind"
    run "$old" "$replay" "$kind" "$work/old-$name"
    run "$new" "$replay" "$kind" "$work/new-$name"
    ticks=$(wc -l < "$work/old-$name.jsonl")
    same=yes
    for part in jsonl out score; do
      if [ -e "$work/old-$name.$part" ] || [ -e "$work/new-$name.$part" ]; then
        cmp -s "$work/old-$name.$part" "$work/new-$name.$part" || { same=no; echo "  $name: .$part differs"; }
      fi
    done
    diff -rq "$work/old-$name.frames" "$work/new-$name.frames" >/dev/null || { same=no; echo "  $name: frames differ"; }
    if [ "$same" = yes ]; then
      echo "same: $name ($ticks trace lines, $(find "$work/old-$name.frames" -type f | wc -l) frames)"
    else
      echo "DIFFERENT: $name"
      status=1
    fi
  done
done
exit $status
