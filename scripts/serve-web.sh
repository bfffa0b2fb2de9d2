#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Serves the page that scripts/web.sh built, on this machine only
# (http://127.0.0.1:PORT/, 8080 unless given), for trying it in a browser:
# the .wasm as application/wasm, and each file's .br or .gz copy, with its
# Content-Encoding, to a browser that accepts it.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
if [[ ! -f $site/index.html ]]; then
    echo "No page yet in $site: run scripts/web.sh first." >&2
    exit 1
fi
exec node web/static-server.mjs "$site" "${1:-8080}"
