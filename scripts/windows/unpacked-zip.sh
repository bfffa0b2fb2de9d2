# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by check-zip.sh and screenshots.sh: unpacks the zip named by $zip
# into a folder of its own ($work) and sets $program to the unpacked .exe,
# prepares Wine to run it alone (its prefix, no DLL path of the build), and
# starts a virtual screen of $screen pixels, setting DISPLAY. $pids lists what
# was started; all of it ends, and $work goes, when the script exits.
export WINEPREFIX=${MESI_WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/windows/wine}
export WINEDLLOVERRIDES=mscoree,mshtml=
unset WINEPATH
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$zip" -d "$work"
program=$(echo "$work"/*/mesi-simulator.exe)

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
export DISPLAY=:$(cat "$work/display")
