#!/usr/bin/env bash
# Builds the browser game and serves it on this machine; open the address it prints.
# PORT chooses the port (default 8018). The folder it serves, build/web/site/, is static.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh packages-web.txt
cmake --preset web -DQUENMIRE_BUILD_TESTS=OFF >/dev/null
cmake --build --preset web --target quenmire_web
echo "Serving build/web/site/ (Ctrl+C ends it):"
exec /usr/bin/python3 scripts/web_serve.py build/web/site --port "${PORT:-8018}"
