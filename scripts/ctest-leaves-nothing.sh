#!/usr/bin/env bash
# Runs ctest for a preset and fails, naming them, if the run left new files in the build
# folder: a test works in a folder of its own and removes it. ctest's own Testing/ is left
# out, which it writes by design.
#
#   scripts/ctest-leaves-nothing.sh PRESET [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:?usage: ctest-leaves-nothing.sh PRESET [CTEST ARGUMENTS...]}"
shift
folder="build/$preset" # every preset's binaryDir
files() { (cd "$folder" && find . -path ./Testing -prune -o -print | LC_ALL=C sort); }

before=$(files)
ctest --preset "$preset" "$@"
left=$(LC_ALL=C comm -13 <(printf '%s\n' "$before") <(files))
if [[ -n $left ]]; then
  echo "The tests of the $preset build left new files in $folder:"
  printf '%s\n' "$left" | head -50
  exit 1
fi
echo "The tests of the $preset build left nothing in $folder."
