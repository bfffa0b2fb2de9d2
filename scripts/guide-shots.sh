#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Takes the Russian guide's pictures of the real program on a 1024x768 screen
# under Xvfb with a window manager (openbox), clicked with xdotool:
#   docs/guide-ru-tooltip.png        the tooltip over a state column that shows
#                                    a block twice, "M 8" above "I 8";
#   docs/guide-ru-long-sentence.png  the longest sentence, wrapped in the history;
#   docs/guide-ru-context-menu.png   the history's context menu, in Russian;
#   docs/guide-ru-small-screen.png   the window at QT_SCALE_FACTOR=1.5, moved
#                                    so that it stays on the screen.
# It also prints the window's WM_CLASS, which the menu entry's StartupWMClass names.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh shots guide-shots
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/program/mesi-simulator
places=$(scripts/control-places.sh release)

source scripts/screen-session.sh "$places"
open_screen "$(mktemp -d)" 1024x768 --wm

# The whole screen, as a person sees it; cut to what is on it, unless asked not to.
shoot() {
    import -window root "$1"
    [[ ${2:-} == whole ]] || mogrify -trim +repage "$1"
}

block() {
    click "Button$1"
    sleep 1 # the transfers on show, then the redraw
}

start 1 "$program"
sleep 0.5 # the window manager frames the window
xprop -id "$window" WM_CLASS
# Processor 1 holds block 3, then block 8; processor 2 writes block 3 and then
# block 8, so processor 1 shows "I 3" and "I 8". Processor 1 writes block 8
# again: the new line lands in the first invalid line, above the old "I 8".
click RadioButton1; click rd; block 3; block 8
click RadioButton2; click wr; block 3; block 8
click RadioButton1; block 8
hover MESI1
sleep 2
shoot docs/guide-ru-tooltip.png
# Processor 2 writes block 10, processor 4 writes it too: the longest sentence.
click RadioButton2; block 10
click RadioButton4; block 10
hover Panel1
sleep 0.5
shoot docs/guide-ru-long-sentence.png
click History 3
sleep 1
shoot docs/guide-ru-context-menu.png
xdotool key Escape
stop

start 1.5 "$program"
sleep 0.5
click RadioButton2; click wr; block 10
click RadioButton4; block 10
xdotool mousemove 1000 10
sleep 0.5
shoot docs/guide-ru-small-screen.png whole
xwininfo -id "$window" | grep -E 'Absolute|Width|Height'
stop
ls docs/guide-ru-*.png
