#!/usr/bin/env bash
# Runs a Windows program through Wine on an X server of its own, for tests that need real
# windows: wine-run-on-xvfb.sh PREFIX PROGRAM.exe [ARGS...]. Wine's desktop takes its
# display from the first program of a Wine session, so the program must start a session of
# its own: its test runs alone, and this waits for the prefix's last session to end first.
set -euo pipefail
prefix="${1:?usage: wine-run-on-xvfb.sh PREFIX PROGRAM [ARGS...]}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -f "$prefix/system.reg" ]]; then
  WINEPREFIX="$prefix" wineserver -w
fi
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$here/wine-run.sh" "$@"
