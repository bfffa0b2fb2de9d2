#!/usr/bin/env bash
# A lesson through AT-SPI, the bus Linux screen readers read programs through:
# the program (built by 10-gcc.sh) on a virtual screen, in a private D-Bus
# session with its accessibility bus, driven and read by scripts/atspi/lesson.py
# while Orca, the screen reader, listens and speaks.
# Every process started is ended by its PID, however the stage ends.
set -euo pipefail
program=build/gcc/app/mesi-simulator
[[ -x $program ]] || { echo "$program is missing: run scripts/test.d/10-gcc.sh first" >&2; exit 1; }
scripts/install-deps.sh atspi

start=$(date +%s%N)
source scripts/atspi/session.sh
unset QT_QPA_PLATFORM
source scripts/atspi/orca.sh

timeout 120 /usr/bin/python3 scripts/atspi/lesson.py "$program" "$work/program.pid" "$work/heard"
# Orca, listening all along, said each phrase the client heard, but perhaps
# one that the next followed at once.
orca_said | cut -d " " -f 2- >"$work/said"
missing=0
while IFS=$'\t' read -r kind phrase; do
    if grep -qF -- "$phrase" "$work/said"; then
        echo "Orca said: $(grep -F -- "$phrase" "$work/said" | head -n 1)"
    elif [[ $kind == may ]]; then
        echo "Orca did not say, as the next phrase came at once: $phrase"
    else
        echo "Orca did not say: $phrase" >&2
        missing=1
    fi
done <"$work/heard"
[[ $missing -eq 0 ]]
echo "the lesson took $((($(date +%s%N) - start) / 1000000)) ms"
