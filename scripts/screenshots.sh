#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes the README's pictures of the real program under Xvfb, clicked with
# xdotool as a student would click it:
#   docs/walkthrough-1-write-back.png  processor 2 reads block 5, which processor 1
#                                      holds Modified: the write-back on the button,
#   docs/walkthrough-2-read.png        then the read into processor 2's cache,
#   docs/walkthrough-3-redrawn.png     then the caches redrawn;
#   docs/window-2x.png                 the last state again at QT_SCALE_FACTOR=2.
# Each transfer stays on show for about a third of a second: look at the
# pictures, since on a busy machine one may have caught its neighbour.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh shots
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/program/mesi-simulator
places=$(scripts/control-places.sh release)

source scripts/screen-session.sh "$places"
open_screen "$(mktemp -d)" 1600x1200
shoot() {
    import -window "$window" "$1"
}

start 1 "$program"
walk_to_the_read
sleep 0.1
shoot docs/walkthrough-1-write-back.png
sleep 0.25
shoot docs/walkthrough-2-read.png
sleep 1
shoot docs/walkthrough-3-redrawn.png
stop

start 2 "$program"
walk_to_the_read
sleep 1.5
shoot docs/window-2x.png
stop
ls docs/walkthrough-*.png docs/window-2x.png
