#!/usr/bin/env bash
# A lesson through AT-SPI, the bus Linux screen readers read programs through:
# the program (built by 10-gcc.sh) on a virtual screen, in a private D-Bus
# session with its accessibility bus, driven and read by scripts/atspi/lesson.py.
# Every process started here is ended here, by its PID, however the stage ends.
set -euo pipefail
program=build/gcc/app/mesi-simulator
[[ -x $program ]] || { echo "$program is missing: run scripts/test.d/10-gcc.sh first" >&2; exit 1; }
scripts/install-deps.sh atspi

work=$(mktemp -d)
pids=() # in the order started; ended in reverse, each after what it started
# The PIDs of a process's descendants, deepest first.
descendants() {
    local child
    for child in $(pgrep -P "$1" || true); do
        descendants "$child"
        echo "$child"
    done
}
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
}
stop_all() {
    local status=$? pid child
    [[ -s $work/program.pid ]] && stop "$(cat "$work/program.pid")"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        for child in $(descendants "$pid"); do
            stop "$child"
        done
        stop "$pid"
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

unset QT_QPA_PLATFORM
start=$(date +%s%N)
timeout 120 /usr/bin/python3 scripts/atspi/lesson.py "$program" "$work/program.pid"
echo "the lesson took $((($(date +%s%N) - start) / 1000000)) ms"
