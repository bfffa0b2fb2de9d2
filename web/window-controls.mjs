// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window's controls are, in the window's own pixels
// (app/form1_layout.h), for the scripts that click them on the page. The page
// frames the window itself: its client area is all of it.
export const clientOffset = { x: 0, y: 0 };
// The centres of the controls clicked.
export const controls = {
    processor1: [8 + 44, 212 + 8],
    processor2: [105 + 44, 212 + 8],
    read: [376 + 2 + 56, 392 + 7 + 8],
    write: [376 + 114 + 55, 392 + 7 + 8],
    block5: [395 + 47, 238 + 4 * 24 + 12],
};
