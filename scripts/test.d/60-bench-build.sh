#!/usr/bin/env bash
# Builds the benchmarks, warnings as errors, so that they keep compiling. Runs
# none of them: their figures come from scripts/bench.sh, never from CI.
set -euo pipefail
cmake -S . -B build/bench-ci -G Ninja -DCMAKE_BUILD_TYPE=Release -DMESI_BUILD_TESTS=OFF \
    -DMESI_BUILD_BENCH=ON -DMESI_WERROR=ON
cmake --build build/bench-ci
