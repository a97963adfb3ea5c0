#!/usr/bin/env bash
# Makes a fresh 32-bit Wine prefix for the Windows tests: wineboot, then the X11 driver set
# to unmanaged windows, so showing, moving and closing never wait for a window manager.
# wine-prefix.sh PREFIX --remove ends its Wine session and takes it away.
set -euo pipefail
prefix="${1:?usage: wine-prefix.sh PREFIX [--remove]}"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# The locale of every run (see wine-run.sh).
export LC_ALL=C.UTF-8
# No Mono or Gecko installers: nothing here needs .NET or an HTML engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ -d "$prefix" ]]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
fi
if [[ ${2:-} == --remove ]]; then
  rm -f "$prefix.lock"
  exit 0
fi
mkdir -p "$(dirname "$prefix")"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
[[ -f "$prefix/system.reg" ]] || { echo "wine-prefix.sh: wineboot made no prefix in $prefix" >&2; exit 1; }
grep -q '"Managed"="N"' "$prefix/user.reg" || { echo "wine-prefix.sh: Managed=N was not stored" >&2; exit 1; }
echo "Wine prefix ready: $prefix"
