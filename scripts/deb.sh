#!/usr/bin/env bash
# Builds the Debian package from this checkout: installs what building it
# needs (as ./play.sh does), copies the checkout's files (those git tracks or
# would track, as they are now) into OUT/pakumo-VERSION and runs
# dpkg-buildpackage there. The binary packages (the game, pakumo, and its
# libretro core, libretro-pakumo), their debug symbols, the source package
# and the .changes land in OUT (build/deb unless given):
#
#   scripts/deb.sh && sudo apt install ./build/deb/pakumo_*.deb
#   sudo apt install ./build/deb/libretro-pakumo_*.deb   # the core, for RetroArch
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
pakumo_install_packages "${PAKUMO_PLAY_PACKAGES[@]}" "${PAKUMO_CORE_PACKAGES[@]}" \
  "${PAKUMO_DEB_PACKAGES[@]}"
if ! dpkg-checkbuilddeps 2>/dev/null; then
  # debian/control asks for something the lists above lack.
  pakumo_as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./
fi

out=${1:-build/deb}
version=$(dpkg-parsechangelog -SVersion)
tree=$out/pakumo-$version
rm -rf -- "$tree"
rm -f -- "$out"/pakumo_"$version"* "$out"/pakumo-dbgsym_"$version"_* \
  "$out"/libretro-pakumo_"$version"_* "$out"/libretro-pakumo-dbgsym_"$version"_*
mkdir -p -- "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$file" ] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude=./build --exclude=./play --exclude=./out -cf - . | tar -xf - -C "$tree"
fi
# The modes git knows and the time of the newest changelog entry (the source
# package records both), whatever the umask and the checkout's file times.
chmod -R u+rwX,go+rX,go-w -- "$tree"
find "$tree" -exec touch -h -d "@$(dpkg-parsechangelog -STimestamp)" -- {} +

# The compiler itself builds every object (no cache in between), with at most
# as many jobs as there are cores.
(cd "$tree" &&
  env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER \
    dpkg-buildpackage -us -uc -Jauto)

echo "Built: $(ls "$out"/pakumo_"$version"_*.deb "$out"/libretro-pakumo_"$version"_*.deb)"
