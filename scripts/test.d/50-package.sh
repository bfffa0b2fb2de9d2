#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The program as a student gets it: the menu entry and the metainfo pass their
# validators, CPack builds the .deb with Debian's build flags, lintian finds
# no error in it, apt installs it on this machine (it stays
# installed), and the installed program, started by the menu entry's own
# command, is still running when stopped a few seconds later.
set -euo pipefail
id=io.github.mesi_simulator.simulator
desktop-file-validate "data/$id.desktop"
appstreamcli validate --no-net "data/$id.metainfo.xml"

# The flags Debian builds its own packages with, all its hardening included.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake --preset package \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build --preset package
rm -f build/package/*.deb
(cd build/package && cpack -G DEB)
deb=$(echo build/package/mesi-simulator_*.deb)

# What the package holds: metainfo, menu entry and icon that find one another,
# and dependencies taken from the libraries the program links.
rm -rf build/package/root
dpkg-deb -x "$deb" build/package/root
appstreamcli validate-tree --no-net build/package/root
icon=$(sed -n 's/^Icon=//p' "build/package/root/usr/share/applications/$id.desktop")
test -f "build/package/root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
# An error fails the stage; warnings are shown. (lintian's caution against
# root is for packages of unknown origin; this one is our own.)
status=0
lintian --fail-on error "$deb" >build/package/lintian.log 2>&1 || status=$?
grep -v 'running with root privileges' build/package/lintian.log || true
if [[ $status -ne 0 ]]; then
    echo "lintian found errors in $deb" >&2
    exit 1
fi

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
# Another apt or dpkg run on this machine: wait for it, as install-deps.sh does.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --reinstall "./$deb"

# timeout's 124 says the program was still running when the interrupt came.
# Started from the menu there is no file, and the launcher drops the entry's %f.
read -ra command < <(sed -n '/^Exec=/{s/^Exec=//; s/ %f//; p}' "/usr/share/applications/$id.desktop")
status=0
QT_QPA_PLATFORM=offscreen timeout -s INT 3 "${command[@]}" || status=$?
if [[ $status -ne 124 ]]; then
    echo "the installed ${command[*]} ended by itself with status $status" >&2
    exit 1
fi
echo "installed ${command[*]} ran until stopped"

# A lesson double-clicked in a file manager: *.mesi is a type of its own that
# the menu entry opens, and the installed examples run without a window.
grep -q '^text/x-mesi-lesson:\*\.mesi$' /usr/share/mime/globs
grep -qx 'text/x-mesi-lesson=.*'"$id"'.desktop.*' /usr/share/applications/mimeinfo.cache
mesi-simulator --batch /usr/share/doc/mesi-simulator/examples/walkthrough.mesi >/dev/null
echo "*.mesi opens with the menu entry; the installed examples run"
