#!/usr/bin/env bash
# Regenerates all of the game's art, icon, font, help page and docs pictures.
# Uses Debian's own python3 (with python3-pil and python3-fonttools), whatever is on PATH.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec /usr/bin/python3 tools/make_all.py "$@"
