#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/targets.txt (clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each one for a while on its seed
# corpus, with the longest input the list gives it.
#
#   scripts/fuzz_smoke.sh [SECONDS]     (default 30 seconds per target)
#
# New inputs go to a scratch corpus under build/fuzz/corpus, so the seeds in
# fuzz/corpus stay as they are. A finding stops the script with a non-zero
# status and leaves the input in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

seconds="${1:-30}"
pakumo_build fuzz

build=build/fuzz
mkdir -p "$build/findings"
# The list: a name and perhaps a longest input on each line, then a comment.
targets=()
declare -A max_lens=()
while read -r target max_len _; do
  targets+=("$target")
  max_lens[$target]=$max_len
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' fuzz/targets.txt)
# Each target runs on one core, so as many run at once as there are cores;
# each still gets its full time.
cores=$(nproc 2>/dev/null || echo 1)

# fuzz_one TARGET: runs it; its exit status goes to build/fuzz/TARGET.status.
fuzz_one() {
  local target=$1 status=0
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  local max_len=()
  [ -z "${max_lens[$target]}" ] || max_len=(-max_len="${max_lens[$target]}")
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
