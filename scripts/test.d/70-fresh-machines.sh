#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The README's two commands on a fresh Debian 12 and a fresh Debian 13: each
# gets a minimal system made by debootstrap, a clone of the commit under test,
# and there scripts/run.sh must keep the program running and scripts/test.sh
# must pass. The two run side by side. Inside such a system this stage does
# not run again.
set -euo pipefail
if ischroot; then
    echo "inside a fresh-machine root: skipped"
    exit 0
fi
# Making and entering root file systems needs root.
if [[ $(id -u) -ne 0 ]]; then
    exec sudo --preserve-env=CI,MESI_CACHE,CCACHE_DIR,MESI_TEST_COMMAND bash "$0"
fi
cd "$(dirname "$0")/../.."
scripts/install-deps.sh fresh
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}/fresh-machine
commit=$(git rev-parse HEAD)
logs=$(mktemp -d "${TMPDIR:-/tmp}/mesi-fresh-machines.XXXXXX")
releases=(bookworm trixie)

start=$(date +%s)
bases=()
for release in "${releases[@]}"; do
    scripts/fresh-machine/make-base.sh "$release" "$cache/bases/$release" &
    bases+=($!)
done
wait_all() {
    local failed=0 pid
    for pid in "$@"; do wait "$pid" || failed=1; done
    return "$failed"
}
wait_all "${bases[@]}"
echo "base systems ready in $(($(date +%s) - start)) s"

pids=()
for release in "${releases[@]}"; do
    scripts/fresh-machine/in-root.sh "$release" "$cache/bases/$release" "$PWD" "$commit" "$logs/$release" &
    pids+=($!)
done
# An interrupt reaches the roots' scripts too, and each undoes its own mounts.
trap 'kill -TERM "${pids[@]}" 2>/dev/null; wait; exit 130' INT TERM
status=0
wait_all "${pids[@]}" || status=1
echo "both releases done in $(($(date +%s) - start)) s; logs in $logs"
exit "$status"
