#!/usr/bin/env bash
# Builds the Windows program and packs it for Windows users:
# build/package-windows/Quenmire-0.5-win32.zip holds Quenmire.exe, WILLROGE.ttf and help.html.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-windows-build.txt
# A folder of its own without the tests, apart from the tests' build/windows.
cmake --preset package-windows >/dev/null
cmake --build --preset package-windows
out=build/package-windows
game=$out/platform/win32
stage=$out/package
rm -rf "$stage" && mkdir -p "$stage"
# The program without its debug information; the font and the help page beside it.
i686-w64-mingw32-strip -o "$stage/Quenmire.exe" "$game/Quenmire.exe"
cp "$game/WILLROGE.ttf" "$game/help.html" "$stage/"
zip_file=$out/Quenmire-0.5-win32.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -X "../$(basename "$zip_file")" Quenmire.exe WILLROGE.ttf help.html)
echo "Packed $zip_file:"
unzip -l "$zip_file" 2>/dev/null || zip -sf "$zip_file"
