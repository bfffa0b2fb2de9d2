#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A lesson as a blind student takes it: Orca, in Russian, reading the program
# (the path given, default build/gcc/program/mesi-simulator) while xdotool types
# the keys. Prints what Orca said at each step, from its debug log's speech
# lines. Needs the atspi group of scripts/install-deps.sh, and xdotool.
#   1 a write:                      Shift+Tab to Операция, Right to Запись в
#                                   память, Shift+Tab to block 5, Space
#   2 a read of the Modified copy:  to Процессор2, back to Чтение из памяти,
#                                   block 5, Space
#   3 a refused click:              Tab to block 7, Space, and Space again
#                                   while its transfer shows
#   4 an eviction:                  Удалить из кэш блок, block 5, Space
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/gcc/program/mesi-simulator}
[[ -x $program ]] || { echo "$program is missing" >&2; exit 1; }
work=$(mktemp -d)
source scripts/atspi/session.sh "$work"

unset QT_QPA_PLATFORM
source scripts/atspi/orca.sh "$work"
# Types the keys and waits; what Orca said from the step's start is printed
# at the end.
titles=()
starts=()
step() {
    local title=$1 wait=$2
    shift 2
    titles+=("$title: $*")
    starts+=("$(date +%H:%M:%S.%6N)")
    [[ $# -eq 0 ]] || xdotool key --delay 250 "$@"
    sleep "$wait"
}
step "the window opens" 0
QT_QPA_PLATFORM=xcb "$program" 2>"$work/program.log" &
echo $! >"$work/program.pid"
window=$(xdotool search --sync --name '^Form1$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 2

step "a write" 6 shift+Tab Right shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
step "a read of the Modified copy" 8 Tab Tab Tab Tab Tab Tab Tab Tab Tab Right shift+Tab Left \
    shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
step "a read of block 7, then a refused click" 4 Tab Tab space space
step "an eviction" 6 Tab Tab Tab Tab Tab Tab Down \
    shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
orca_said >"$work/said"
for ((i = 0; i < ${#titles[@]}; i++)); do
    echo "== ${titles[i]}"
    awk -v from="${starts[i]}" -v to="${starts[i + 1]:-99}" \
        '$1 >= from && $1 < to { sub(/^[^ ]* /, "   "); print }' "$work/said"
done
