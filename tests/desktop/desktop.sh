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

# The PIDs of a process's descendants, deepest first.
descendants() {
    local child
    for child in $(pgrep -P "$1" || true); do
        descendants "$child"
        echo "$child"
    done
}

# Ends what $dir/pids lists (but the caller itself), with whatever those
# processes started: TERM, then KILL what is left after 5 s.
stop() {
    local pid name alive pids=()
    [[ -f $dir/pids ]] || return 0
    while read -r name pid; do
        [[ $pid == "$BASHPID" ]] && continue
        # shellcheck disable=SC2207
        pids+=($(descendants "$pid") "$pid")
    done < <(tac "$dir/pids")
    rm -f "$dir/pids"
    [[ ${#pids[@]} -eq 0 ]] && return 0
    kill "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 50); do
        alive=()
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && alive+=("$pid")
        done
        [[ ${#alive[@]} -eq 0 ]] && return 0
        sleep 0.1
    done
    kill -KILL "${alive[@]}" 2>/dev/null || true
}

# started NAME: the last background process belongs to the desktop.
started() { echo "$1 $!" >>"$dir/pids"; }

# ready NAME COMMAND...: waits up to 20 s for COMMAND to succeed while the
# process NAME runs; else shows its log, ends the desktop and fails.
ready() {
    local name=$1 pid
    shift
    pid=$(awk -v name="$name" '$1 == name { print $2 }' "$dir/pids")
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    "$@" >/dev/null 2>&1 && return 0
    echo "desktop.sh: $name did not start within 20 s; its log:" >&2
    cat "$dir/$name.log" >&2
    stop
    exit 1
}

environment() {
    DISPLAY=:$(cat "$dir/display")
    export DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
}

case $verb in
start)
    size=${1:-1024x768}
    for tool in Xvfb openbox xprop dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || {
            echo "desktop.sh: $tool is missing: scripts/install-deps.sh test" >&2
            exit 1
        }
    done
    mkdir -p "$dir"
    stop # what an earlier run may have left
    rm -f "$dir/display" "$dir/bus"
    # -displayfd: Xvfb takes the first free display number and writes it.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" \
        </dev/null >"$dir/xvfb.log" 2>&1 &
    started xvfb
    ready xvfb test -s "$dir/display"
    environment
    # The number is written as the server starts to listen; openbox, which
    # gives up at once on a display it cannot open, waits until it answers.
    ready xvfb xprop -root
    # openbox is ready once it has claimed the screen.
    openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
    started openbox
    ready openbox sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" \
        </dev/null >"$dir/session-bus.log" 2>&1 &
    started session-bus
    ready session-bus dbus-send --session --dest=org.freedesktop.DBus / org.freedesktop.DBus.Peer.Ping
    # The launcher starts the accessibility bus and its registry; its socket
    # goes in DIR.
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    XDG_RUNTIME_DIR=$dir/runtime /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null \
        >"$dir/accessibility-bus.log" 2>&1 &
    started accessibility-bus
    ready accessibility-bus dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true
    # Ends the desktop when CTest, which runs this script, is gone without a
    # stop. A stop ends the watcher at once, even in its sleep.
    ctest_pid=$PPID
    (
        trap 'exit 0' TERM
        while kill -0 "$ctest_pid" 2>/dev/null; do
            sleep 1 &
            wait $!
        done
        stop
    ) </dev/null >/dev/null 2>&1 &
    started watcher
    echo "desktop $DISPLAY: Xvfb at $size, framed by openbox, with an accessibility bus"
    ;;
run)
    [[ -s $dir/display ]] || { echo "desktop.sh: no desktop in $dir: its start failed" >&2; exit 1; }
    environment
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY XAUTHORITY AT_SPI_BUS_ADDRESS
    exec "$@"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: desktop.sh start|run|stop DIR ..." >&2
    exit 2
    ;;
esac
