#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build: cross-built, every test run under Wine, the zip written
# and started (scripts/windows.sh). Skipped inside the fresh-machine stage's
# debootstrapped roots: it runs there on this same machine's behalf, and would
# cross-build Qt again in each root.
set -euo pipefail
if ischroot; then
    echo "80-windows: skipped inside a chroot"
    exit 0
fi
exec scripts/windows.sh
