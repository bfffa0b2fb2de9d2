#!/usr/bin/env bash
# The ordinary build with GCC, warnings as the project keeps them, and all tests.
set -euo pipefail
cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DMESI_WERROR=ON
cmake --build build/gcc
ctest --test-dir build/gcc --output-on-failure -j "$(nproc)"
