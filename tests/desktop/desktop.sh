#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A desktop of the tests' own for the window tests that need a real window
# manager: a virtual screen (Xvfb) on a free display number, framed by openbox,
# with a session bus and its accessibility bus, assistive technology switched
# on, as a screen reader's user has. CTest starts it before those tests and
# ends it after them (a fixture).
#   desktop.sh start DIR [WIDTHxHEIGHT]   starts it all, or fails within 20 s a part
#   desktop.sh run DIR COMMAND [ARG...]   runs COMMAND on the desktop (xcb)
#   desktop.sh stop DIR                   ends every process it started, by PID
# If CTest itself ends without the stop (killed, interrupted), a watcher
# started with them ends them all the same.
set -euo pipefail
verb=${1:?usage: desktop.sh start|run|stop DIR ...}
dir=${2:?usage: desktop.sh start|run|stop DIR ...}
shift 2
# shellcheck source=scripts/lib/screen.sh
source "$(dirname "$0")/../../scripts/lib/screen.sh"

case $verb in
start)
    size=${1:-1024x768}
    mkdir -p "$dir"
    rm -f "$dir/environment"
    # CTest, which runs this script, is the one watched.
    screen=$(start_screen "$dir/screen" "$size" --wm --a11y --watch "$PPID")
    printf '%s\n' "$screen" >"$dir/environment"
    echo "desktop $(head -n 1 "$dir/environment"): Xvfb at $size, framed by openbox, with an accessibility bus"
    ;;
run)
    [[ -s $dir/environment ]] || { echo "desktop.sh: no desktop in $dir: its start failed" >&2; exit 1; }
    { read -r DISPLAY && read -r DBUS_SESSION_BUS_ADDRESS; } <"$dir/environment"
    export DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY XAUTHORITY AT_SPI_BUS_ADDRESS
    exec "$@"
    ;;
stop)
    stop_screen "$dir/screen"
    rm -f "$dir/environment"
    ;;
*)
    echo "usage: desktop.sh start|run|stop DIR ..." >&2
    exit 2
    ;;
esac
