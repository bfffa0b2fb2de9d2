#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A lesson and an exercise through AT-SPI, the bus Linux screen readers read
# programs through: the program (built by 10-gcc.sh) on a virtual screen, in a
# private D-Bus session with its accessibility bus, driven and read by
# scripts/atspi/lesson.py and exercise.py while Orca, the screen reader,
# listens and speaks.
# Every process started is ended by its PID, however the stage ends.
set -euo pipefail
program=build/gcc/program/mesi-simulator
[[ -x $program ]] || { echo "$program is missing: run scripts/test.d/10-gcc.sh first" >&2; exit 1; }
scripts/install-deps.sh atspi
# shellcheck source=scripts/lib/host-proven.sh
source "$(dirname "$0")/../lib/host-proven.sh"
host_ran "the lesson and the exercise with Orca" && exit 0

start=$(date +%s%N)
work=$(mktemp -d)
source scripts/atspi/session.sh "$work"
unset QT_QPA_PLATFORM
source scripts/atspi/orca.sh "$work"

# A client drives the program and writes what Orca must say, then keeps the
# program while Orca, listening all along and slower on a loaded machine,
# catches up: each phrase marked "must" is waited for in Orca's log, to a
# deadline. Orca may not say one that the next followed at once ("may").
#   listen NAME COMMAND...   COMMAND gets the PID file, the phrases' file and
#                            the file that releases it as its last arguments
missing=0
listen() {
    local name=$1 client kind phrase must
    shift
    rm -f "$work/$name.heard" "$work/$name.caught-up"
    timeout 240 "$@" "$work/program.pid" "$work/$name.heard" "$work/$name.caught-up" &
    client=$!
    keep "$client"
    while [[ ! -e $work/$name.heard ]] && kill -0 "$client" 2>/dev/null; do
        sleep 0.1
    done
    if [[ -e $work/$name.heard ]]; then
        mapfile -t must < <(sed -n 's/^must\t//p' "$work/$name.heard")
        orca_awaits 60 "${must[@]}" || echo "Orca had not said every phrase within 60 s" >&2
    fi
    touch "$work/$name.caught-up"
    wait "$client" || missing=1
    orca_said | cut -d " " -f 2- >"$work/said"
    while IFS=$'\t' read -r kind phrase; do
        if grep -qF -- "$phrase" "$work/said"; then
            echo "Orca said: $(grep -F -- "$phrase" "$work/said" | head -n 1)"
        elif [[ $kind == may ]]; then
            echo "Orca did not say, as the next phrase came at once: $phrase"
        else
            echo "Orca did not say: $phrase" >&2
            missing=1
        fi
    done < <(cat "$work/$name.heard" 2>/dev/null || true)
}

# A lesson clicked through AT-SPI; then the exercise by keys alone: the first
# step said as its window opens, the marks as the focus reaches «Дальше»,
# the next step after it.
# Each client waits for Orca to say a step's phrase before the next step.
export MESI_ORCA_DEBUG=$work/orca.debug
listen lesson /usr/bin/python3 scripts/atspi/lesson.py "$program"
listen exercise /usr/bin/python3 scripts/atspi/exercise.py "$program" examples/read-miss-no-copy.mesi
[[ $missing -eq 0 ]]
echo "the lesson and the exercise took $((($(date +%s%N) - start) / 1000000)) ms"
