#!/usr/bin/env bash
# Checks that the folders of src/ include each other in one direction only:
# every folder has a rank, and a file may include only files of its own
# folder or of a folder ranked below it. So no two folders include each
# other, and no layer reaches up. SDL, SDL_mixer and FluidSynth headers may
# appear only in the SDL frontend.
#
#   scripts/check_layers.sh [SOURCE_ROOT]
#
# A new folder needs a rank here (and a line in HACKING.md).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root/src"

rank() {
  case "$1" in
    engine/soundfont) echo 0 ;;
    engine) echo 1 ;;
    game/core) echo 2 ;;
    game/audio | game/assets) echo 3 ;;
    game/stage | game/screens) echo 4 ;;
    game) echo 5 ;;
    app) echo 6 ;;
    frontends/headless | frontends/sdl) echo 7 ;;
    .) echo 8 ;;
    *) echo "" ;;
  esac
}

faults=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  from=$(rank "$folder")
  if [ -z "$from" ]; then
    echo "src/$file: the folder $folder has no rank in scripts/check_layers.sh"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${line#*:}")
    system=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' <<<"${line#*:}")
    if [ -n "$system" ]; then
      case "$system" in
        SDL*|SDL2/*|fluidsynth*)
          if [ "$folder" != frontends/sdl ]; then
            echo "src/$file:$number: <$system> outside src/frontends/sdl"
            faults=$((faults + 1))
          fi ;;
      esac
      continue
    fi
    [ -n "$target" ] || continue
    to_folder=$(dirname "$target")
    [ "$to_folder" = "$folder" ] && continue
    to=$(rank "$to_folder")
    if [ -z "$to" ] || [ "$to" -ge "$from" ]; then
      echo "src/$file:$number: $folder (rank $from) may not include $target (${to_folder}, rank ${to:-none})"
      faults=$((faults + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) against the layers"
  exit 1
fi
echo "layers: every include points down"
