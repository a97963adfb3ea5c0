#!/usr/bin/env bash
# Makes a UTF-8 locale in a folder of its own, for Wine runs of another country's Windows
# (its ANSI code page follows the locale) without installing anything on the system:
# wine-locale.sh FOLDER LOCALE..., each LOCALE such as ja_JP; then LOCPATH=FOLDER and
# QUENMIRE_WINE_LOCALE=ja_JP.UTF-8. The sources come with Debian's package locales.
set -euo pipefail
folder="${1:?usage: wine-locale.sh FOLDER LOCALE...}"
shift
mkdir -p "$folder"
for locale in "$@"; do
  localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8"
done
