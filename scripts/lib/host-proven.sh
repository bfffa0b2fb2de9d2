# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the stages that a fresh root of this machine's own release need
# not run again: 70-fresh-machines.sh sets MESI_HOST_PROVEN in that root, as
# the test command has already built and run them here, with the same
# compiler and the same Qt. There such a stage only configures its preset,
# which shows that the packages it needs are installed on a minimal system.
#   host_proven PRESET && exit 0
host_proven() {
    [[ -n ${MESI_HOST_PROVEN:-} ]] || return 1
    cmake --preset "$1" >/dev/null
    echo "configured only: this machine's release already built and ran $1 with the same compiler"
}

# The same for a stage with no preset of its own, which installs what it
# needs and runs the host's build: its packages are shown to install.
#   host_ran WHAT && exit 0
host_ran() {
    [[ -n ${MESI_HOST_PROVEN:-} ]] || return 1
    echo "not run again: this machine's release already ran $1 here, with the same packages"
}
