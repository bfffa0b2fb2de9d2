#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the Debian archive and the security archive that apt uses on this
# machine, one URI a line, read from its sources (one-line and deb822 forms).
# A fresh root is made from the same archive, so it sees what apt here sees.
set -euo pipefail
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
shopt -s nullglob
main=
security=
# One "URI SUITE..." line per source of binary packages.
entries() {
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        awk 'function flush() { if (types ~ /(^| )deb( |$)/ && uris != "") print uris "|" suites; types = uris = suites = "" }
             /^[[:space:]]*$/ { flush(); next }
             /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
             /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
             /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
             END { flush() }' "$file" |
            while IFS='|' read -r uris suites; do
                for uri in $uris; do echo "$uri $suites"; done
            done
    done
}
while read -r uri suites; do
    for suite in $suites; do
        if [[ -z $main && $suite == "$codename" ]]; then main=${uri%/}; fi
        if [[ -z $security && $suite == "$codename"-security* ]]; then security=${uri%/}; fi
        if [[ -z $security && $suite == "$codename/updates" ]]; then security=${uri%/}; fi
    done
done < <(entries)
if [[ -z $main ]]; then
    echo "no apt source for $codename found in /etc/apt" >&2
    exit 1
fi
echo "$main"
echo "${security:-}"
