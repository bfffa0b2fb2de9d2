# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the screenshot scripts: the controls they click, at their places in
# the window (app/form1_layout.h), through the sourcing script's
#   click X Y WIDTH HEIGHT
# which clicks the middle of that rectangle.

processor() { click $((8 + 97 * ($1 - 1))) 212 88 17; } # RadioButton1..4
read_button() { click 378 399 113 17; }                # rd, inside Panel1 at 376,392
write_button() { click 490 399 110 17; }               # wr
block_button() { # blocks 1..6 in the left column, 7..12 in the right
    local row=$((($1 - 1) % 6))
    if (($1 <= 6)); then click 395 $((238 + 24 * row)) 94 24; else click 499 $((238 + 24 * row)) 91 24; fi
}

# The README's walk-through up to the read: processor 2 reads block 5, which
# processor 1 holds Modified.
walk_to_the_read() {
    write_button
    block_button 5 # processor 1 writes block 5: it holds it Modified
    sleep 1
    processor 2
    read_button
    block_button 5
}
