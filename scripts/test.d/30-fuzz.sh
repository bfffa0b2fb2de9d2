#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# libFuzzer over the model: each input is a sequence of clicks and tick runs
# (tests/stress/step_notation.h), every step checked as the random tester checks
# it, under AddressSanitizer and UndefinedBehaviorSanitizer. Starts from the
# seeds in fuzz/seeds.txt and runs a minute; MESI_FUZZ_SECONDS=600 runs longer.
# Then the lesson reader, half a minute.
set -euo pipefail
# shellcheck source=scripts/lib/host-proven.sh
source "$(dirname "$0")/../lib/host-proven.sh"
host_proven fuzz && exit 0
seconds=${MESI_FUZZ_SECONDS:-60}
out=build/fuzz # the preset's binary directory
cmake --workflow --preset fuzz
mkdir -p "$out/corpus"
"$out/fuzz/mesi_fuzz_seeds" fuzz/seeds.txt "$out/corpus"
# 256 steps an input at most: long enough for a full queue, short enough to run fast.
status=0
"$out/fuzz/mesi_fuzz_steps" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" >"$out/fuzz.log" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 60 "$out/fuzz.log"
    echo "fuzzing failed; the input is in $out/crash-*" >&2
    exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$out/fuzz.log"

# The lesson reader: every input read and run, or refused with a message
# (fuzz/fuzz_lesson.cpp), from the example lessons; MESI_FUZZ_LESSON_SECONDS.
mkdir -p "$out/lesson-corpus"
cp examples/*.mesi "$out/lesson-corpus/"
status=0
"$out/fuzz/mesi_fuzz_lesson" -max_total_time="${MESI_FUZZ_LESSON_SECONDS:-30}" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$out/lesson-" "$out/lesson-corpus" \
    >"$out/fuzz-lesson.log" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 60 "$out/fuzz-lesson.log"
    echo "fuzzing the lesson reader failed; the input is in $out/lesson-crash-*" >&2
    exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$out/fuzz-lesson.log"
