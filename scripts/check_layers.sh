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
    frontends/headless | frontends/sdl | frontends/web | frontends/libretro) echo 7 ;;
    .) echo 8 ;;
    *) echo "" ;;
  esac
}

# Every include line of src/ as FILE:LINE:TEXT, judged in one pass.
find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include' |
  awk -F: -v ranks="$(for f in engine/soundfont engine game/core game/audio game/assets \
                        game/stage game/screens game app frontends/headless frontends/sdl \
                        frontends/web frontends/libretro .; do
                        printf '%s=%s ' "$f" "$(rank "$f")"; done)" '
    function folder(path) { return path ~ /\// ? gensub_dir(path) : "." }
    function gensub_dir(path,   i) { i = match(path, /\/[^\/]*$/); return substr(path, 1, i - 1) }
    BEGIN {
      n = split(ranks, pairs, " ")
      for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] }
    }
    {
      file = $1; line = $2; text = $0; sub(/^[^:]*:[^:]*:/, "", text)
      from_folder = folder(file)
      if (!(from_folder in rank)) {
        printf "src/%s: the folder %s has no rank in scripts/check_layers.sh\n", file, from_folder
        faults++; next
      }
      if (match(text, /<[^>]*>/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header ~ /^(SDL|fluidsynth)/ && from_folder != "frontends/sdl") {
          printf "src/%s:%s: <%s> outside src/frontends/sdl\n", file, line, header; faults++
        }
        next
      }
      if (!match(text, /"[^"]*"/)) next
      target = substr(text, RSTART + 1, RLENGTH - 2)
      to_folder = folder(target)
      if (to_folder == from_folder) next
      if (!(to_folder in rank) || rank[to_folder] + 0 >= rank[from_folder] + 0) {
        printf "src/%s:%s: %s (rank %s) may not include %s (rank %s)\n", file, line,
               from_folder, rank[from_folder], target, (to_folder in rank) ? rank[to_folder] : "none"
        faults++
      }
    }
    END {
      if (faults) { printf "%d include(s) against the layers\n", faults; exit 1 }
      print "layers: every include points down"
    }'
