#!/usr/bin/env bash
# Builds the Linux game and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt
# The game's own folder, apart from the tests' build/linux.
cmake --preset play >/dev/null
cmake --build --preset play
# The Top 10 of a player who played when this started build/linux/Quenmire comes along once.
if [[ -f build/linux/foxres.dat && ! -e build/play/foxres.dat ]]; then
  cp -p build/linux/foxres.dat build/play/foxres.dat
fi
exec build/play/Quenmire
