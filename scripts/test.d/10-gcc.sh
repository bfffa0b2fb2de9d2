#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The ordinary build with GCC, warnings as errors, and all tests: the workflow
# of CMakePresets.json, its test results also in build/gcc/junit.xml.
set -euo pipefail
# The tests run side by side, one a core.
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)} exec cmake --workflow --preset gcc
