#!/usr/bin/env bash
# Installs the Debian packages named in the given list files when any of them is missing.
# Uses sudo when not root, and says what it installs.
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
# As root the commands run as they are; otherwise through sudo, keeping the environment
# so that DEBIAN_FRONTEND reaches apt-get.
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo -E)
echo "Installing Debian packages: ${missing[*]}"
if [[ $needs_i386 -eq 1 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for 32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
