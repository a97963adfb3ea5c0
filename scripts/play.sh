#!/usr/bin/env bash
# Builds the Linux game and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt
# The tests' folder, whose cache may hold their test hook: the game played has none.
cmake --preset linux -DQUENMIRE_BUILD_TESTS=OFF -DQUENMIRE_BUILD_BENCH=OFF \
  -DQUENMIRE_TEST_HOOKS=OFF >/dev/null
cmake --build --preset linux
exec build/linux/Quenmire
