#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# try-deb.sh DEB: in a fresh root with nothing of the project's, apt installs
# the .deb with what it depends on, and the program started by its menu
# entry's own command (offscreen) must still be running when stopped a few
# seconds later.
set -euo pipefail
apt-get update -qq
apt-get install -y -qq "./$1" >/dev/null
read -ra exec < <(sed -n '0,/^Exec=/s/^Exec=//p' /usr/share/applications/io.github.mesi_simulator.simulator.desktop)
# As a menu does with no file to open: a field code such as %f stands for nothing.
command=()
for word in "${exec[@]}"; do
    [[ $word == %[fFuU] ]] || command+=("$word")
done
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) timeout -s INT 5 "${command[@]}" || status=$?
if [[ $status -ne 124 ]]; then
    echo "$1: ${command[*]} ended by itself with status $status" >&2
    exit 1
fi
echo "$1: installed on $(. /etc/os-release && echo "$PRETTY_NAME"); ${command[*]} from the menu entry ran until stopped"
