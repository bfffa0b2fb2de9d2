#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file says who holds its copyright and under which licence, in its own
# SPDX header or in .reuse/dep5, and every licence named has its text in
# LICENSES/: reuse lint fails on a file without.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh licences
reuse lint
