# Shared by play.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds one preset. What each command installs,
# and how long it takes on a fresh Debian 12, is in docs/setup.md.

# What building and playing the game need, and nothing more.
PAKUMO_PLAY_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev libstb-dev
  timgm6mb-soundfont # a General MIDI font for the tunes
)

# What scripts/deb.sh adds to build the Debian package (debian/control's
# Build-Depends are the play list's).
PAKUMO_DEB_PACKAGES=(dpkg-dev debhelper)

# What the tests need besides. Package names follow Debian's default
# compiler (clang, not clang-14), so they stay right when it moves on.
PAKUMO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core                          # the asset generator, rerun by a test
  xvfb xauth xdotool                         # windows under a virtual X server
  x11-utils xfonts-base                      # SDL's error box there, and its title
  weston libdecor-0-plugin-1-cairo           # the Wayland window test
  appstream desktop-file-utils groff-base man-db # checks of the installed files
  clang-format                               # the format check
  clang libclang-rt-dev                      # the fuzz targets: libFuzzer, sanitizers
  lintian debootstrap                        # the Debian package's checks
)

# What the web page needs (scripts/web.sh): the compiler to WebAssembly, and
# the synthesiser and encoder that render the tunes at build time.
PAKUMO_WEB_PACKAGES=(
  cmake ninja-build libstb-dev python3
  emscripten                                 # Debian's, with its system libraries built in
  fluidsynth lame timgm6mb-soundfont         # the tunes, rendered as the window plays them
)

# What the page's tests add: a browser, and node with npm for the driver.
PAKUMO_WEB_TEST_PACKAGES=(
  chromium
)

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
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# pakumo_install_npm: npm, unless some node already brings its own.
pakumo_install_npm() {
  if ! command -v npm >/dev/null; then
    pakumo_install_packages nodejs npm
  fi
}

# pakumo_build PRESET: configures and builds that preset (CMakePresets.json).
pakumo_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}
