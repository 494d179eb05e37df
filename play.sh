#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone (the play
# preset: no tests, no tools) and starts it with ./play as its folder. Options
# are passed on to the game (try ./play.sh --help); file names in them are
# taken in the folder this was run from.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
repo=$PWD
source scripts/setup.sh
pakumo_install_packages "${PAKUMO_PLAY_PACKAGES[@]}"
pakumo_build play

# The player's best score stays from one run to the next.
[ -e play/data/ranking.pkm ] || pakumo_game_folder play
cp -f assets/music/pakumo_title.mid assets/music/pakumo_game.mid play/
cd "$caller"
exec "$repo/build/play/pakumo" --data-dir "$repo/play" "$@"
