#!/usr/bin/env bash
# The whole suite, window tests included, built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer. Every report is fatal, so a
# report fails its test. LeakSanitizer runs too, without suppressions: Qt's
# offscreen platform leaves nothing behind that it reports.
set -euo pipefail
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DMESI_WERROR=ON -DCMAKE_CXX_FLAGS="$sanitize"
cmake --build build/asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
