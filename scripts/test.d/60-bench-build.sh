#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the benchmarks, warnings as errors, so that they keep compiling. Runs
# none of them: their figures come from scripts/bench.sh, never from CI.
set -euo pipefail
# shellcheck source=scripts/lib/host-proven.sh
source "$(dirname "$0")/../lib/host-proven.sh"
host_proven bench && exit 0
cmake --workflow --preset bench
