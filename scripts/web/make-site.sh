#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the folder to put on a web server: the page of web/page, the program
# built for the web, the licences of what it carries, and beside each large
# file its precompressed copies (.br, .gz), which a server sends to browsers
# that accept them. Prints each file's size as it is and as sent.
#   make-site.sh PROGRAM_BUILD_DIR QT_PREFIX SITE
set -euo pipefail
program=$1 qt=$2 site=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$site"
mkdir -p "$site"

cp "$program/mesi-simulator.js" "$program/mesi-simulator.wasm" "$site/"
cp "$root/web/page/start.js" "$root/web/page/page.css" "$site/"
# The loader shows the download's progress against the program's own size,
# which a compressed download's length does not tell.
sed "s/@WASM_BYTES@/$(stat -c %s "$site/mesi-simulator.wasm")/" "$root/web/page/index.html" >"$site/index.html"
"$root/scripts/licences.sh" web "$site/licences" "$qt"
"$root/scripts/web/licences-index.sh" "$site/licences"

# Brotli at its best, gzip for the browsers without it. The .wasm decides how
# quick the page is over a slow line; the rest is small.
find "$site" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.html' -o -name '*.css' -o -name '*.txt' \) \
    -size +1k -print0 | while IFS= read -r -d '' file; do
    brotli --best --keep --force "$file"
    gzip --best --keep --force --no-name "$file"
done

echo "The page is in $site:"
total_raw=0 total_br=0 total_gz=0
for file in "$site"/*.{html,css,js,wasm}; do
    raw=$(stat -c %s "$file")
    br=$(stat -c %s "$file.br" 2>/dev/null || echo "$raw")
    gz=$(stat -c %s "$file.gz" 2>/dev/null || echo "$raw")
    printf '  %-22s %9d bytes, %9d as brotli, %9d as gzip\n' "${file##*/}" "$raw" "$br" "$gz"
    total_raw=$((total_raw + raw)) total_br=$((total_br + br)) total_gz=$((total_gz + gz))
done
printf '  %-22s %9d bytes, %9d as brotli, %9d as gzip\n' "the page" "$total_raw" "$total_br" "$total_gz"
