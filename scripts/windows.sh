#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build, made on this Debian machine: installs what it needs,
# cross-builds Debian's Qt for 64-bit Windows once into the cache, cross-builds
# the program and its tests with MinGW-w64, runs every test under Wine, and
# writes the portable zip build/windows/mesi-simulator-VERSION-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
tools=scripts/windows
qt=$(nice "$tools/build-qt.sh")
googletest=$(nice "$tools/build-googletest.sh")

build=build/windows
# Wine's server and prefix (build/windows/wine) before the build:
# gtest_discover_tests runs each test program at build time.
"$tools/wine-run.sh" --start
trap '"$tools/wine-run.sh" --stop' EXIT

# The cross-built Qt records the toolchain it was built with; naming it here
# keeps the build working wherever the cache is.
# -O2, as Debian builds: at -O3 GCC 12 warns falsely (-Wrestrict) inside
# std::string's operator+.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DMESI_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/$tools/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/$tools/wine-run.sh;$qt/bin" \
    -DGTest_DIR="$googletest/lib/cmake/GTest"
nice cmake --build "$build"
# Offscreen: the windows platform under Wine makes each window test many times slower.
# A start that Wine itself fails is tried once more by wine-run.sh, and only that.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --output-junit junit.xml \
    -j "$(nproc)"

zip=$("$tools/make-zip.sh" "$build" "$qt")
"$tools/check-zip.sh" "$zip"
"$tools/check-console.sh" "$zip"
echo "Windows zip: $zip ($(du -h "$zip" | cut -f1))"
