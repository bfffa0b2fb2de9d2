#!/usr/bin/env bash
# with-root.sh RELEASE BASE DIR COMMAND: runs the shell command COMMAND as root
# of a fresh machine, a new copy of the base system BASE (see make-base.sh),
# in DIR, which is bound at /root/work in it and keeps what the command
# leaves there. apt inside reaches the archive apt uses here. Whatever way
# this ends, what runs in the root is stopped, the mounts are undone and the
# root is removed; the .debs apt fetched are kept per release, as in-root.sh
# keeps them.
set -euo pipefail
release=$1 base=$2 dir=$(realpath "$3") command=$4
here=$(cd "$(dirname "$0")" && pwd)
cache=${MESI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mesi-simulator}/fresh-machine
debs=$cache/apt/$release
mkdir -p "$cache/roots" "$debs"
root=$(mktemp -d "$cache/roots/$release.XXXXXX")
mounted=()

in_root() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && echo "${proc#/proc/}"
    done
    return 0
}
cleanup() {
    local status=$? pids i
    trap - EXIT INT TERM
    pids=$(in_root)
    if [[ -n $pids ]]; then
        # shellcheck disable=SC2086
        kill -TERM $pids 2>/dev/null || true
        sleep 2
        pids=$(in_root)
        # shellcheck disable=SC2086
        [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
    fi
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || status=1
    done
    if [[ -d $root/var/cache/apt/archives ]]; then
        find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' \
            -exec cp -n -l -t "$debs" {} + 2>/dev/null || true
    fi
    # Only once nothing is mounted, so that removing the root removes only its files.
    if ! grep -q " $root/" /proc/mounts; then
        rm -rf --one-file-system "$root"
    else
        echo "$root: still mounted, left in place" >&2
        status=1
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a --reflink=auto "$base/." "$root/"
{
    read -r main
    read -r security || security=
} < <("$here/archive.sh")
{
    echo "deb $main $release main"
    echo "deb $main $release-updates main"
    [[ -n $security ]] && echo "deb $security $release-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
find "$debs" -maxdepth 1 -name '*.deb' -exec cp -l -t "$root/var/cache/apt/archives" {} + 2>/dev/null ||
    find "$debs" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +

mkdir -p "$root/root/work"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" && mounted+=("$root/dev/shm")
mount --bind "$dir" "$root/root/work" && mounted+=("$root/root/work")

environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    TERM=dumb LANG=C.UTF-8 USER=root LOGNAME=root SHELL=/bin/bash DEBIAN_FRONTEND=noninteractive)
[[ -n ${CI:-} ]] && environment+=(CI="$CI")
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && environment+=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c "set -euo pipefail; cd /root/work && $command" </dev/null
