#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each one for a while on its seed corpus.
#
#   scripts/fuzz_smoke.sh [SECONDS]     (default 30 seconds per target)
#
# New inputs go to a scratch corpus under build/fuzz/corpus, so the seeds in
# fuzz/corpus stay as they are. A finding stops the script with a non-zero
# status and leaves the input in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/findings"
targets=(score_file_fuzz settings_fuzz replay_file_fuzz midi_file_fuzz sound_font_fuzz)
# Each target runs on one core, so as many run at once as there are cores;
# each still gets its full time.
cores=$(nproc 2>/dev/null || echo 1)

# fuzz_one TARGET: runs it; its exit status goes to build/fuzz/TARGET.status.
fuzz_one() {
  local target=$1 status=0
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # Inputs a little past the size limits of the files the readers take.
  local max_len=()
  case "$target" in
    score_file_fuzz) max_len=(-max_len=4200) ;;   # 4 KiB
    settings_fuzz) max_len=(-max_len=66000) ;;    # 64 KiB
  esac
  "$build/fuzz/$target" "${max_len[@]}" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" "fuzz/corpus/$target" \
    >"$build/$target.log" 2>&1 || status=$?
  echo "$status" >"$build/$target.status"
}

echo "fuzz: ${targets[*]}, ${seconds}s each, $cores at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n || true; done
  fuzz_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  log="$build/$target.log"
  if [ "$(cat "$build/$target.status" 2>/dev/null)" != 0 ]; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault; the input is in $build/findings" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $target ran ${runs:-?} inputs, no finding"
done
exit "$failed"
