// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window's controls are, in the window's own pixels, by their object
// names, as the build writes them from the real window: the file that
// scripts/control-places.sh prints, named by MESI_CONTROL_PLACES. The page
// frames the window itself: its client area is all of it.
import { readFileSync } from 'node:fs';

const file = process.env.MESI_CONTROL_PLACES;
if (!file) {
    console.error('window-controls.mjs: MESI_CONTROL_PLACES is not set: set it to what scripts/control-places.sh prints');
    process.exit(2);
}
let places;
try {
    places = JSON.parse(readFileSync(file, 'utf8'));
} catch (error) {
    console.error(`window-controls.mjs: ${file}: ${error.message}`);
    process.exit(2);
}

// A control's rectangle, { x, y, width, height }.
export function place(name) {
    if (!places[name]) throw new Error(`window-controls.mjs: no control ${name} in ${file}`);
    return places[name];
}
// The rectangle that spans two controls.
export function spanning(first, second) {
    const [a, b] = [place(first), place(second)];
    const [x, y] = [Math.min(a.x, b.x), Math.min(a.y, b.y)];
    return {
        x,
        y,
        width: Math.max(a.x + a.width, b.x + b.width) - x,
        height: Math.max(a.y + a.height, b.y + b.height) - y,
    };
}
const middle = (name) => {
    const { x, y, width, height } = place(name);
    return [x + width / 2, y + height / 2];
};

export const clientOffset = { x: 0, y: 0 };
// The centres of the controls clicked.
export const controls = {
    processor1: middle('RadioButton1'),
    processor2: middle('RadioButton2'),
    read: middle('rd'),
    write: middle('wr'),
    block5: middle('Button5'),
};
