#!/usr/bin/env bash
# A desktop of the tests' own for the window tests that need a real window
# manager: a virtual screen (Xvfb) on a free display number, framed by openbox.
# CTest starts it before those tests and ends it after them (a fixture).
#   desktop.sh start DIR [WIDTHxHEIGHT]   starts both, or fails within 20 s
#   desktop.sh run DIR COMMAND [ARG...]   runs COMMAND on the desktop (xcb)
#   desktop.sh stop DIR                   ends both, by the PIDs in DIR
# If CTest itself ends without the stop (killed, interrupted), a watcher
# started with them ends both all the same.
set -euo pipefail
verb=${1:?usage: desktop.sh start|run|stop DIR ...}
dir=${2:?usage: desktop.sh start|run|stop DIR ...}
shift 2

# Ends the processes whose PIDs are given: TERM, then KILL after 5 s.
end() {
    local pid alive
    kill "$@" 2>/dev/null || true
    for _ in $(seq 50); do
        alive=()
        for pid in "$@"; do
            kill -0 "$pid" 2>/dev/null && alive+=("$pid")
        done
        [[ ${#alive[@]} -eq 0 ]] && return 0
        sleep 0.1
    done
    kill -KILL "${alive[@]}" 2>/dev/null || true
}

# The watcher, openbox and Xvfb, each by the PID it left in DIR.
stop() {
    local name pids=()
    for name in watcher openbox xvfb; do
        if [[ -s $dir/$name.pid ]]; then
            pids+=("$(cat "$dir/$name.pid")")
            rm -f "$dir/$name.pid"
        fi
    done
    [[ ${#pids[@]} -eq 0 ]] || end "${pids[@]}"
}

case $verb in
start)
    size=${1:-1024x768}
    for tool in Xvfb openbox; do
        command -v "$tool" >/dev/null || {
            echo "desktop.sh: $tool is missing: scripts/install-deps.sh test" >&2
            exit 1
        }
    done
    stop # what an earlier run may have left
    mkdir -p "$dir"
    rm -f "$dir/display"
    # -displayfd: Xvfb takes the first free display number and writes it.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" \
        </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 200); do
        [[ -s $dir/display ]] && break
        kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s $dir/display ]]; then
        echo "desktop.sh: Xvfb did not start within 20 s; its log:" >&2
        cat "$dir/xvfb.log" >&2
        stop
        exit 1
    fi
    export DISPLAY=:$(cat "$dir/display")
    # openbox is ready once it owns the window manager's selection.
    openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$(cat "$dir/openbox.pid")" 2>/dev/null || break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "desktop.sh: openbox did not start within 20 s; its log:" >&2
        cat "$dir/openbox.log" >&2
        stop
        exit 1
    fi
    # Ends both when CTest, which runs this script, is gone without a stop.
    # A stop ends the watcher at once, even in its sleep.
    ctest_pid=$PPID
    xvfb=$(cat "$dir/xvfb.pid")
    openbox=$(cat "$dir/openbox.pid")
    (
        trap 'exit 0' TERM
        while kill -0 "$ctest_pid" 2>/dev/null; do
            sleep 1 &
            wait $!
        done
        end "$openbox" "$xvfb"
    ) </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/watcher.pid"
    echo "desktop $DISPLAY: Xvfb at $size, framed by openbox"
    ;;
run)
    [[ -s $dir/display ]] || { echo "desktop.sh: no desktop in $dir: its start failed" >&2; exit 1; }
    export DISPLAY=:$(cat "$dir/display")
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY XAUTHORITY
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
