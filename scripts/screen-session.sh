# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the screenshot scripts: a virtual screen of their own, bare or
# with a window manager, the program started on it and stopped, and its
# controls found by name and clicked.
#   source scripts/screen-session.sh [PLACES]
#       PLACES: the controls' places, as scripts/control-places.sh makes them
#   open_screen DIR SIZE [--wm]    the screen (scripts/lib/screen.sh), its files
#                                  in the scratch folder DIR; both go on exit
#   start SCALE COMMAND [ARG...]   starts the program at QT_SCALE_FACTOR=SCALE
#                                  and sets window to its main window's id
#   stop                           ends it
#   await_window TITLE             prints the id of the window of that title,
#                                  once it shows, within 60 s
#   point NAME                     the middle of a control in the window, at the scale
#   hover NAME, click NAME [BUTTON]
#   walk_to_the_read               the README's walk-through up to the read
session_places=${1:-}
session_dir=
session_pid=
session_scale=1
window=

# shellcheck source=scripts/lib/screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/screen.sh"

close_session() {
    stop
    if [[ -n $session_dir ]]; then
        stop_screen "$session_dir/screen"
        rm -rf "$session_dir"
    fi
}

open_screen() {
    session_dir=$1
    trap close_session EXIT
    DISPLAY=$(start_screen "$session_dir/screen" "${@:2}")
    export DISPLAY QT_QPA_PLATFORM=xcb
}

await_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 | grep . ||
        { echo "screen-session: no window «$1» showed within 60 s" >&2 && return 1; }
}

start() {
    session_scale=$1
    QT_SCALE_FACTOR=$1 "${@:2}" &
    session_pid=$!
    # The title names the protocol when it is not MESI: "Form1 — MOESI".
    window=$(await_window 'Form1( — [A-Z]+)?')
    sleep 0.5
}
stop() {
    [[ -n $session_pid ]] || return 0
    kill "$session_pid" 2>/dev/null || true
    wait "$session_pid" || true
    session_pid=
}

point() {
    [[ -f $session_places ]] || { echo "screen-session: no places given to find $1 by" >&2 && return 1; }
    jq -er --arg name "$1" --argjson scale "$session_scale" 'if has($name) then .[$name] |
        "\((.x + .width / 2) * $scale | floor) \((.y + .height / 2) * $scale | floor)" else empty end' \
        "$session_places" || { echo "screen-session: no control $1 in $session_places" >&2 && return 1; }
}
hover() {
    local at x y
    at=$(point "$1") || return 1
    read -r x y <<<"$at"
    xdotool mousemove --window "$window" "$x" "$y"
}
click() {
    hover "$1"
    xdotool click "${2:-1}"
}

# Processor 2 reads block 5, which processor 1 holds Modified.
walk_to_the_read() {
    click wr
    click Button5 # processor 1 writes block 5: it holds it Modified
    sleep 1
    click RadioButton2
    click rd
    click Button5
}
