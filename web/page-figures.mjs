// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page costs a student over a slow line (page-visit.mjs), for one
// site or several side by side: the bytes the server sent and the time to
// the window's first frame, on a first visit (a browser that has never seen
// the page) and on a second one (the same browser, a new tab). Each site is
// served on its own address and visited by its own browser, RUNS times;
// the median is printed, and the range. Printed, not judged: a busy machine
// slows Chromium's emulated line. SITE@SERVER serves SITE with the server
// module SERVER (an older static-server.mjs, to compare with the page as it
// was served).
//   node page-figures.mjs [--runs N] SITE[@SERVER]...
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { countBytes, started, throttle, waitFor } from './page-visit.mjs';

const args = process.argv.slice(2);
let runs = 3;
if (args[0] === '--runs') {
    runs = Number(args[1]);
    args.splice(0, 2);
}
if (args.length === 0 || !(runs >= 1)) {
    console.error('usage: node page-figures.mjs [--runs N] SITE[@SERVER]...');
    process.exit(2);
}

// One visit in a new tab: the bytes sent until the first frame, and then
// once the page has settled (its service worker has kept the files).
async function visit(browser, served, keeps) {
    const before = served.bytesSent();
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1366, height: 768, deviceScaleFactor: 1, mobile: false });
    await throttle(page);
    await page.send('Page.navigate', { url: served.url });
    const state = await started(page);
    if (state !== 'running') throw new Error(`the page did not start: ${state}`);
    const firstFrame = (await page.evaluate('window.mesiPage.firstFrameAt')) / 1000;
    const untilFrame = served.bytesSent() - before;
    // A page with a service worker has kept its files once it says so.
    if (keeps) await waitFor(page, 'window.mesiPage.offline !== undefined', 120);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const settled = served.bytesSent() - before;
    const { targetInfo } = await page.send('Target.getTargetInfo');
    await browser.send('Target.closeTarget', { targetId: targetInfo.targetId });
    return { firstFrame, untilFrame, settled };
}

// The page's own service worker asks for the page over the same slow line.
async function throttleWorkers(browser) {
    const { targetInfos } = await browser.send('Target.getTargets');
    for (const { targetId } of targetInfos.filter((t) => t.type === 'service_worker')) {
        await throttle(await browser.attach(targetId));
    }
}

async function measure(argument) {
    const [site, server] = argument.split('@');
    const { serveFolder } = await import(server ? pathToFileURL(resolve(server)).href : './static-server.mjs');
    const served = await serveFolder(site);
    served.bytesSent = countBytes(served.server);
    const keeps = existsSync(join(site, 'service-worker.js'));
    const results = [];
    try {
        for (let run = 0; run < runs; ++run) {
            const browser = await launchChromium({ width: 1366, height: 768 });
            try {
                const first = await visit(browser, served, keeps);
                await throttleWorkers(browser);
                const second = await visit(browser, served, keeps);
                results.push({ first, second });
            } finally {
                await browser.close();
            }
        }
    } finally {
        served.server.closeAllConnections();
        served.server.close();
    }
    return results;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
function cell(values, format) {
    const low = Math.min(...values);
    const high = Math.max(...values);
    return values.length > 1 && low !== high ? `${format(median(values))} (${format(low)}–${format(high)})` : format(values[0]);
}
const bytes = (n) => n.toLocaleString('en-US');
const seconds = (s) => `${s.toFixed(2)} s`;

const measured = [];
for (const site of args) measured.push(await measure(site));

const rows = [
    ['first visit: bytes sent until the first frame', (r) => r.first.untilFrame, bytes],
    ['first visit: bytes sent in all', (r) => r.first.settled, bytes],
    ['first visit: first frame after', (r) => r.first.firstFrame, seconds],
    ['second visit: bytes sent in all', (r) => r.second.settled, bytes],
    ['second visit: first frame after', (r) => r.second.firstFrame, seconds],
];
const width = 36;
console.log(`The page at 10 Mbit/s with 40 ms latency, median of ${runs} (range):`);
console.log(`  ${''.padEnd(46)}${args.map((site) => site.split('@')[0].slice(-width).padStart(width)).join('')}`);
for (const [name, pick, format] of rows) {
    console.log(`  ${name.padEnd(46)}${measured.map((results) => cell(results.map(pick), format).padStart(width)).join('')}`);
}
console.log('  goals: at most 3,000,000 bytes and 3.5 s on a first visit, 20,000 bytes and 1 s on a second');
