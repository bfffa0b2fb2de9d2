#!/usr/bin/env bash
# One start and close of the program (built by 10-gcc.sh) under valgrind's
# memcheck, offscreen. A preloaded helper clicks one block and closes the
# window. Fails on a definite leak or a memory error whose stack passes
# through the project's own sources; Qt's and the system's own are not ours.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/40-valgrind
root=$(pwd)
out=build/stress-valgrind
program=build/gcc/app/mesi-simulator
[[ -x $program ]] || { echo "$program is missing: run scripts/test.d/10-gcc.sh first" >&2; exit 1; }
mkdir -p "$out"
# Qt's headers insist on position-independent code.
g++ -std=c++20 -shared -fPIC -O1 "$here/close_window.cpp" -o "$out/libclose_window.so" \
    $(pkg-config --cflags --libs Qt6Widgets)
log=$out/memcheck.log
status=0
QT_QPA_PLATFORM=offscreen LD_PRELOAD="$root/$out/libclose_window.so" \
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
# stack names a file of app/ or model/.
ours=$(awk -v app="$root/app/" -v model="$root/model/" '
    /^==[0-9]+== *$/ { if (record ~ app || record ~ model) printf "%s\n", record; record = ""; next }
    { record = record $0 "\n" }
    END { if (record ~ app || record ~ model) printf "%s\n", record }' "$log")
if [[ -n "$ours" ]]; then
    echo "$ours"
    echo "memcheck found definite leaks or errors in the project's own code (above)" >&2
    exit 1
fi
echo "no definite leak and no memory error through the project's sources"
