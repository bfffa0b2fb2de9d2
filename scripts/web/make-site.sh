#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the folder to put on a web server: the page of web/page, the program
# built for the web, the Russian guide, the download page, the licences of
# what it carries, and a service worker that keeps the page for offline use.
# The page's files other than its pages carry their content's hash in their
# names (site-files.sh), so that browsers keep them for good; beside each
# large file lie its precompressed copies (.br, .gz), which a server sends to
# browsers that accept them. Prints each file's size as it is and as sent.
#   make-site.sh PROGRAM_BUILD_DIR QT_PREFIX SITE
set -euo pipefail
program=$1 qt=$2 site=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/web/site-files.sh
source "$root/scripts/web/site-files.sh"
rm -rf "$site"
mkdir -p "$site"

cp "$program/mesi-simulator.js" "$program/mesi-simulator.wasm" "$site/"
cp "$root/web/page/start.js" "$root/web/page/page.css" "$site/"
# The templates a teacher's link names: ?exercise=moesi.template&student=…
mkdir -p "$site/templates"
cp "$root"/examples/templates/*.template "$site/templates/"
# The loader shows the download's progress against the program's own size,
# which a compressed download's length does not tell.
sed "s/@WASM_BYTES@/$(stat -c %s "$site/mesi-simulator.wasm")/" "$root/web/page/index.html" >"$site/index.html"
"$root/scripts/licences.sh" web "$site/licences" "$qt"
"$root/scripts/web/licences-index.sh" "$site/licences"
"$root/scripts/web/guide-page.sh" "$site/guide"

# What the simulator's page loads, and the guide's pictures, by their hashes;
# the pages refer to them so.
offline=(./)
for file in "$site"/*.{js,wasm,css}; do
    offline+=("$(basename "$(name_by_hash "$file")")")
done
for file in "$site"/guide/*.png; do
    name_by_hash "$file" >/dev/null
done
"$root/scripts/web/download-page.sh" "$site"
mapfile -d '' pages < <(find "$site" -name '*.html' -print0)
refer_to_hashed "$site" "${pages[@]}"

# The service worker keeps what the simulator's page needs; it is named by
# the page, those files and the worker itself, so that each release brings a
# worker with a cache of its own.
release=$( (cat "$site/index.html" "$root/web/page/service-worker.js" && printf '%s\n' "${offline[@]}") |
    sha256sum | cut -c1-12)
files=$(printf '"%s", ' "${offline[@]}")
sed -e "s/@RELEASE@/$release/" -e "s|@FILES@|[${files%, }]|" "$root/web/page/service-worker.js" >"$site/service-worker.js"

# Brotli at its best, gzip for the browsers without it. The .wasm decides how
# quick the page is over a slow line; the rest is small.
mapfile -d '' compressible < <(find "$site" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.html' -o -name '*.css' -o -name '*.txt' \) -print0)
precompress "${compressible[@]}"

echo "The page is in $site:"
total_raw=0 total_br=0 total_gz=0
for file in "$site"/*.{html,css,js,wasm}; do
    raw=$(stat -c %s "$file")
    br=$(stat -c %s "$file.br" 2>/dev/null || echo "$raw")
    gz=$(stat -c %s "$file.gz" 2>/dev/null || echo "$raw")
    printf '  %-38s %9d bytes, %9d as brotli, %9d as gzip\n' "${file##*/}" "$raw" "$br" "$gz"
    total_raw=$((total_raw + raw)) total_br=$((total_br + br)) total_gz=$((total_gz + gz))
done
printf '  %-38s %9d bytes, %9d as brotli, %9d as gzip\n' "the page" "$total_raw" "$total_br" "$total_gz"
