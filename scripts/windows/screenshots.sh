#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Pictures of the Windows program under Wine, started from the unpacked zip
# alone, on a virtual screen with a window manager, clicked as a student
# would: processor 2 reads block 5, which processor 1 holds Modified.
#   screenshots.sh ZIP [OUT_DIR]   (OUT_DIR: build/windows/shots)
# Writes, for the host's fonts and again with them hidden (Wine's own fonts
# and the one built into the program only):
#   FONTS-1-write-back.png  the write-back on the block's button,
#   FONTS-2-read.png        the read into processor 2's cache,
#   FONTS-3-redrawn.png     the caches redrawn,
#   FONTS-4-diagram.png     the state diagram beside the main window, the
#                           walk-through loaded at once (--diagram LESSON).
# Each transfer shows for about a third of a second: look at the pictures.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh windows shots
zip=$(realpath "${1:?usage: screenshots.sh ZIP [OUT_DIR]}")
out=$(realpath -m "${2:-build/windows/shots}")
mkdir -p "$out"
places=$(scripts/control-places.sh release)
source scripts/windows/unpacked-zip.sh
source scripts/screen-session.sh "$places"
work=$(mktemp -d)
open_screen "$work" 1366x768 --wm
program=$(unpack_zip "$zip" "$work/zip")
export WINEDEBUG=-all

for fonts in host-fonts wine-fonts; do
    if [[ $fonts == wine-fonts ]]; then
        # Wine finds the host's fonts through fontconfig and remembers them in
        # its prefix's registry: a fresh prefix, with fontconfig knowing none.
        printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/no-fonts.conf"
        export FONTCONFIG_FILE=$work/no-fonts.conf WINEPREFIX=$work/wine
        wine wineboot --init >/dev/null 2>&1
    fi
    start 1 env -C / wine "$program"
    sleep 1.5
    walk_to_the_read
    sleep 0.1
    import -window root "$out/$fonts-1-write-back.png"
    sleep 0.25
    import -window root "$out/$fonts-2-read.png"
    sleep 1
    import -window root "$out/$fonts-3-redrawn.png"
    stop
    start 1 env -C / wine "$program" --diagram "$PWD/examples/walkthrough.mesi"
    await_window "Диаграмма состояний" >/dev/null
    sleep 1.5
    import -window root "$out/$fonts-4-diagram.png"
    stop
    wineserver -k || true
done
if grep -qi liberation "$WINEPREFIX"/*.reg; then
    echo "screenshots: Wine found the host's Liberation fonts although they were hidden" >&2
    exit 1
fi
ls "$out"/*.png
