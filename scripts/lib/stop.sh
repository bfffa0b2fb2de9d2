# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced: the one way the scripts end processes, by their PIDs.
#   stop_processes SECONDS PID...
#       TERM to each; KILL to any still running after SECONDS, each named on
#       standard error. Returns once all have ended.
#   process_running PID
#       Whether it runs: one that has ended but that its parent has yet to
#       reap counts as ended.
process_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

stop_processes() {
    local seconds=$1 pid alive=()
    shift
    (($# > 0)) || return 0
    kill "$@" 2>/dev/null || true
    for _ in $(seq $((seconds * 10))); do
        alive=()
        for pid in "$@"; do
            process_running "$pid" && alive+=("$pid")
        done
        ((${#alive[@]} == 0)) && return 0
        sleep 0.1
    done
    for pid in "${alive[@]}"; do
        echo "$(ps -o comm= -p "$pid") ($pid) ignored TERM for $seconds s: killed" >&2
    done
    kill -KILL "${alive[@]}" 2>/dev/null || true
}
