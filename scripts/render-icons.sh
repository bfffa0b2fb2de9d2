#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the window's icons, data/icons/NN.png, from the SVG in data/. They
# are PNGs because Qt reads PNG itself, on every platform, while reading SVG
# at run time needs Qt's SVG plugins, a further package (named differently on
# Debian 12 and 13) and a further file in every Windows and browser build.
# Run it again after changing the SVG, and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh icons
svg=data/io.github.mesi_simulator.simulator.svg
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "data/icons/$size.png" "$svg"
done
ls data/icons
