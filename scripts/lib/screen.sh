# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced: a virtual screen of the caller's own, on the first free display
# number, with what a desktop adds to it on request.
#   start_screen DIR SIZE [--wm] [--a11y] [--watch PID]
#       Starts Xvfb at SIZE (WIDTHxHEIGHT); with --wm, openbox framing its
#       windows; with --a11y, a session bus and its accessibility bus, with
#       assistive technology switched on. Prints the display (":N") and, with
#       --a11y, the session bus's address on a second line. DIR (made if need
#       be) holds the logs, the sockets and the list of what was started. Each
#       part has 20 s to answer; if one does not, its log is shown, everything
#       is ended and the status is 1. A watcher ends it all too if PID (by
#       default this shell) ends without a stop_screen.
#   stop_screen DIR
#       Ends what start_screen DIR started, and what those started, by PID:
#       TERM, then KILL what is left after 5 s.
# Every process started has its output in a log in DIR, so that a caller may
# take what start_screen prints with $(...).

# The PIDs of a process's descendants, deepest first.
screen_descendants() {
    local child
    for child in $(pgrep -P "$1" || true); do
        screen_descendants "$child"
        echo "$child"
    done
}

# shellcheck source=scripts/lib/stop.sh
source "$(dirname "${BASH_SOURCE[0]}")/stop.sh"

stop_screen() {
    local dir=$1 name pid pids=()
    [[ -f $dir/pids ]] || return 0
    while read -r name pid; do
        # The watcher stops the screen from within itself.
        [[ $pid == "$BASHPID" ]] && continue
        mapfile -t -O "${#pids[@]}" pids < <(screen_descendants "$pid")
        pids+=("$pid")
    done < <(tac "$dir/pids")
    rm -f "$dir/pids"
    stop_processes 5 "${pids[@]}"
}

# screen_started DIR NAME: the last background process is part NAME of the screen.
screen_started() { echo "$2 $!" >>"$1/pids"; }

# screen_ready DIR NAME COMMAND...: waits up to 20 s for COMMAND to succeed
# while part NAME runs; else shows its log, ends the screen and fails.
screen_ready() {
    local dir=$1 name=$2 pid
    shift 2
    pid=$(awk -v name="$name" '$1 == name { print $2 }' "$dir/pids")
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    "$@" >/dev/null 2>&1 && return 0
    if kill -0 "$pid" 2>/dev/null; then
        echo "start_screen: $name did not answer within 20 s; its log:" >&2
    else
        echo "start_screen: $name ended before it was ready; its log:" >&2
    fi
    cat "$dir/$name.log" >&2
    stop_screen "$dir"
    return 1
}

start_screen() {
    local usage="usage: start_screen DIR SIZE [--wm] [--a11y] [--watch PID]"
    local dir=${1:-} size=${2:-} wm=0 a11y=0 watched=$$ tool tools=(Xvfb xprop pgrep)
    [[ -n $dir && $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "$usage" >&2 && return 2; }
    shift 2
    while (($# > 0)); do
        case $1 in
        --wm)
            wm=1
            tools+=(openbox)
            ;;
        --a11y)
            a11y=1
            tools+=(dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher)
            ;;
        --watch)
            [[ ${2:-} =~ ^[0-9]+$ ]] || { echo "start_screen: --watch needs a PID" >&2 && return 2; }
            watched=$2
            shift
            ;;
        *) echo "$usage" >&2 && return 2 ;;
        esac
        shift
    done
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || {
            echo "start_screen: $tool is missing: scripts/install-deps.sh test" >&2
            return 1
        }
    done
    mkdir -p "$dir" || return 1
    stop_screen "$dir" # what an earlier start in DIR may have left
    rm -f "$dir/display" "$dir/bus"

    # -displayfd: Xvfb takes the first free display number and writes it.
    # -noreset: by default the server resets as its last client leaves, and
    # a client that connects meanwhile is refused; on a loaded machine
    # openbox, coming just after the check below, met that reset now and then.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" \
        </dev/null >"$dir/xvfb.log" 2>&1 &
    screen_started "$dir" xvfb
    screen_ready "$dir" xvfb test -s "$dir/display" || return 1
    local display bus=unix:path=$dir/bus
    display=:$(cat "$dir/display")
    # The number is written as the server starts to listen; a client, openbox
    # above all, may give up at once on a display it cannot yet open.
    screen_ready "$dir" xvfb env DISPLAY="$display" xprop -root || return 1

    if ((wm)); then
        # openbox is ready once it has claimed the screen.
        DISPLAY=$display openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
        screen_started "$dir" openbox
        screen_ready "$dir" openbox env DISPLAY="$display" \
            sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || return 1
    fi

    if ((a11y)); then
        dbus-daemon --session --nofork --address="$bus" </dev/null >"$dir/session-bus.log" 2>&1 &
        screen_started "$dir" session-bus
        screen_ready "$dir" session-bus dbus-send --bus="$bus" --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.Peer.Ping || return 1
        # The launcher starts the accessibility bus and its registry, ended
        # with it as its descendants; its socket goes in DIR.
        rm -rf "$dir/runtime"
        mkdir -m 700 "$dir/runtime" || return 1
        DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus XDG_RUNTIME_DIR=$dir/runtime \
            /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null \
            >"$dir/accessibility-bus.log" 2>&1 &
        screen_started "$dir" accessibility-bus
        screen_ready "$dir" accessibility-bus dbus-send --bus="$bus" --print-reply \
            --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
            string:org.a11y.Status string:IsEnabled variant:boolean:true || return 1
    fi

    # Ends the screen if the watched process is gone without a stop_screen.
    # A stop ends the watcher at once, even in its sleep.
    (
        trap 'exit 0' TERM
        while kill -0 "$watched" 2>/dev/null; do
            sleep 1 &
            wait $!
        done
        stop_screen "$dir"
    ) </dev/null >/dev/null 2>&1 &
    screen_started "$dir" watcher

    echo "$display"
    ((a11y)) && echo "$bus"
    return 0
}
