# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by scripts/test.sh: the wall time and the CPU time of each step, and
# a table of them.
#   time_step NAME COMMAND [ARG...]   runs COMMAND in this shell, records its
#                                     times under NAME, returns its status
#   print_time_table                  the table so far, with the totals and
#                                     the time it expects on 2 cores
# CPU time is user and system time of the processes that COMMAND started and
# that were waited for, children of children included (the kernel adds each
# waited child's time to its parent's): the fresh-machine roots' processes
# count, as chroot runs them as its children. Not counted is a process that
# outlives its parent and is reparented: a daemon such as the Wine server,
# which the Windows stage starts detached and stops at its end, and the
# accessibility stage's D-Bus buses.
time_names=()
time_walls=()
time_users=()
time_systems=()

time_file=$(mktemp)
# The user and system times, in milliseconds, of this shell's waited children,
# into children_user and children_system. Builtins only, run in this very
# shell: a subshell would count its own children alone.
children_times() {
    local user system
    times >"$time_file"
    { read -r _ && read -r user system; } <"$time_file"
    children_user=$(to_ms "$user")
    children_system=$(to_ms "$system")
}
# "1m2.345s" in milliseconds.
to_ms() {
    local minutes=${1%%m*} seconds=${1#*m}
    seconds=${seconds%s}
    echo $((10#$minutes * 60000 + 10#${seconds%.*} * 1000 + 10#${seconds#*.}))
}

time_step() {
    local name=$1 start user system status=0
    shift
    start=${EPOCHREALTIME/[.,]/}
    children_times
    user=$children_user system=$children_system
    "$@" || status=$?
    children_times
    time_names+=("$name")
    time_walls+=($(((${EPOCHREALTIME/[.,]/} - start) / 1000)))
    time_users+=($((children_user - user)))
    time_systems+=($((children_system - system)))
    return "$status"
}

# Milliseconds as minutes and seconds: 83456 is "1:23".
minutes() { printf '%d:%02d' $(($1 / 60000)) $((($1 / 1000) % 60)); }

# What a stage should take on 2 cores: its CPU time spread over both, or its
# wall time here where that is longer (a stage that waits, or runs one
# process at a time, is no quicker on more cores).
two_core_ms() {
    local cpu=$(($2 / 2))
    echo $((cpu > $1 ? cpu : $1))
}

print_time_table() {
    local i wall=0 user=0 system=0 two=0
    echo "--- time per stage (wall; CPU = user + system of its processes)"
    printf '%-24s %8s %8s %8s %8s\n' stage wall CPU user system
    for i in "${!time_names[@]}"; do
        printf '%-24s %8s %8s %8s %8s\n' "${time_names[i]}" "$(minutes "${time_walls[i]}")" \
            "$(minutes $((time_users[i] + time_systems[i])))" \
            "$(minutes "${time_users[i]}")" "$(minutes "${time_systems[i]}")"
        wall=$((wall + time_walls[i]))
        user=$((user + time_users[i]))
        system=$((system + time_systems[i]))
        two=$((two + $(two_core_ms "${time_walls[i]}" $((time_users[i] + time_systems[i])))))
    done
    printf '%-24s %8s %8s %8s %8s\n' total "$(minutes "$wall")" "$(minutes $((user + system)))" \
        "$(minutes "$user")" "$(minutes "$system")"
    echo "expected on 2 cores: about $(minutes "$two") (each stage's CPU time over 2, or its wall time where longer)"
    if ((two > 40 * 60000)); then
        echo "That is over 40 minutes: too slow for a new 2-core CI machine starting from nothing."
    fi
}
