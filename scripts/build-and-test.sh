#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures, builds and runs every test of one preset of CMakePresets.json:
# the stages that differ only in compiler or flags are this one script.
#   scripts/build-and-test.sh gcc|clang|sanitizers
set -euo pipefail
preset=${1:?usage: scripts/build-and-test.sh PRESET}
cd "$(dirname "$0")/.."
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
