#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails on C++ that clang-format (.clang-format) would change: run
# `clang-format -i FILE` on what it lists; and on an include that goes up or
# sideways between the source folders (scripts/include-layers.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
# The files git tracks; in an unpacked source tarball, which has no .git, all.
cxx() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z '*.cpp' '*.h'
    else
        find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print0
    fi
}
cxx | xargs -0 clang-format --dry-run --Werror
echo "$(cxx | tr -cd '\0' | wc -c) C++ files formatted as .clang-format says"
scripts/include-layers.sh
