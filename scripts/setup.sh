# shellcheck shell=bash disable=SC2034 # the lists are used where this is sourced
# What the scripts share, sourced by each (from any folder): the package
# lists and their install, the builds, the browser tests' driver and a fresh
# game folder. What ./play.sh and ./test.sh install, and how long it takes on
# a fresh Debian 12, is in docs/setup.md.

# The repository this file belongs to, wherever the script runs from.
PAKUMO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and playing the game need, and nothing more.
PAKUMO_PLAY_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev libstb-dev
  timgm6mb-soundfont # a General MIDI font for the tunes
)

# What the libretro core adds (cmake/LibretroCore.cmake): the synthesiser and
# the encoder that render its tunes at build time, and the font they are
# rendered with. The release and libretro presets and the Debian package
# build it.
PAKUMO_CORE_PACKAGES=(fluidsynth vorbis-tools timgm6mb-soundfont)

# What scripts/deb.sh adds to build the Debian package (debian/control's
# Build-Depends are the play list's and the core's).
PAKUMO_DEB_PACKAGES=(dpkg-dev debhelper)

# What the tests need besides. Package names follow Debian's default
# compiler (clang, not clang-14), so they stay right when it moves on.
PAKUMO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libpng-dev               # the asset generator, rerun by a test
  xvfb xauth xdotool                         # windows under a virtual X server
  x11-utils xfonts-base                      # SDL's error box there, and its title
  weston libdecor-0-plugin-1-cairo           # the Wayland window test
  appstream desktop-file-utils groff-base man-db # checks of the installed files
  clang-format                               # the format check
  clang libclang-rt-dev                      # the fuzz targets: libFuzzer, sanitizers
  lintian debootstrap                        # the Debian package's checks
  retroarch                                  # runs the libretro core (under xvfb)
)

# What the web page needs (scripts/web.sh): the compiler to WebAssembly, and
# the synthesiser and encoder that render the tunes at build time.
PAKUMO_WEB_PACKAGES=(
  cmake ninja-build libstb-dev python3
  emscripten                                 # Debian's, with its system libraries built in
  fluidsynth lame timgm6mb-soundfont         # the tunes, rendered as the window plays them
  brotli gzip                                # the compressed copies of the site's files
)

# What the page's tests add: a browser, and node with npm for the driver.
PAKUMO_WEB_TEST_PACKAGES=(
  chromium                                   # Blink
  firefox-esr                                # Gecko
  webkit2gtk-driver                          # WebKit: WebKitWebDriver and MiniBrowser
  xvfb xauth                                 # MiniBrowser's display
  pulseaudio                                 # a null sound device for the browsers
)

# pakumo_as_root COMMAND...: runs the command as root: itself when root
# already, through sudo otherwise.
pakumo_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# pakumo_install_packages PACKAGE...: installs those not installed yet.
pakumo_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  pakumo_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  pakumo_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# pakumo_install_npm: npm, unless some node already brings its own.
pakumo_install_npm() {
  if ! command -v npm >/dev/null; then
    pakumo_install_packages nodejs npm
  fi
}

# pakumo_install_web_driver: puppeteer-core, which drives the browser in the
# page's tests and budgets, as tests/web/package-lock.json locks it (it
# never downloads a browser). Installed again when the lock file is newer
# than what npm wrote down of its last install there.
pakumo_install_web_driver() {
  local dir=$PAKUMO_ROOT/tests/web
  if [ -d "$dir/node_modules/puppeteer-core" ] &&
    ! [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    return 0
  fi
  pakumo_install_npm
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

# pakumo_build PRESET [TARGET...]: configures that preset (CMakePresets.json)
# and builds it: the preset's own targets, or those named.
pakumo_build() {
  local preset=$1
  shift
  local targets=()
  [ "$#" -eq 0 ] || targets=(--target "$@")
  (cd "$PAKUMO_ROOT" &&
    cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" "${targets[@]}")
}

# pakumo_game_folder DIR [SCORE]: DIR as the game finds a fresh folder of its
# own: a data folder whose score file holds SCORE (0 unless given), written
# as the game writes it.
pakumo_game_folder() {
  mkdir -p "$1/data"
  printf '%s\r\n' "${2:-0}" >"$1/data/ranking.pkm"
}
