#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails on any shell script ShellCheck finds fault with, at every level it
# reports, down to style: every *.sh and every other file that starts with a
# shell's #! line. What a script sources is checked as it is sourced there; the
# paths of "# shellcheck source=" are from the project's top folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh test
# The files git tracks; in an unpacked source tarball, which has no .git, all.
files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z
    else
        find . \( -path ./build -o -path ./.git \) -prune -o -type f -print0
    fi
}
scripts=()
while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue
    if [[ $file == *.sh ]] || head -c 100 "$file" | head -n 1 | grep -aqE '^#! ?/(usr/)?bin/(env )?(ba|da)?sh( |$)'; then
        scripts+=("$file")
    fi
done < <(files)
shellcheck --external-sources --severity=style "${scripts[@]}"
echo "${#scripts[@]} shell scripts clean under $(shellcheck --version | sed -n 's/^version: /ShellCheck /p')"
