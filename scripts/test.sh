#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs every test headless. Each stage
# is a script in scripts/test.d, run in the order of its name; any failure stops the run.
# At the end, passed or not, a table gives each stage's wall time and the CPU
# time of its processes (scripts/time-table.sh says what that counts); then,
# once all passed, the count of tests from the runners' own reports.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/time-table.sh
source scripts/time-table.sh
time_step install-deps scripts/install-deps.sh test
# Every build of the run compiles through Debian's ccache, its cache in the
# project's cache folder: the stages share it with the next run, and the
# Debian 12 root (scripts/fresh-machine/in-root.sh) with this machine. An
# entry is keyed on the compiler's own bytes rather than its date, and on the
# sources' absolute paths, which the roots' clones keep (a base folder would
# hand the compiler relative paths, and __FILE__ with them). The precompiled
# headers of the window tests are cached too; no source names the date or
# time of its build. What the cache served is printed at the end.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_DIR=${CCACHE_DIR:-${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}/ccache}
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_COMPILERCHECK=content
CCACHE_STATSLOG=$(mktemp)
export CCACHE_STATSLOG
# The fresh-machine stage's root of this release skips what the stages before
# it have proven here.
export MESI_TEST_COMMAND=1
export QT_QPA_PLATFORM=offscreen
export QTEST_DISABLE_STACK_DUMP=1
# Qt wants a private runtime folder; CI shells have none.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
# The runners' reports of this run are newer than this file.
started=$(mktemp)
trap 'rm -f "$started" "$time_file" "$CCACHE_STATSLOG"' EXIT
run_stage() {
    echo "=== ${1##*/}"
    bash "$1" 2>&1
}
# "compiler cache: 812 of 1024 compiles served (79%)", from ccache's log of
# this run.
cache_served() {
    ccache --show-log-stats 2>/dev/null | awk '
        /^  Hits:/ { hits = $2; total = $4 }
        END { if (total > 0) printf "compiler cache: %d of %d compiles served (%d%%)\n", hits, total, 100 * hits / total }'
}
for stage in scripts/test.d/*.sh; do
    if ! time_step "${stage##*/}" run_stage "$stage"; then
        print_time_table
        cache_served
        echo "=== ${stage##*/} failed" >&2
        exit 1
    fi
done
print_time_table
cache_served
# Every stage passed; what the runners counted: CTest's JUnit reports and the
# TAP of Node's runner, each in its build's folder.
mapfile -t reports < <(find build -maxdepth 2 -type f \( -name junit.xml -o -name '*.tap' \) \
    -newer "$started" | sort)
echo "=== all stages passed"
/usr/bin/python3 scripts/count-tests.py "${reports[@]}"
