#!/usr/bin/env bash
# Installs the Debian packages named in the given list files when any of them is missing.
# Uses sudo when not root, and says what it installs. Where sudo is missing or refused, it
# names the packages and the command that installs them as root, and fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wanted=()
needs_i386=0
for list in "$@"; do
  while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    [[ "$pkg" == *:i386 ]] && needs_i386=1
    wanted+=("$pkg")
  done < "$here/$list"
done
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
needs_architecture=0
if [[ $needs_i386 -eq 1 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  needs_architecture=1
fi
# As root the commands run as they are; otherwise through sudo, keeping the environment
# so that DEBIAN_FRONTEND reaches apt-get. sudo -v asks for the password once, up front,
# and fails for a user it does not let in, so nothing is half done.
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  why=""
  if ! command -v sudo >/dev/null; then
    why="sudo is not installed"
  elif ! sudo -v; then
    why="sudo may not be used here"
  fi
  if [[ -n "$why" ]]; then
    command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    [[ $needs_architecture -eq 1 ]] && command="dpkg --add-architecture i386 && $command"
    {
      echo "Missing Debian packages: ${missing[*]}"
      echo "They cannot be installed for you: $why."
      echo "Install them as root (su asks for root's password), then run this again:"
      echo "  su -c '$command'"
    } >&2
    exit 1
  fi
  sudo=(sudo -E)
fi
echo "Installing Debian packages: ${missing[*]}"
if [[ $needs_architecture -eq 1 ]]; then
  echo "Adding the i386 architecture (for 32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
