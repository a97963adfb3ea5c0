#!/usr/bin/env bash
# Builds the Linux game and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt
cmake --preset linux -DQUENMIRE_BUILD_TESTS=OFF -DQUENMIRE_BUILD_BENCH=OFF >/dev/null
cmake --build --preset linux
exec build/linux/Quenmire
