#!/usr/bin/env bash
# Checks the Debian packages, the game (pakumo) and its libretro core
# (libretro-pakumo) (./test.sh runs this):
#   1. they build (scripts/deb.sh), twice, in two folders under a different
#      time zone, locale and umask, and both builds are byte-identical;
#   2. no build path is left in what it installs, debug symbols included;
#   3. lintian finds no error and no warning in the .changes (source, binary
#      and debug symbols), and every lintian override says why;
#   4. their files together are those `cmake --install` puts in place with
#      the same layout, apart from what debhelper adds or compresses; the
#      core and its info file are where Debian's cores and RetroArch's info
#      files are;
#   5. in a fresh minimal Debian (debootstrap, as root): `apt-get install
#      ./pakumo_*.deb ./libretro-pakumo_*.deb` pulls what they need; the
#      core finds every library it links; an ordinary user runs
#      `pakumo --version` and the shipped example replay headless, with the
#      same trace as on the build machine, and the package's own test
#      (debian/tests/installed-game); `apt-get remove` takes every file
#      of both packages away and leaves the player's folder alone; after
#      `apt-get purge` and `apt-get autoremove --purge` the system holds
#      exactly the files it held before. (debian/tests/installed-core,
#      which runs the core in RetroArch, is left to autopkgtest: RetroArch
#      would pull in most of a desktop.)
# Work goes to build/deb-check. Each step prints the seconds it took.
# PAKUMO_DEBIAN_MIRROR names the mirror debootstrap and apt use.
set -euo pipefail
cd "$(dirname "$0")/../.."
checkout=$(pwd)
work=$checkout/build/deb-check
root=$work/root
mirror=${PAKUMO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
started=$SECONDS
step_started=$SECONDS

fail() {
  echo "check_deb: FAIL: $*" >&2
  exit 1
}
step() {
  echo "check_deb: $1 ($((SECONDS - step_started)) s)"
  step_started=$SECONDS
}

# Removes the throw-away root, refusing when anything is mounted inside it.
remove_root() {
  if grep -qF " $root/" /proc/mounts || grep -qF " $root " /proc/mounts; then
    fail "something is still mounted under $root; not removing it"
  fi
  rm -rf -- "$root"
}

mkdir -p -- "$work"
remove_root
rm -rf -- "$work/one" "$work/two" "$work/unpacked" "$work/installed" "$work/host-run"

# The fresh system is made while the packages build (it mostly waits for the
# network, the builds for the processor).
chroot_check=yes
if [ "$(id -u)" -ne 0 ]; then
  chroot_check="skipped: the install check in a fresh system needs root"
elif ! command -v debootstrap >/dev/null; then
  chroot_check="skipped: debootstrap is not installed"
fi
if [ "$chroot_check" = yes ]; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  debootstrap --variant=minbase "$codename" "$root" "$mirror" > "$work/debootstrap.log" 2>&1 &
  debootstrap_pid=$!
  # A failed build stops the script: debootstrap stops with it.
  trap 'kill "$debootstrap_pid" 2>/dev/null || true' EXIT
fi

# ---- 1. two builds, byte-identical -------------------------------------------
scripts/deb.sh "$work/one" > "$work/one.log" 2>&1 || {
  tail -40 "$work/one.log"
  fail "the package does not build (log: $work/one.log)"
}
step "built the package"
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 scripts/deb.sh "$work/two") > "$work/two.log" 2>&1 || {
  tail -40 "$work/two.log"
  fail "the second build failed (log: $work/two.log)"
}
step "built it again in another folder, time zone, locale and umask"

version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
deb=pakumo_${version}_$arch.deb
core_deb=libretro-pakumo_${version}_$arch.deb
for file in "$deb" "pakumo-dbgsym_${version}_$arch.deb" "$core_deb" \
  "libretro-pakumo-dbgsym_${version}_$arch.deb" "pakumo_$version.dsc" "pakumo_$version.tar.xz"; do
  [ -f "$work/one/$file" ] || fail "the build made no $file"
  if ! cmp -s "$work/one/$file" "$work/two/$file"; then
    if command -v diffoscope >/dev/null; then
      diffoscope "$work/one/$file" "$work/two/$file" | head -100 || true
    else
      diff <(dpkg-deb -c "$work/one/$file" 2>/dev/null) <(dpkg-deb -c "$work/two/$file" 2>/dev/null) | head -40 || true
    fi
    fail "$file differs between two builds of the same source"
  fi
