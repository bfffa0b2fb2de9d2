# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by check-zip.sh and screenshots.sh: prepares Wine to run the program
# from the unpacked zip alone (its prefix, no DLL path of the build).
#   unpack_zip ZIP DIR   unpacks ZIP into DIR and prints the path of the .exe
export WINEPREFIX=${MESI_WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/windows/wine}
export WINEDLLOVERRIDES=mscoree,mshtml=
unset WINEPATH

unpack_zip() {
    local program
    unzip -q "$1" -d "$2" || return 1
    program=$(echo "$2"/*/mesi-simulator.exe)
    [[ -f $program ]] || { echo "unpack_zip: $1 holds no FOLDER/mesi-simulator.exe" >&2 && return 1; }
    echo "$program"
}
