#!/usr/bin/env bash
# The same build and tests with Clang, warnings as errors: the sources stay
# clean under both compilers, not just the one the ordinary build uses.
set -euo pipefail
exec bash "$(dirname "$0")/../build-and-test.sh" clang
