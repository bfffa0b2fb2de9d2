# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced: a private desktop session for an accessibility client. A virtual
# screen, a session D-Bus and the accessibility bus on it, with assistive
# technology switched on (scripts/lib/screen.sh); DISPLAY and
# DBUS_SESSION_BUS_ADDRESS point at them.
#   source scripts/atspi/session.sh DIR
# DIR is a scratch folder, removed on exit. `keep PID` has a process ended with
# the rest, and a PID written to DIR/program.pid is ended first. On exit every
# one is ended, by its PID, then what it started and left, and the logs in DIR
# are shown if the exit is a failure.
session_dir=${1:?usage: source scripts/atspi/session.sh DIR}
session_pids=() # in the order started; ended in reverse
# shellcheck source=scripts/lib/screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/screen.sh"

keep() { session_pids+=("$1"); }

session_end() {
    local status=$? i pid child children
    [[ -s $session_dir/program.pid ]] && stop_processes 5 "$(cat "$session_dir/program.pid")"
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        # A process ends its own helpers best; what it leaves is ended after it.
        children=$(screen_descendants "$pid")
        stop_processes 5 "$pid"
        for child in $children; do
            stop_processes 5 "$child"
        done
    done
    stop_screen "$session_dir/screen"
    if [[ $status -ne 0 ]]; then
        tail -n 20 "$session_dir"/*.log "$session_dir"/screen/*.log >&2 || true
    fi
    rm -rf "$session_dir"
}
trap session_end EXIT

session_screen=$(start_screen "$session_dir/screen" 1024x768 --a11y)
{ read -r DISPLAY && read -r DBUS_SESSION_BUS_ADDRESS; } <<<"$session_screen"
export DISPLAY DBUS_SESSION_BUS_ADDRESS
