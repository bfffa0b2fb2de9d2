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
cmake -S . -B build/shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DMESI_BUILD_TESTS=OFF >/dev/null
cmake --build build/shots
program=build/shots/program/mesi-simulator
display=:48

source scripts/screen-session.sh
open_desktop 1024x768

# The whole screen, as a person sees it; cut to what is on it, unless asked not to.
shoot() {
    import -window root "$1"
    [[ ${2:-} == whole ]] || mogrify -trim +repage "$1"
}

source scripts/control-clicks.sh
block() {
    block_button "$1"
    sleep 1 # the transfers on show, then the redraw
}
history=(8 8 457 185)
mesi1=(16 244 33 189)

start 1
sleep 0.5 # the window manager frames the window
xprop -id "$window" WM_CLASS
# Processor 1 holds block 3, then block 8; processor 2 writes block 3 and then
# block 8, so processor 1 shows "I 3" and "I 8". Processor 1 writes block 8
# again: the new line lands in the first invalid line, above the old "I 8".
processor 1; read_button; block 3; block 8
processor 2; write_button; block 3; block 8
processor 1; block 8
xdotool mousemove --window "$window" $(point "${mesi1[@]}")
sleep 2
shoot docs/guide-ru-tooltip.png
# Processor 2 writes block 10, processor 4 writes it too: the longest sentence.
processor 2; block 10
processor 4; block 10
xdotool mousemove --window "$window" $(point 376 392 233 49)
sleep 0.5
shoot docs/guide-ru-long-sentence.png
xdotool mousemove --window "$window" $(point "${history[@]}") click 3
sleep 1
shoot docs/guide-ru-context-menu.png
xdotool key Escape
stop

start 1.5
sleep 0.5
processor 2; write_button; block 10
processor 4; block 10
xdotool mousemove 1000 10
sleep 0.5
shoot docs/guide-ru-small-screen.png whole
xwininfo -id "$window" | grep -E 'Absolute|Width|Height'
stop
ls docs/guide-ru-*.png
