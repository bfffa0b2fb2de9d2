#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the path of control-places.json, where the window's controls stand by
# their object names (tools/control_places.cpp), made in the build of a preset
# for this machine: the screenshot scripts and the page tests click from it.
#   control-places.sh PRESET
# The places are the layout's, the same for the Windows program and the page.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: control-places.sh PRESET}
# What the build says goes to stderr: the path alone is printed.
cmake --preset "$preset" >&2
cmake --build --preset "$preset" --target control_places >&2
echo "$PWD/build/$preset/control-places.json"
