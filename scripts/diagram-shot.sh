#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes docs/diagram.md's picture of the state diagram beside the main window,
# on a 1366x768 screen under Xvfb with a window manager (openbox): the
# README's walk-through played with --play --diagram, at its second step, a
# read that takes a Modified copy: docs/diagram.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh shots guide-shots
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/program/mesi-simulator

source scripts/screen-session.sh
open_screen "$(mktemp -d)" 1366x768 --wm

start 1 "$program" --play examples/walkthrough.mesi --pace 0.5 --diagram
await_window "Диаграмма состояний" >/dev/null
sleep 4 # both steps played, their transfers shown, the diagram following
import -window root docs/diagram.png
mogrify -trim +repage docs/diagram.png
stop
