#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The second compiler: the whole suite, window tests included, built with
# clang, warnings as errors, under AddressSanitizer and
# UndefinedBehaviorSanitizer (the workflow "sanitizers", whose test preset
# also sets their options). One build shows both that the sources are warnings-clean under
# clang as under GCC (10-gcc.sh) and that every test passes under the
# sanitizers. Every report is fatal, so a report fails its test.
# LeakSanitizer runs too, without suppressions: Qt's offscreen platform
# leaves nothing behind that it reports.
set -euo pipefail
# shellcheck source=scripts/lib/host-proven.sh
source "$(dirname "$0")/../lib/host-proven.sh"
host_proven sanitizers && exit 0
# The tests run side by side, one a core.
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)} exec cmake --workflow --preset sanitizers
