#!/usr/bin/env bash
# Builds the Linux game and packs its portable folder (the program, its font and its help
# page, side by side) as build/package-linux/Quenmire-<version>-Linux-<machine>.tar.gz.
#
# Usage: scripts/package-linux.sh [BUILD_DIR]     BUILD_DIR defaults to build/package-linux
set -euo pipefail
build="$(realpath -m "${1:-$(dirname "${BASH_SOURCE[0]}")/../build/package-linux}")"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENMIRE_WERROR=ON \
  -DQUENMIRE_BUILD_TESTS=OFF -DQUENMIRE_BUILD_BENCH=OFF -DQUENMIRE_TEST_HOOKS=OFF \
  -DQUENMIRE_INSTALL_GAME_DIR=. -DQUENMIRE_INSTALL_DESKTOP=OFF >/dev/null
cmake --build "$build" --target Quenmire
(cd "$build" && cpack -G TGZ)
echo "The archive: $(ls "$build"/Quenmire-*-Linux-*.tar.gz)"
