#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the program from the unpacked zip alone (no other DLL path) under
# Wine on a virtual screen, with the real windows platform, and checks that
# it keeps running, that every DLL it loads that is not Wine's own comes from
# the zip, and that the zip holds no DLL it does not load.
#   check-zip.sh ZIP
set -euo pipefail
zip=$(realpath "${1:?usage: check-zip.sh ZIP}")
# shellcheck source=scripts/windows/unpacked-zip.sh
source "$(dirname "$0")/unpacked-zip.sh"
# shellcheck source=scripts/lib/screen.sh
source "$(dirname "$0")/../lib/screen.sh"
work=$(mktemp -d)
trap 'stop_screen "$work/screen"; rm -rf "$work"' EXIT
program=$(unpack_zip "$zip" "$work")
DISPLAY=$(start_screen "$work/screen" 1024x768)
export DISPLAY

# Started, the program loads its DLLs and plugins; then it must keep running
# (a missing one ends it). A loaded machine may take long over the first start.
folder=$(dirname "$program")
dlls=$(find "$folder" -name '*.dll' | wc -l)
(cd / && WINEDEBUG=+loaddll exec wine "$program" >/dev/null 2>"$work/log") &
pid=$!
native_loaded() { grep -c 'Loaded L".*\.dll" at .*: native$' "$work/log" || true; }
for _ in $(seq 600); do
    [[ $(native_loaded) -ge $dlls ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "check-zip: the program from the zip ended with status $status:" >&2
    grep -v ':loaddll:' "$work/log" | tail -n 20 >&2
    exit 1
fi
kill "$pid"
wait "$pid" || true
# Lines such as: trace:loaddll:build_module Loaded L"C:\\...\\Qt6Core.dll" at ...: native
loaded=$(sed -n 's/.*Loaded L"\(.*\)" at .*: native$/\1/p' "$work/log" | sed 's/\\\\/\//g' | sort -u)
unexpected=() unused=()
while read -r path; do
    [[ -z $path ]] && continue
    file=${path#[A-Za-z]:}
    [[ $file == "$folder"/* ]] || unexpected+=("$path")
done <<<"$loaded"
while read -r dll; do
    grep -qixF "Z:$dll" <<<"$loaded" || unused+=("${dll#"$folder"/}")
done < <(find "$folder" -name '*.dll')
if [[ ${#unexpected[@]} -gt 0 || ${#unused[@]} -gt 0 ]]; then
    [[ ${#unexpected[@]} -gt 0 ]] && echo "check-zip: loaded from outside the zip: ${unexpected[*]}" >&2
    [[ ${#unused[@]} -gt 0 ]] && echo "check-zip: in the zip but not loaded: ${unused[*]}" >&2
    exit 1
fi
mapfile -t loaded_paths <<<"$loaded"
echo "check-zip: the program ran from the zip alone, loading from it: ${loaded_paths[*]##*/}"
