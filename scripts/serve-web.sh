#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Serves the page that scripts/web.sh built, on this machine only
# (http://127.0.0.1:PORT/, 8080 unless given), for trying it in a browser, as
# a web server for a class should serve it (web/static-server.mjs): the .wasm
# as application/wasm; each file's .br or .gz copy, with its Content-Encoding,
# to a browser that accepts it; the files whose names carry their hash kept by
# the browser for good, the pages revalidated by their ETag.
#   serve-web.sh [PORT]
# Exit status: 2 no page built yet or a bad port, 1 the port is in use or
# forbidden; otherwise it serves until stopped (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
if [[ ! -f $site/index.html ]]; then
    echo "serve-web.sh: no page yet in $site: run scripts/web.sh first" >&2
    exit 2
fi
exec node web/static-server.mjs "$site" "${1:-8080}"
