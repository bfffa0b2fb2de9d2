# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the screenshot scripts: a virtual screen, bare or with a window
# manager, the program started on it and stopped, and clicks at a control's
# place in the window at 96 dpi. The sourcing script sets display and program;
# start sets window and scale.

# Opens the virtual screen of the given size, e.g. 1024x768, closed on exit.
open_screen() {
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp &
    xvfb=$!
    trap 'kill "$xvfb"' EXIT
    export DISPLAY=$display QT_QPA_PLATFORM=xcb
    for _ in $(seq 50); do
        xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.1
    done
}

# The same screen with a window manager (openbox), which frames and places the
# windows as a desktop does; both closed on exit.
open_desktop() {
    open_screen "$1"
    openbox &
    openbox=$!
    trap 'kill "$openbox" "$xvfb"' EXIT
    sleep 1
}

# Starts the program at the given scale and sets window to its X window.
window=
start() {
    QT_SCALE_FACTOR=$1 "$program" &
    program_pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    scale=$1
    sleep 0.5
}
stop() {
    kill "$program_pid"
    wait "$program_pid" || true
}

# The middle of a control, given by its place in the window at 96 dpi, at the scale.
point() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v s="$scale" \
        'BEGIN { printf "%d %d", (x + w / 2) * s, (y + h / 2) * s }'
}
click() {
    # shellcheck disable=SC2046 # the point is two words
    xdotool mousemove --window "$window" $(point "$@") click 1
}
