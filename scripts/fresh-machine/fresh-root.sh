# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by in-root.sh and with-root.sh: a fresh machine as a root of its
# own. fresh_root RELEASE BASE makes $root, a new copy of the base system BASE
# (see make-base.sh), with apt reaching the archive apt uses here, no services
# that start, /proc, /dev/pts and /dev/shm mounted, and the .debs that apt
# fetched before, so that the next run is spared the download; they are
# installed afresh every time. bind_in_root DIR PATH mounts DIR at PATH in it.
# Whatever way the script ends, what runs in the root is stopped, the mounts
# are undone, the .debs apt fetched are kept per release and the root is
# removed. $environment is root's login environment, nothing of this one's.
# shellcheck shell=bash
# shellcheck source=scripts/lib/stop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/stop.sh"

fresh_root() {
    local release=$1 base=$2 main security
    cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}/fresh-machine
    debs=$cache/apt/$release
    mkdir -p "$cache/roots" "$debs"
    root=$(mktemp -d "$cache/roots/$release.XXXXXX")
    mounted=()
    trap fresh_root_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    cp -a --reflink=auto "$base/." "$root/"
    {
        read -r main
        read -r security || security=
    } < <("$(dirname "${BASH_SOURCE[0]}")/archive.sh")
    {
        echo "deb $main $release main"
        echo "deb $main $release-updates main"
        [[ -n $security ]] && echo "deb $security $release-security main"
    } >"$root/etc/apt/sources.list"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # No services start in a root that has no init.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"
    find "$debs" -maxdepth 1 -name '*.deb' -exec cp -l -t "$root/var/cache/apt/archives" {} + 2>/dev/null ||
        find "$debs" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +

    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" && mounted+=("$root/dev/shm")

    environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        TERM=dumb LANG=C.UTF-8 USER=root LOGNAME=root SHELL=/bin/bash)
    [[ -n ${CI:-} ]] && environment+=(CI="$CI")
    return 0
}

bind_in_root() {
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2" && mounted+=("$root$2")
}

# Every process whose root is this one: only what this script started in it.
in_root() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && echo "${proc#/proc/}"
    done
    return 0
}

fresh_root_cleanup() {
    local status=$? pids=() i
    trap - EXIT INT TERM
    mapfile -t pids < <(in_root)
    stop_processes 5 "${pids[@]}"
    # Any that they started meanwhile.
    mapfile -t pids < <(in_root)
    [[ ${#pids[@]} -gt 0 ]] && kill -KILL "${pids[@]}" 2>/dev/null
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || status=1
    done
    if [[ -d $root/var/cache/apt/archives ]]; then
        find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' \
            -exec cp -n -l -t "$debs" {} + 2>/dev/null || true
    fi
    # Nothing is mounted any more, so removing the root removes only its files.
    if ! grep -q " $root/" /proc/mounts; then
        rm -rf --one-file-system "$root"
    else
        echo "$root: still mounted, left in place" >&2
        status=1
    fi
    exit "$status"
}
