#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The ordinary build with GCC, warnings as errors, and all tests.
set -euo pipefail
exec bash "$(dirname "$0")/../build-and-test.sh" gcc
