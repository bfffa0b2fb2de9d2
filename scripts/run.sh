#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset release
cmake --build --preset release
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display is set: starting the program on a virtual screen (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1024x768x24" build/release/program/mesi-simulator
fi
exec build/release/program/mesi-simulator
