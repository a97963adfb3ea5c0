#!/usr/bin/env bash
# Builds the Linux game and installs it for the current user (or into the given prefix).
#
# Usage: scripts/install-linux.sh [PREFIX]     PREFIX defaults to ~/.local
# The game's folder is PREFIX/lib/quenmire; its results file is kept there when the player
# can write to it, else in the player's ~/.local/share/quenmire.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
prefix="${1:-$HOME/.local}"
scripts/ensure-packages.sh packages-build.txt
# The game's own folder, the one scripts/play.sh builds, apart from the tests' build/linux.
cmake --preset play >/dev/null
cmake --build --preset play --target Quenmire
cmake --install build/play --prefix "$prefix" --strip
echo "Installed in $prefix: the game is $prefix/lib/quenmire/Quenmire, started by $prefix/bin/quenmire"
echo "and by the Quenmire entry of the desktop's menu."
