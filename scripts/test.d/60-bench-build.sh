#!/usr/bin/env bash
# Builds the benchmarks, warnings as errors, so that they keep compiling. Runs
# none of them: their figures come from scripts/bench.sh, never from CI.
set -euo pipefail
cmake --preset bench
cmake --build --preset bench
