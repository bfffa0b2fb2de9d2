#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# make-base.sh RELEASE DIR: a minimal Debian RELEASE in DIR, made by debootstrap
# from the archive apt uses here, kept between runs. Only what debootstrap's
# minbase brings is in it; the project installs the rest itself in each run.
# It is made beside DIR and moved in place once complete, so an interrupted
# run never leaves a half-made base to be reused.
set -euo pipefail
release=$1
dir=$2
[[ -f $dir/etc/os-release ]] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
# sed, not head: head would end at the first line and archive.sh, still
# writing, would fail on the broken pipe.
mirror=$("$here/archive.sh" | sed -n 1p)
partial=$dir.partial
rm -rf "$partial"
mkdir -p "$(dirname "$dir")"
echo "debootstrap $release from $mirror"
debootstrap --variant=minbase "$release" "$partial" "$mirror" >"$partial.log" 2>&1 || {
    tail -20 "$partial.log" >&2
    exit 1
}
rm -rf "$partial/var/cache/apt/archives/"*.deb "$partial/var/lib/apt/lists/"*_Packages
mv "$partial" "$dir"
rm -f "$partial.log"
