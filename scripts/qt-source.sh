#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fetches and unpacks Debian's source of qt6-base, the version of the installed
# host tools (moc, rcc, uic), into the cache, and prints the tree's path. The
# cross builds use it with those tools, so the two must be the same version.
#
# apt runs with a configuration of its own: the deb-src lines are made from the
# machine's deb lines, and its index lists live in the cache. The machine's
# apt configuration and lists stay as they are. A tree already unpacked is
# reused.
set -euo pipefail
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}
package=qt6-base

if ! version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev-tools 2>/dev/null) || [[ -z $version ]]; then
    echo "qt-source: qt6-base-dev-tools is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
src=$cache/src
tree=$src/$package-$version
if [[ -f $tree/.complete ]]; then
    echo "$tree"
    exit 0
fi

mkdir -p "$src"
exec 9>"$src/.lock"
flock 9 # another run fetching the same source: wait, then reuse it
if [[ -f $tree/.complete ]]; then
    echo "$tree"
    exit 0
fi

{
    apt_dir=$cache/apt
    mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/apt.conf.d" "$apt_dir/etc/preferences.d" \
        "$apt_dir/lists/partial" "$apt_dir/archives/partial"
    rm -f "$apt_dir"/etc/sources.list "$apt_dir"/etc/sources.list.d/*
    # One-line sources: each "deb" line again as "deb-src". deb822 sources: the
    # same stanza with "Types: deb-src". Options such as signed-by stay as they are.
    shopt -s nullglob
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $list ]] || continue
        sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$list" \
            >"$apt_dir/etc/sources.list.d/$(basename "$list")"
    done
    for sources in /etc/apt/sources.list.d/*.sources; do
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
                 binary = 0; off = 0; stanza = ""
                 for (i = 1; i <= NF; i++) {
                     line = $i
                     if (line ~ /^Types:/) {
                         binary = line ~ /[[:space:]]deb([[:space:]]|$)/
                         line = "Types: deb-src"
                     }
                     if (line ~ /^Enabled:[[:space:]]*no/) off = 1
                     stanza = stanza line "\n"
                 }
                 if (binary && !off) print stanza
             }' "$sources" >"$apt_dir/etc/sources.list.d/$(basename "$sources")"
    done
    shopt -u nullglob
    apt=(apt-get -q
        -o "Dir::Etc=$apt_dir/etc"
        -o "Dir::Etc::trusted=/etc/apt/trusted.gpg"
        -o "Dir::Etc::trustedparts=/etc/apt/trusted.gpg.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir"
        -o APT::Sandbox::User=root) # apt's own user may not write to the cache
    for attempt in 1 2 3 4 5; do
        "${apt[@]}" update && break
        [[ $attempt == 5 ]] && exit 1
        sleep 10
    done
    # apt checks every file against the archive's signed index; dpkg-source
    # then unpacks them and applies Debian's patches.
    (cd "$src" && "${apt[@]}" source --download-only "$package=$version")
    rm -rf "$tree"
    plain=${version#*:} # file names carry no epoch
    dpkg-source --no-check -x "$src/${package}_$plain.dsc" "$tree"
    # The unpacked tree is all that is used; the archives would only double the cache.
    rm -f "$src/${package}_$plain".dsc "$src/${package}_$plain".debian.tar.* "$src/${package}_${plain%-*}".orig*.tar.*
    touch "$tree/.complete"
} >&2
echo "$tree"
