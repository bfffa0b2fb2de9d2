#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# in-root.sh RELEASE BASE REPO COMMIT LOGDIR: the README's two commands on a
# fresh machine. A copy of the base system BASE becomes a new root, COMMIT of
# the git repository REPO is cloned into it, at the same path as here, and
# there the run command must still be running after 60 s and the test command
# must pass. The root gets /proc, /dev/pts and /dev/shm mounted, and a compiler
# cache (see below); whatever way this ends, what runs in the root is stopped,
# the mounts are undone and the root is removed. The .debs that apt fetched
# are kept per release, to spare the next run the download; they are installed
# afresh every time.
set -euo pipefail
release=$1
base=$2
repo=$3
commit=$4
logs=$5
# shellcheck source=fresh-root.sh source-path=SCRIPTDIR
. "$(dirname "$0")/fresh-root.sh"
mkdir -p "$logs"
fresh_root "$release" "$base"

# The test command's compiler cache (scripts/test.sh): this machine's own for
# a root of this machine's release, whose compiler is the same, else one kept
# for the release. ccache checks each header it recorded, so a header that the
# root lacks still fails its build there. Its entries name the sources by
# their absolute paths: the clone is at the same path as here.
# Within the test command (MESI_TEST_COMMAND), the stages that it has already
# built and run here with the same compiler only configure in that root
# (scripts/lib/host-proven.sh).
if [[ $release == "$(. /etc/os-release && echo "$VERSION_CODENAME")" && -n ${CCACHE_DIR:-} ]]; then
    ccache_dir=$CCACHE_DIR
    [[ -n ${MESI_TEST_COMMAND:-} ]] && environment+=(MESI_HOST_PROVEN=1)
else
    ccache_dir=$cache/ccache/$release
fi
mkdir -p "$ccache_dir"
bind_in_root "$ccache_dir" /root/.cache/mesi-simulator/ccache

project=$(cd "$repo" && pwd)
git clone -q --no-hardlinks "$repo" "$root$project"
git -C "$root$project" checkout -q --detach "$commit"

# A shell on the new machine, in the clone.
shell() {
    chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c "cd '$project' && $1"
}
seconds() { echo $(($(date +%s) - $1)); }

# The run command: it builds, then starts the program under Xvfb. Once the
# program is up it must still be running 60 s later.
start=$(date +%s)
# Job control puts the run command in a process group of its own.
set -m
shell 'exec scripts/run.sh' </dev/null >"$logs/run.log" 2>&1 &
run=$!
set +m
program=
while kill -0 "$run" 2>/dev/null && [[ -z $program ]]; do
    sleep 1
    program=$(ps -e -o pid=,pgid=,comm= | awk -v group="$run" '$2 == group && $3 == "mesi-simulator" { print $1; exit }')
done
if [[ -z $program ]]; then
    wait "$run" || true
    echo "$release: scripts/run.sh ended before the program started; its log:" >&2
    tail -30 "$logs/run.log" >&2
    exit 1
fi
built=$(seconds "$start")
echo "$release: scripts/run.sh set up and built in ${built} s"

# The test command starts meanwhile: the minute the program is watched for
# need not be idle. Each line of its log carries the second it was printed at.
stamped() { while IFS= read -r line; do printf '%(%s)T %s\n' -1 "$line"; done; }
start=$(date +%s)
(shell 'scripts/test.sh' </dev/null 2>&1 | stamped >"$logs/test.log") &
tests=$!
sleep 60
if ! kill -0 "$program" 2>/dev/null; then
    echo "$release: the program ended within 60 s of its start; the run log:" >&2
    tail -30 "$logs/run.log" >&2
    exit 1
fi
kill -TERM -- "-$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true
echo "$release: the program started by scripts/run.sh was still running 60 s later"

status=0
wait "$tests" || status=$?
if [[ $status -ne 0 ]]; then
    echo "$release: scripts/test.sh failed after $(seconds "$start") s; the end of its log ($logs/test.log):" >&2
    tail -40 "$logs/test.log" >&2
    exit 1
fi
# The time table that the test command printed in the root, and what its
# compiler cache served.
sed -n -e '/^[0-9]* --- time per stage/,/^[0-9]* total /p' -e '/^[0-9]* compiler cache: /p' \
    "$logs/test.log" | cut -d' ' -f2- | sed "s/^/$release: /"
echo "$release: scripts/test.sh passed in $(seconds "$start") s: $(tail -1 "$logs/test.log" | cut -d' ' -f2-)"
