#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# with-root.sh RELEASE BASE DIR COMMAND: runs the shell command COMMAND as root
# of a fresh machine, a new copy of the base system BASE (see make-base.sh),
# in DIR, which is bound at /root/work in it and keeps what the command
# leaves there. Whatever way this ends, what runs in the root is stopped, the
# mounts are undone and the root is removed; the .debs apt fetched are kept
# per release, as in-root.sh keeps them.
set -euo pipefail
release=$1 base=$2 dir=$(realpath "$3") command=$4
# shellcheck source=fresh-root.sh source-path=SCRIPTDIR
. "$(dirname "$0")/fresh-root.sh"
fresh_root "$release" "$base"
bind_in_root "$dir" /root/work

# The release's steps install packages unattended and build as wide as here.
environment+=(DEBIAN_FRONTEND=noninteractive)
[[ -n ${CMAKE_BUILD_PARALLEL_LEVEL:-} ]] && environment+=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
# In the background, so that a TERM or INT to this script ends the root at
# once: bash runs a trap only once its foreground command is done.
chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c "set -euo pipefail; cd /root/work && $command" </dev/null &
wait "$!"
