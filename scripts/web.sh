#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The simulator as a web page, in one command: installs what it needs, builds
# Qt for the web once into the cache, builds the page and the tests, runs the
# tests that need no window under node and the window tests in headless
# Chromium, and leaves in build/web/site the folder to put on any web server.
# scripts/serve-web.sh serves that folder on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web

qt=$(scripts/web/build-qt.sh)
EMSDK=$(scripts/web/emsdk.sh)
export EMSDK
export NODE_PATH=/usr/share/nodejs   # Debian's acorn, for the optimised link
export EMSDK_PYTHON=/usr/bin/python3 # Debian's, whatever else is on the PATH
build=build/web
# CMake keeps the toolchain of its first run: a Qt built anew needs a new build.
if [[ -f $build/CMakeCache.txt && $(cat "$build/qt-prefix" 2>/dev/null) != "$qt" ]]; then
    rm -rf "$build"
fi
mkdir -p "$build"
echo "$qt" >"$build/qt-prefix"

# Qt's toolchain file loads Debian's Emscripten one. A static Qt links its
# plugins only while automatic plugin inclusion is on; without the platform
# plugin the page aborts at start, so it is set on here, whatever a
# preloaded cache or an outer project says.
# This emscripten loads the .wasm with fetch() wherever fetch exists, which
# node has too but which cannot read a file: node runs the tests without it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cmake --build "$build"

# The folder to serve: the page of web/page, the program and its licences.
# Brotli at its best takes most of a minute on the .wasm: it runs while the
# tests do.
scripts/web/make-site.sh "$build/program" "$qt" "$build/site" >"$build/site.log" 2>&1 &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT

# Node runs the programs without a window (CMake's emulator for this build).
ctest --test-dir "$build" --output-on-failure --output-junit junit.xml -j "$(nproc)"
mapfile -t window_tests <"$build/browser-tests/list.txt"
node --test-reporter=tap --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination="$build/browser-tests.tap" \
    web/run-tests.mjs "$build/browser-tests" "${window_tests[@]}"

status=0
wait "$site" || status=$?
trap - EXIT
cat "$build/site.log"
if [[ $status != 0 ]]; then
    echo "web.sh: writing the site failed" >&2
    exit "$status"
fi
echo "Try it: scripts/serve-web.sh, then open http://127.0.0.1:8080/"