done
echo "check_deb: both builds gave the same $deb, $core_deb, debug symbols and source package"

# ---- 2. no build path --------------------------------------------------------
mkdir -p "$work/unpacked"
dpkg-deb -x "$work/one/$deb" "$work/unpacked"
dpkg-deb -x "$work/one/pakumo-dbgsym_${version}_$arch.deb" "$work/unpacked"
dpkg-deb -x "$work/one/$core_deb" "$work/unpacked"
dpkg-deb -x "$work/one/libretro-pakumo-dbgsym_${version}_$arch.deb" "$work/unpacked"
for path in "$work/one" "$checkout"; do
  if grep -rlaF -- "$path" "$work/unpacked"; then
    fail "the files above hold the build path $path"
  fi
done
step "no build path in the installed files or the debug symbols"

# ---- 3. lintian --------------------------------------------------------------
# Root is told it shouldn't run lintian; that notice is all it says on stderr.
lintian --fail-on error,warning --display-info \
  "$work/one/pakumo_${version}_$arch.changes" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian reports an error or a warning (above)"
for overrides in debian/*lintian-overrides debian/source/lintian-overrides; do
  [ -f "$overrides" ] || continue
  # Each override line follows a comment (or another override it shares one with).
  awk -v file="$overrides" '
    /^#/ { commented = 1; next }
    /^[[:space:]]*$/ { commented = 0; next }
    !commented { print file ": no comment says why: " $0; bad = 1 }
    END { exit bad }' "$overrides" || fail "a lintian override without a reason"
done
step "lintian: no error, no warning"

# ---- 4. the package's files against cmake --install ---------------------------
tree=$work/one/pakumo-$version
obj=$(ls -d "$tree"/obj-*)
DESTDIR=$work/installed cmake --install "$obj" > /dev/null
# Files and links, with the .gz debhelper adds to manual pages and documents.
(cd "$work/installed" && find . ! -type d | sed 's|^\.||' | sort) > "$work/cmake-files.txt"
for package in "$deb" "$core_deb"; do
  dpkg-deb -c "$work/one/$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||'
done | sed -E 's@^(/usr/share/(man|doc)/.*)\.gz$@\1@' | sort > "$work/deb-files.txt"
# What debhelper adds (the licence as debian/copyright, the changelog) and
# what debian/rules drops (the licence file, which debian/copyright holds).
{
  grep -vx '/usr/share/doc/pakumo/LICENSE' "$work/cmake-files.txt"
  printf '%s\n' /usr/share/doc/pakumo/copyright /usr/share/doc/pakumo/changelog \
    /usr/share/doc/libretro-pakumo/copyright /usr/share/doc/libretro-pakumo/changelog
} | sort > "$work/expected-files.txt"
if ! diff -u "$work/expected-files.txt" "$work/deb-files.txt"; then
  fail "the package's files (+) differ from what cmake --install puts in place (-)"
fi
grep -qx /usr/games/pakumo "$work/deb-files.txt" || fail "no launcher in /usr/games"
core=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libretro/pakumo_libretro.so
dpkg-deb -c "$work/one/$core_deb" | awk '{ print $6 }' | sed 's|^\.||' > "$work/core-files.txt"
grep -qx "$core" "$work/core-files.txt" || fail "no core at $core in $core_deb"
grep -qx /usr/share/libretro/info/pakumo_libretro.info "$work/core-files.txt" ||
  fail "no core info file in /usr/share/libretro/info in $core_deb"
step "the package holds what cmake --install puts in place ($(wc -l < "$work/deb-files.txt") files)"

# ---- 5. install, run, remove and purge in a fresh system ----------------------
if [ "$chroot_check" != yes ]; then
  echo "check_deb: $chroot_check"
  exit 0
fi
trap - EXIT
if ! wait "$debootstrap_pid"; then
  tail -20 "$work/debootstrap.log"
  fail "debootstrap failed (log: $work/debootstrap.log)"
fi
step "made a fresh minimal system (waited for debootstrap)"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
as_player() { chroot "$root" runuser -l player -c "$1"; }
# Every path of the system except those apt and dpkg keep their own books in,
# logs, and the player's home (checked on its own).
snapshot() {
  (cd "$root" && find . -xdev \
    \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/cache -o -path ./var/log \
    -o -path ./home/player \) -prune -o -printf '%y %m %p\n' | sort) > "$1"
}

cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$work/one/$deb" "$root/tmp/$deb"
cp "$work/one/$core_deb" "$root/tmp/$core_deb"
in_root useradd --create-home player
in_root apt-get update -qq
snapshot "$work/before.txt"

in_root apt-get install -y -qq --no-install-recommends "/tmp/$deb" "/tmp/$core_deb" \
  > "$work/install.log" 2>&1 || {
  tail -20 "$work/install.log"
  fail "apt-get install ./$deb ./$core_deb failed in the fresh system"
}
{
  in_root dpkg-query -L pakumo
  in_root dpkg-query -L libretro-pakumo
} > "$work/package-paths.txt"
step "apt-get install ./$deb ./$core_deb in the fresh system pulled $(grep -c '^Setting up' "$work/install.log") packages"

# A frontend the package does not pull in loads the core; what the core
# links must be there all the same.
missing=$(in_root ldd "$core" | grep 'not found' || true)
[ -z "$missing" ] || fail "the installed core lacks libraries: $missing"

said=$(as_player 'pakumo --version')
[ "$said" = "pakumo! Ver.$version" ] ||
  fail "pakumo --version said \"$said\", expected \"pakumo! Ver.$version\""
example=/usr/share/doc/pakumo/examples/clear.txt
as_player "pakumo --headless --replay $example --trace /home/player/clear.jsonl" ||
  fail "the headless replay of $example failed"
# The same replay by the same package on the build machine, in a fresh home.
mkdir -p "$work/host-run"
HOME=$work/host-run XDG_DATA_HOME='' "$work/unpacked/usr/games/pakumo" --headless \
  --replay "$work/unpacked$example" --trace "$work/host-run/clear.jsonl"
cmp -s "$root/home/player/clear.jsonl" "$work/host-run/clear.jsonl" ||
  fail "the installed game's trace of $example differs from the build machine's"
# The package's own test (debian/tests, as autopkgtest runs it), as the player.
cp debian/tests/installed-game "$root/tmp/installed-game"
as_player 'AUTOPKGTEST_TMP=$(mktemp -d) sh /tmp/installed-game' ||
  fail "debian/tests/installed-game failed in the fresh system"
folder=$root/home/player/.local/share/pakumo
[ -f "$folder/data/ranking.pkm" ] || fail "the launcher made no score file for the player"
players_files() { (cd "$folder" && find . -printf '%y %p -> %l\n' -type f -exec sha256sum {} \; | sort); }
players_files > "$work/players-before.txt"
step "as an ordinary user: pakumo --version, $example headless with the build machine's trace, debian/tests"

in_root apt-get remove -y -qq pakumo libretro-pakumo > "$work/remove.log" 2>&1 ||
  fail "apt-get remove pakumo libretro-pakumo failed"
left=()
while IFS= read -r path; do
  if [ -L "$root$path" ] || [ -f "$root$path" ]; then
    left+=("$path")
  elif [ -d "$root$path" ] && [ -z "$(ls -A "$root$path")" ] &&
    ! awk -v p=".$path" '$1 == "d" && $3 == p { found = 1 } END { exit !found }' "$work/before.txt"; then
    left+=("$path (an empty folder the install made)")
  fi
done < "$work/package-paths.txt"
[ "${#left[@]}" -eq 0 ] || fail "apt-get remove left: ${left[*]}"
players_files > "$work/players-after.txt"
diff -u "$work/players-before.txt" "$work/players-after.txt" ||
  fail "removing the package changed the player's folder"
# With no configuration files, remove already forgets the package; apt then
# knows no pakumo to purge (it is in no archive), so purge runs only if dpkg
# still has it.
for package in pakumo libretro-pakumo; do
  if in_root dpkg-query -W "$package" > /dev/null 2>&1; then
    in_root apt-get purge -y -qq "$package" > "$work/purge.log" 2>&1 ||
      fail "apt-get purge $package failed"
    ! in_root dpkg-query -W "$package" > /dev/null 2>&1 ||
      fail "dpkg still knows $package after the purge"
  fi
done
in_root apt-get autoremove --purge -y -qq > "$work/autoremove.log" 2>&1 || fail "apt-get autoremove failed"
snapshot "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" ||
  fail "the system is not as it was before the install: (-) gone, (+) left behind"
step "apt-get remove and purge: no file left behind, the player's folder untouched"

remove_root
echo "check_deb: all checks passed in $((SECONDS - started)) s"
