# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced: a private desktop session for an accessibility client. A virtual
# screen, a session D-Bus and the accessibility bus on it, with assistive
# technology switched on; DISPLAY and DBUS_SESSION_BUS_ADDRESS point at them.
# $work is a scratch folder; `pids+=(PID)` has a process ended with the rest,
# and a PID written to $work/program.pid is ended first. On exit every one is
# ended, by its PID, then what it started and left, and the logs in
# $work are shown if the exit is a failure.

work=$(mktemp -d)
pids=() # in the order started; ended in reverse
# The PIDs of a process's descendants, deepest first.
descendants() {
    local child
    for child in $(pgrep -P "$1" || true); do
        descendants "$child"
        echo "$child"
    done
}
# Ends a process: TERM, then KILL if it is still there after $2 seconds (5).
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq $((${2:-5} * 10))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "$(ps -o comm= -p "$1") ($1) ignored TERM for ${2:-5} s: killed" >&2
    kill -KILL "$1" 2>/dev/null || true
}
stop_all() {
    local status=$? pid child children
    [[ -s $work/program.pid ]] && stop "$(cat "$work/program.pid")"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        # A process ends its own helpers best; what it leaves is ended after it.
        children=$(descendants "$pid")
        stop "$pid"
        for child in $children; do
            stop "$child"
        done
    done
    if [[ $status -ne 0 ]]; then
        tail -n 20 "$work"/*.log >&2 || true
    fi
    rm -rf "$work"
}
trap stop_all EXIT

# Waits up to five seconds for a file to appear with something in it.
await() {
    for _ in $(seq 50); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    echo "$2 did not start" >&2
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
await "$work/display" Xvfb
export DISPLAY=:$(cat "$work/display")

dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-pid=3 3>"$work/bus.pid" \
    2>"$work/session-bus.log" &
pids+=($!)
await "$work/bus.pid" "the session bus"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus

# The launcher starts the accessibility bus, which starts the registry; they
# are ended with it, as its descendants.
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/accessibility-bus.log" &
pids+=($!)
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null

