# shellcheck shell=bash
# Sourced by bench/measure_window.sh and bench/startup_timeline.sh, with the
# script's own arguments: takes the options both understand off the front of
# "$@", and sets up where both run the game and the SDL floor.
#
#   --window          both in a window (full-screen by default, as the game)
#   --wm              a window manager (openbox) on the display first
#   --nomusic         the game plays no tunes (the floor plays nothing anyway)
#   --software-floor  the floor draws with SDL's software renderer, not with
#                     SDL's first choice (OpenGL)
#   --font FILE       the game plays its tunes with the General MIDI font FILE
#                     (SDL_SOUNDFONTS), not with the system's default one
#   --scaling MODE    the game scales its picture so (fill or whole), not as
#                     by default
window=
wm=
nomusic=
software=
font=
scaling=
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=--window ;;
    --wm) wm=--wm ;;
    --nomusic) nomusic=--nomusic ;;
    --software-floor) software=--software ;;
    --font)
      if [ $# -lt 2 ] || [ ! -f "$2" ]; then
        echo "$(basename "$0" .sh): --font needs a font file" >&2
        exit 2
      fi
      font=$(realpath "$2")
      shift
      ;;
    --scaling)
      case "${2:-}" in
        fill | whole) scaling=$2 ;;
        *)
          echo "$(basename "$0" .sh): --scaling needs fill or whole" >&2
          exit 2
          ;;
      esac
      shift
      ;;
    --*)
      echo "$(basename "$0" .sh): unknown option $1" >&2
      exit 2
      ;;
    *) break ;;
  esac
  shift
done
if [ -n "$wm" ] && ! command -v openbox >/dev/null; then
  echo "$(basename "$0" .sh): --wm needs openbox (apt-get install openbox)" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/setup.sh
. "$here/scripts/setup.sh"

# on_virtual_display ARG...: runs the script again on a virtual X display,
# with the options above and ARG...; returns when already there.
on_virtual_display() {
  [ -z "${PAKUMO_MEASURE_INNER:-}" ] || return 0
  export PAKUMO_MEASURE_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" $window $wm $nomusic \
    ${software:+--software-floor} ${font:+--font "$font"} \
    ${scaling:+--scaling "$scaling"} "$@"
}

# prepare_play: SDL's dummy audio driver, the font when one is named, the
# window manager when asked for (ready once it has claimed the screen, or
# after 5 s without xprop), and a work folder $work, removed at exit, holding
# a fresh play folder: a score file of 0 and the tunes from assets/music/.
prepare_play() {
  export SDL_AUDIODRIVER=dummy
  [ -z "$font" ] || export SDL_SOUNDFONTS="$font"
  if [ -n "$wm" ]; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"; [ -z "${wm_pid:-}" ] || kill "$wm_pid" 2>/dev/null' EXIT
  pakumo_game_folder "$work/play"
  cp "$here"/assets/music/*.mid "$work/play/"
}

# setting: the setting in words, for the first line of a report
setting() {
  echo "Xvfb 1024x768x24, SDL_AUDIODRIVER=dummy, ${window:-full-screen}${wm:+, under openbox}${nomusic:+, game without tunes}${font:+, tunes from $(basename "$font")}${software:+, floor in software}${scaling:+, game scaling $scaling}"
}
