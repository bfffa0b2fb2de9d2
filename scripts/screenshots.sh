#!/usr/bin/env bash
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
program=build/release/app/mesi-simulator
display=:47

Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb"' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# Starts the program at the given scale and sets window to its X window.
window=
start() {
    QT_SCALE_FACTOR=$1 "$program" &
    program_pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
    scale=$1
    sleep 0.5
}
stop() {
    kill "$program_pid"
    wait "$program_pid" || true
}
# Clicks the middle of a control, given by its place in the window at 96 dpi.
click() {
    local x=$1 y=$2 width=$3 height=$4
    xdotool mousemove --window "$window" $(((x + width / 2) * scale)) $(((y + height / 2) * scale)) \
        click 1
}
shoot() {
    import -window "$window" "$1"
}

# The places of the controls used, from app/form1_layout.h.
write_button() { click 490 399 110 17; } # wr, inside Panel1 at 376,392
read_button() { click 378 399 113 17; }  # rd
processor2() { click 105 212 88 17; }
block5() { click 395 334 94 24; }

walk_to_the_read() {
    write_button
    block5 # processor 1 writes block 5: it holds it Modified
    sleep 1
    processor2
    read_button
    block5
}

start 1
walk_to_the_read
sleep 0.1
shoot docs/walkthrough-1-write-back.png
sleep 0.25
shoot docs/walkthrough-2-read.png
sleep 1
shoot docs/walkthrough-3-redrawn.png
stop

start 2
walk_to_the_read
sleep 1.5
shoot docs/window-2x.png
stop
ls docs/walkthrough-*.png docs/window-2x.png
