#!/usr/bin/env bash
# The same build and tests with Clang, warnings as errors: the sources stay
# clean under both compilers, not just the one the ordinary build uses.
set -euo pipefail
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMESI_WERROR=ON
cmake --build build/clang
ctest --test-dir build/clang --output-on-failure -j "$(nproc)"
