#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# One start and close of the program (built by 10-gcc.sh) under valgrind's
# memcheck, offscreen. A preloaded helper (tests/valgrind/, built with the
# program) clicks one block and closes the window. Fails on a definite leak or
# a memory error whose stack passes through the project's own sources; Qt's and
# the system's own are not ours.
set -euo pipefail
root=$(pwd)
out=build/stress-valgrind
program=build/gcc/program/mesi-simulator
helper=build/gcc/tests/valgrind/libmesi_close_window.so
for built in "$program" "$helper"; do
    [[ -f $built ]] || { echo "$built is missing: run scripts/test.d/10-gcc.sh first" >&2; exit 1; }
done
mkdir -p "$out"
log=$out/memcheck.log
status=0
QT_QPA_PLATFORM=offscreen LD_PRELOAD="$root/$helper" \
    timeout -s KILL 300 valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --num-callers=50 --fullpath-after= --log-file="$log" \
    "$program" || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 40 "$log"
    echo "the program under valgrind ended with status $status" >&2
    exit 1
fi
grep -E 'definitely lost:|indirectly lost:|ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== *//'
# Each record ends at a line with nothing after the pid; keep those whose
# stack names a file of program/, app/ or model/.
ours=$(awk -v program="$root/program/" -v app="$root/app/" -v model="$root/model/" '
    function ours() { return record ~ program || record ~ app || record ~ model }
    /^==[0-9]+== *$/ { if (ours()) printf "%s\n", record; record = ""; next }
    { record = record $0 "\n" }
    END { if (ours()) printf "%s\n", record }' "$log")
if [[ -n "$ours" ]]; then
    echo "$ours"
    echo "memcheck found definite leaks or errors in the project's own code (above)" >&2
    exit 1
fi
echo "no definite leak and no memory error through the project's sources"
