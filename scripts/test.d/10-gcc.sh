#!/usr/bin/env bash
# The ordinary build with GCC, warnings as errors, and all tests.
set -euo pipefail
exec bash "$(dirname "$0")/../build-and-test.sh" gcc
