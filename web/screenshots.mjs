// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens the page in headless Chromium, served on the loopback address, and
// clicks through a read that takes a Modified copy: processor 1 writes block 5,
// then processor 2 reads it. Pictures of the start, of both transfers and of
// the redraw go to OUT; the time the page takes to start is printed.
//   MESI_CONTROL_PLACES=PLACES node screenshots.mjs SITE OUT
// PLACES: where the controls stand, as scripts/control-places.sh prints it.
// Fails when the page does not start, reports an error, or shows no change.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, problemOf } from './chromium.mjs';
import { serveFolder } from './static-server.mjs';
import { clientOffset, controls } from './window-controls.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
    console.error('usage: node screenshots.mjs SITE OUT');
    process.exit(2);
}
mkdirSync(out, { recursive: true });

const { server, url } = await serveFolder(site);
const browser = await launchChromium();
const problems = [];
try {
    const page = await browser.newPage((method, params) => {
        const problem = problemOf(method, params);
        if (problem) problems.push(problem);
    });
    const started = Date.now();
    await page.send('Page.navigate', { url });
    // The page says running once the window has been painted.
    const status = await page.evaluate(`new Promise((resolve) => {
        const poll = setInterval(() => {
            const state = window.mesiPage && window.mesiPage.state;
            if (state && state !== 'loading') {
                clearInterval(poll);
                resolve(state);
            }
        }, 10);
    })`);
    const startup = Date.now() - started;
    if (status !== 'running') {
        throw new Error(`the page did not start: it says ${status}`);
    }
    const screen = await page.evaluate(`(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.x, y: r.y, scale: window.mesiPage.scale };
    })()`);
    console.log(`page started and painted in ${startup} ms`);
    const shoot = async (name) => {
        const png = await page.screenshot();
        writeFileSync(join(out, name), png);
        return png;
    };
    const click = ([x, y]) => page.click(screen.x + (clientOffset.x + x) * screen.scale, screen.y + (clientOffset.y + y) * screen.scale);
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

    const start = await shoot('1-start.png');
    await click(controls.processor1);
    await click(controls.write);
    await click(controls.block5);
    await pause(1500);
    const written = await shoot('2-processor1-modified.png');
    await click(controls.processor2);
    await click(controls.read);
    await click(controls.block5);
    // Each transfer stays on its button for twenty ticks of 15 ms.
    const writeBack = await shoot('3-write-back.png');
    await pause(300);
    const readIn = await shoot('4-read-in.png');
    await pause(1000);
    const redrawn = await shoot('5-redrawn.png');
    const shots = [start, written, writeBack, readIn, redrawn];
    for (let i = 1; i < shots.length; ++i) {
        if (shots[i].equals(shots[i - 1])) problems.push(`picture ${i + 1} shows no change from picture ${i}`);
    }
    console.log(`pictures in ${out}`);
} finally {
    await browser.close();
    server.close();
}
if (problems.length > 0) {
    console.error(problems.join('\n'));
    process.exit(1);
}
