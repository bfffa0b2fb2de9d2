#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one Google Benchmark program of several builds side by side, the builds
# taking turns round by round, and prints each benchmark's median per build:
# the before and after of a change, measured in one run.
#
#   bench/compare_builds.sh PROGRAM FILTER BUILD_DIR...
#   bench/compare_builds.sh mesi_tick_benchmark redraw build/bench-before build/bench
set -euo pipefail
[[ $# -ge 3 ]] || { sed -n '2,7p' "$0"; exit 2; }
program=$1 filter=$2
shift 2
rounds=6
export QT_QPA_PLATFORM=offscreen
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 0; round < rounds; ++round)); do
    for build in "$@"; do
        "$build/bench/$program" --benchmark_filter="$filter" --benchmark_min_time=0.3 \
            --benchmark_format=json 2>/dev/null |
            jq -r --arg build "$build" \
                '.benchmarks[] | "\($build) \(.name) \(.real_time) \(.time_unit)"' >>"$results"
    done
done
# Median of the rounds for each build and benchmark, in the order first seen.
awk '{ key = $1 " " $2; if (!(key in n)) order[++keys] = key; v[key, ++n[key]] = $3; unit[key] = $4 }
     END {
         for (k = 1; k <= keys; ++k) {
             key = order[k]; m = n[key]
             for (i = 1; i <= m; ++i) s[i] = v[key, i]
             for (i = 2; i <= m; ++i) for (j = i; j > 1 && s[j-1] > s[j]; --j) { t = s[j]; s[j] = s[j-1]; s[j-1] = t }
             median = m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
             split(key, part, " ")
             printf "%-28s %-40s %10.2f %s (median of %d)\n", part[1], part[2], median, unit[key], m
         }
     }' "$results"
