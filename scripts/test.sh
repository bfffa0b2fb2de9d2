#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Each stage
# is a script in scripts/test.d, run in the order of its name; any failure stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
export QTEST_DISABLE_STACK_DUMP=1
for stage in scripts/test.d/*.sh; do
    echo "=== ${stage##*/}"
    bash "$stage"
done
echo "=== all stages passed"
