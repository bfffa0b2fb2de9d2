#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that are missing for the named groups. Each
# group is a list in scripts/deps/GROUP.txt, one package a line; "run" is always
# included, "package" (what building the .deb needs) comes with "test", and
# "test" with every other group. Works as root or through sudo.
set -euo pipefail
deps=$(cd "$(dirname "$0")" && pwd)/deps

groups=(run)
for group in "${@:-run}"; do
    if [[ ! -f $deps/$group.txt ]]; then
        known=("$deps"/*.txt)
        known=("${known[@]##*/}")
        echo "usage: $0 [GROUP...], GROUP one of: ${known[*]%.txt}" >&2
        exit 2
    fi
    case $group in
    run | package) ;;
    test) groups+=(package) ;;
    *) groups+=(package test) ;;
    esac
    groups+=("$group")
done

wanted=()
for group in "${groups[@]}"; do
    while read -r package _; do
        [[ -n $package && $package != \#* ]] && wanted+=("$package")
    done <"$deps/$group.txt"
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
# Waits for another apt or dpkg run to finish rather than failing on its lock.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
