#!/usr/bin/env bash
# Builds the game as a web page (the `web` preset, into build/web/site, and
# build/web/pakumo-web.zip for a game site) and serves it on 127.0.0.1,
# printing the address. Installs what the build needs first, as ./play.sh
# does. Any static file server serves the folder as well; docs/web.md says more.
#
#   scripts/web.sh [PORT]       # 8642 unless given
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
pakumo_install_packages "${PAKUMO_WEB_PACKAGES[@]}"
pakumo_build web
port=${1:-8642}
echo "pakumo: play at http://127.0.0.1:$port/ (Ctrl+C stops; the site's zip is build/web/pakumo-web.zip)"
exec python3 scripts/serve_site.py build/web/site "$port"
