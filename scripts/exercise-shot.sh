#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes docs/exercise.md's picture of the exercise beside the main window, on
# a 1024x768 screen under Xvfb with a window manager (openbox), worked by
# keyboard alone as a student would: docs/exercise.png, the built-in exercise
# «Чтение: промах, у другого копия M» at its second step, answered with one
# mistake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh shots guide-shots
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/program/mesi-simulator

source scripts/screen-session.sh
open_screen "$(mktemp -d)" 1024x768 --wm

keys() {
    xdotool key --delay 80 "$@"
}

start 1 "$program" --exercise
await_window Упражнение >/dev/null
sleep 1 # the window manager frames both windows
keys Down Down Return
# Step 1, processor 3 writes block 9: its cache will hold it Modified.
keys Tab Tab Left Left Left Left Return
sleep 1.5 # the transfer on show, then the caches redrawn and the marks
keys Return
# Step 2, processor 1 reads block 9: both copies become Shared, and processor 3
# writes the block back first. The student forgets that processor 3's copy changes.
keys Left Left Tab Tab Tab Tab Left Return
sleep 2.5
import -window root docs/exercise.png
mogrify -trim +repage docs/exercise.png
stop
ls docs/exercise.png
