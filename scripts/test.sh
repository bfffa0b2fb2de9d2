#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Each stage
# is a script in scripts/test.d, run in the order of its name; any failure stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
export QT_QPA_PLATFORM=offscreen
export QTEST_DISABLE_STACK_DUMP=1
# Qt wants a private runtime folder; CI shells have none.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for stage in scripts/test.d/*.sh; do
    echo "=== ${stage##*/}"
    bash "$stage" 2>&1 | tee -a "$log"
done
# Every stage passed; sum what CTest ran in each build.
passed=$(awk '/ tests failed out of / { total += $NF } END { print total + 0 }' "$log")
echo "=== all stages passed"
echo "$passed passed, 0 failed"
