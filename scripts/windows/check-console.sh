#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The batch run from the unpacked zip, as cmd.exe runs it: "mesi-simulator"
# typed without an extension finds the console twin (mesi-simulator.com),
# whose output and exit status reach the shell; the windowed .exe, given
# --batch, prints as well; --compare's table and, in a console of its own
# rather than a pipe, its Russian letters whole.
#   check-console.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
examples=$(realpath "$(dirname "$0")/../../examples")
export WINEPREFIX=${MESI_WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build/windows/wine}
export WINEDLLOVERRIDES=mscoree,mshtml= WINEDEBUG=-all
unset WINEPATH DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
folder=$(echo "$work"/*/)
cp "$examples/walkthrough.mesi" "$examples/reference-stream.mesi" "$folder/"
printf '1 read 5\r\nexpect M5 | | |\r\n' >"$folder/wrong.mesi"
printf '1 read 13\r\n' >"$folder/bad.mesi"
printf '# nothing to check\r\n' >"$folder/empty.mesi"

# Runs a command line in cmd.exe in the unpacked folder; prints its output,
# then "status N" with cmd's %ERRORLEVEL% after it (which cmd also exits with).
in_cmd() {
    (cd "$folder" && wine cmd /c "$1 & call echo status %^errorlevel%" 2>"$work/err" | tr -d '\r') ||
        true
}
fail() {
    echo "check-console: $1" >&2
    exit 1
}

out=$(in_cmd "mesi-simulator --batch walkthrough.mesi")
grep -q '^шаг 1, строка 3: 1 write 5$' <<<"$out" || fail "no steps printed: $out"
grep -q '^совпало ожиданий: 4 из 4$' <<<"$out" || fail "no summary printed: $out"
grep -q '^status 0$' <<<"$out" || fail "a lesson that holds: $(tail -n 1 <<<"$out")"
out=$(in_cmd "mesi-simulator --batch wrong.mesi")
grep -q 'wrong.mesi:2: ожидалось M5 | | |, получено E5 | | |$' <<<"$out" || fail "no mismatch: $out"
grep -q '^status 1$' <<<"$out" || fail "a failed expect: $(tail -n 1 <<<"$out")"
out=$(in_cmd "mesi-simulator --batch empty.mesi")
grep -q '^status 1$' <<<"$out" || fail "a lesson with nothing to check: $(tail -n 1 <<<"$out")"
grep -q '^empty.mesi: в уроке нет ни одного шага: проверять нечего' "$work/err" ||
    fail "nothing to check, and not said: $(cat "$work/err")"
out=$(in_cmd "mesi-simulator --bogus")
grep -q '^status 2$' <<<"$out" || fail "an unknown option: $(tail -n 1 <<<"$out")"
out=$(in_cmd "mesi-simulator --batch bad.mesi")
grep -q '^status 2$' <<<"$out" || fail "a faulty lesson: $(tail -n 1 <<<"$out")"
grep -q "^bad.mesi:1:8: ожидался номер блока от 1 до 12, найдено «13»" "$work/err" ||
    fail "no fault on standard error: $(cat "$work/err")"
out=$(in_cmd "mesi-simulator.exe --batch walkthrough.mesi")
grep -q '^совпало ожиданий: 4 из 4$' <<<"$out" || fail "the .exe printed no summary: $out"
out=$(in_cmd "mesi-simulator --compare=msi,mesi,moesi reference-stream.mesi")
grep -q '^передач из кэша в кэш                0     0      3$' <<<"$out" || fail "no comparison: $out"
grep -q '^транзакций шины, как в учебниках     8     7      7$' <<<"$out" || fail "no bus total: $out"
grep -q '^status 0$' <<<"$out" || fail "a comparison that holds: $(tail -n 1 <<<"$out")"

# A console rather than a pipe: script(1) gives Wine a terminal, which Wine's
# console draws on. A letter written a byte at a time would come out as one
# replacement character per byte.
(cd "$folder" && script -qec "wine cmd /c mesi-simulator --compare=msi,mesi,moesi reference-stream.mesi" \
    "$work/console" </dev/null >/dev/null 2>&1) || fail "the comparison in a console failed"
grep -q 'транзакций' "$work/console" || fail "no comparison in a console: $(head -c 600 "$work/console")"
if grep -q $'\xef\xbf\xbd' "$work/console"; then
    fail "letters broken in a console: $(head -c 600 "$work/console")"
fi
echo "check-console: mesi-simulator --batch and --compare print and set the exit status in cmd.exe, Russian whole in its console"
