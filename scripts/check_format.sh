#!/usr/bin/env bash
# Checks that every C and C++ file the project tracks is formatted as
# .clang-format says; prints the files that are not. To format them:
#   scripts/check_format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'bench/*.c' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp')
else  # a copy without its history
  mapfile -t files < <(find src tests bench tools fuzz -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
fi
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "run scripts/check_format.sh --fix"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
