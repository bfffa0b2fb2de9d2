#!/usr/bin/env bash
# Fails on C++ that clang-format (.clang-format) would change: run
# `clang-format -i FILE` on what it lists.
set -euo pipefail
cd "$(dirname "$0")/../.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "$(git ls-files '*.cpp' '*.h' | wc -l) C++ files formatted as .clang-format says"
