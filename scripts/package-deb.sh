#!/usr/bin/env bash
# Builds the Debian package of the game: build/deb/quenmire_<version>_<arch>.deb, with the
# game in /usr/lib/games/quenmire, the command /usr/games/quenmire, and the desktop entry,
# icons and metainfo under /usr/share.
#
# Usage: scripts/package-deb.sh     (CMAKE_BUILD_PARALLEL_LEVEL sets the jobs, else all cores)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt packages-deb.txt

# The package's version is the project's; debian/changelog must have an entry for it.
version=$(sed -n 's/^project(Quenmire VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
listed=$(dpkg-parsechangelog -S Version)
if [[ "$version" != "$listed" ]]; then
  echo "The project is at $version but debian/changelog at $listed: add an entry for $version." >&2
  exit 1
fi

# dpkg-buildpackage writes the packages beside the folder it builds in, so it builds in a
# copy of the sources under build/deb (without the build trees and the repository), and
# the tree stays as it is.
out=build/deb
rm -rf "$out"
mkdir -p "$out/quenmire-$version"
tar -c --exclude=./build --exclude="./build-*" --exclude=./.git --exclude=__pycache__ . |
  tar -x -C "$out/quenmire-$version"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd "$out/quenmire-$version" && dpkg-buildpackage --build=binary --no-sign -j"$jobs")

deb="$out/quenmire_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[[ -f "$deb" ]] || { echo "dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "The package: $deb"
