#!/usr/bin/env bash
# Runs a Windows program through Wine in the given prefix (made on first use) and passes
# its exit code on: wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix="${1:?usage: wine-run.sh PREFIX PROGRAM [ARGS...]}"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ ! -f "$prefix/system.reg" ]]; then
  # Several tests may start at once; one of them makes the prefix, the others wait for it.
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    [[ -f "$prefix/system.reg" ]] || "$here/wine-prefix.sh" "$prefix" >/dev/null
  ) 9>"$prefix.lock"
fi
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
# One locale for every run, whatever the user's: Unix file names in UTF-8, so a folder
# named outside ASCII is seen by its real name, and Windows-1252 as the ANSI code page.
# (Debian's C.UTF-8 is always there.) A test that plays another country's Windows names
# its locale in QUENMIRE_WINE_LOCALE, a UTF-8 one that LOCPATH leads to (wine-locale.sh).
export LC_ALL="${QUENMIRE_WINE_LOCALE:-C.UTF-8}"
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
