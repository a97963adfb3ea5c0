#!/usr/bin/env bash
# Checks the formatting, then builds everything and runs every test: the Linux build, then
# the sanitizer builds.
# Then the Windows build, whose tests run under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-build.txt packages-test.txt
jobs=$(nproc)

# First, so that a formatting slip fails in seconds (clang-format comes with the test packages).
echo "== Formatting"
scripts/check-format.sh

echo "== Linux build and tests"
# With the test hook the native Wayland run drives the game by (never in a packaged game).
cmake --preset linux -DQUENMIRE_BUILD_TESTS=ON -DQUENMIRE_BUILD_BENCH=ON -DQUENMIRE_TEST_HOOKS=ON
cmake --build --preset linux -j "$jobs"
scripts/ctest-leaves-nothing.sh linux -j "$jobs"
echo "== The Linux tests once more in the same build folder: no run may change the next"
scripts/ctest-leaves-nothing.sh linux -j "$jobs"

echo "== Sanitizer build (ASan + UBSan) and tests"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
scripts/ctest-leaves-nothing.sh asan -j "$jobs"

echo "== ThreadSanitizer build: the About box's ticker and its tests"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
scripts/ctest-leaves-nothing.sh tsan -j "$jobs"

# --- The Debian package: built, checked by lintian, installed with apt-get, played by two
# users and removed (the installing part needs root, and says so when skipped) -----------
echo "== The Debian package"
scripts/package-deb.sh
deb="build/deb/quenmire_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb"
# The test build's program, made with the test hook, beside the package's, made without.
QUENMIRE_SOURCE_DIR="$PWD" QUENMIRE_DEB="$deb" QUENMIRE_BINARY="$PWD/build/linux/Quenmire" \
  QUENMIRE_TEST_HOOKS=1 /usr/bin/python3 tests/install/install_test.py Debian
# --------------------------------------------------------------------------------------

# --- Browser build: WebAssembly with Debian's emscripten; the core's tests run in node, the
# page end to end in headless chromium (puppeteer-core from npm, no browser downloaded) ----
echo "== Browser build (WebAssembly) and tests in node and chromium"
scripts/ensure-packages.sh packages-web.txt packages-web-test.txt
# Node from another source may come without npm; Debian's then brings it.
command -v npm >/dev/null || scripts/ensure-packages.sh packages-web-npm.txt
cmake --preset web -DQUENMIRE_BUILD_TESTS=ON
cmake --build --preset web -j "$jobs"
scripts/ctest-leaves-nothing.sh web -j "$jobs"
# --------------------------------------------------------------------------------------

# --- Windows build: cross-compiled with mingw-w64, tested under Wine + Xvfb --------------
echo "== Windows build (32-bit, mingw-w64) and tests under Wine"
scripts/ensure-packages.sh packages-windows-build.txt packages-windows.txt
cmake --preset windows
cmake --build --preset windows -j "$jobs"
scripts/ctest-leaves-nothing.sh windows -j "$jobs"
# --------------------------------------------------------------------------------------

# --- The Windows zip as players get it: packed, then its files and version record checked -
echo "== The Windows zip"
scripts/package-windows.sh
/usr/bin/python3 tests/install/check_windows_zip.py build/package-windows/Quenmire-0.5-win32.zip resources
# --------------------------------------------------------------------------------------
