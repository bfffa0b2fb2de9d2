// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as a student meets it, in headless Chromium, served on the loopback
// address: the Russian loading screen and then the window; on a phone
// (390x844, touch) the whole window on the screen and a read of a Modified
// copy done by taps, and a tab opened again starting afresh; on a laptop
// (1366x768) the window whole and clicked by mouse; no way to close or
// maximise it into an empty page; the state diagram beside the main window
// on a laptop and below it on a phone, lighting each step, going back by a
// click, a tap and a key; the messages for a
// browser without WebAssembly or WebGL; the exercises' argument; the licences
// the page links to, each file its list names there; and, over a
// line throttled to 10 Mbit/s with 40 ms latency, the bytes sent and the time
// to the window's first frame, printed, not judged. Pictures go to OUT.
//   MESI_CONTROL_PLACES=PLACES node page-tests.mjs SITE OUT
// PLACES: where the controls stand, as scripts/control-places.sh prints it.
// Exit status 0 when every check passed, 1 otherwise.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, problemOf } from './chromium.mjs';
import { decodePng } from './png.mjs';
import { serveFolder } from './static-server.mjs';
import { clientOffset, controls, spanning } from './window-controls.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
    console.error('usage: node page-tests.mjs SITE OUT');
    process.exit(2);
}
mkdirSync(out, { recursive: true });

// The state-letter and block-number memos of processors 1 and 2.
const memos = {
    processor1: spanning('MESI1', 'KP1'),
    processor2: spanning('mesi2', 'KP2'),
};
// Where Qt's own frame had its close and maximise buttons, in the window's
// pixels from its top-right corner: a click there must do no harm.
const titleButtons = { close: [-14, 13], maximise: [-36, 13] };

const failures = [];
function check(name, passed, detail = '') {
    console.log(`${passed ? 'ok  ' : 'FAIL'}  ${name}${detail ? `: ${detail}` : ''}`);
    if (!passed) failures.push(name);
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { server, url } = await serveFolder(site);
const browser = await launchChromium({ width: 1366, height: 768 });

// A new tab at a screen's size, optionally a phone's (touch, its pixel
// density) and over a throttled line; `before` runs in the page before its
// own scripts. Network events are counted for the bytes sent.
async function open(path, { width, height, density = 1, phone = false, throttled = false, before } = {}) {
    const problems = [];
    const network = { bytes: 0, encodings: {} };
    const page = await browser.newPage((method, params) => {
        const problem = problemOf(method, params);
        if (problem) {
            problems.push(problem);
        } else if (method === 'Network.loadingFinished') {
            network.bytes += params.encodedDataLength;
        } else if (method === 'Network.responseReceived') {
            const headers = Object.fromEntries(
                Object.entries(params.response.headers).map(([key, value]) => [key.toLowerCase(), value]),
            );
            network.encodings[params.response.url.split('/').pop() || 'index.html'] = {
                encoding: headers['content-encoding'] || 'none',
                type: headers['content-type'],
            };
        }
    });
    page.problems = problems;
    page.network = network;
    page.density = density;
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: density, mobile: phone });
    if (phone) await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (throttled) {
        await page.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: 40,
            downloadThroughput: 10e6 / 8,
            uploadThroughput: 10e6 / 8,
        });
    }
    if (before) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: before });
    await page.send('Page.navigate', { url: url + path });
    return page;
}

async function waitFor(page, expression, seconds = 60) {
    return page.evaluate(`new Promise((resolve, reject) => {
        const until = Date.now() + ${seconds * 1000};
        const poll = setInterval(() => {
            let value;
            try { value = ${expression}; } catch { value = undefined; }
            if (value) { clearInterval(poll); resolve(value); }
            else if (Date.now() > until) { clearInterval(poll); reject(new Error('waited in vain for ${expression.replace(/'/g, "\\'")}')); }
        }, 10);
    })`);
}

const stateOf = (page) => page.evaluate('window.mesiPage && window.mesiPage.state');
async function started(page) {
    await waitFor(page, "window.mesiPage && window.mesiPage.state !== 'loading'", 120);
    return stateOf(page);
}

// The window on the page: the program's screen, which the window fills, in
// CSS pixels, and the scale it is drawn at.
async function windowBox(page) {
    return page.evaluate(`(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height, scale: window.mesiPage.scale,
                 viewportWidth: document.documentElement.clientWidth, viewportHeight: window.innerHeight,
                 pageWidth: document.documentElement.scrollWidth };
    })()`);
}
const inWindow = (box, [x, y]) => [box.x + (clientOffset.x + x) * box.scale, box.y + (clientOffset.y + y) * box.scale];

async function shoot(page, name) {
    const png = await page.screenshot();
    writeFileSync(join(out, name), png);
    return decodePng(png);
}

// How many pixels of a client-area rectangle differ between two pictures.
function changed(page, box, before, after, rect) {
    const d = page.density;
    const [left, top] = inWindow(box, [rect.x, rect.y]);
    let count = 0;
    for (let y = Math.round(top * d); y < Math.round((top + rect.height * box.scale) * d); ++y) {
        for (let x = Math.round(left * d); x < Math.round((left + rect.width * box.scale) * d); ++x) {
            const [a, b] = [before.at(x, y), after.at(x, y)];
            if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) ++count;
        }
    }
    return count;
}

// The window is drawn where it stands: its grey shows at its top and at its
// bottom-right corner, not the empty canvas's white.
function drawn(page, box, picture) {
    const d = page.density;
    const white = (x, y) => picture.at(Math.round(x * d), Math.round(y * d)).every((c) => c > 245);
    return (
        !white(box.x + box.width / 2, box.y + 8 * box.scale) &&
        !white(box.x + box.width - 2 * box.scale, box.y + box.height - 2 * box.scale)
    );
}

// A tab's program runs on until the tab is closed.
async function closeTab(page) {
    const { targetInfo } = await page.send('Target.getTargetInfo');
    await browser.send('Target.closeTarget', { targetId: targetInfo.targetId });
}

async function tap(page, [x, y]) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function clickAll(page, points, press) {
    for (const point of points) {
        await press(page, point);
        await pause(100);
    }
}

try {
    // Over a slow line: the loading screen, in Russian, with its progress;
    // then the window, and what it cost.
    {
        const page = await open('', { width: 1366, height: 768, throttled: true });
        const loading = await waitFor(
            page,
            "window.mesiPage && window.mesiPage.received > 0 && document.getElementById('detail').textContent",
        );
        const head = await page.evaluate("[document.documentElement.lang, document.title, document.getElementById('message').textContent]");
        await shoot(page, 'loading-1366x768.png');
        check('the page is Russian', head[0] === 'ru' && head[1] === 'Симулятор протокола MESI', head.join(' | '));
        check(
            'the loading screen tells the bytes received of the total in Russian',
            /Загрузка/.test(head[2]) && /^\d+,\d из \d+,\d МБ$/.test(loading),
            `${head[2]} ${loading}`,
        );
        const state = await started(page);
        check('the slow page starts', state === 'running', state);
        const timing = await page.evaluate(`(() => {
            const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
            const wasm = entries.find((e) => e.name.endsWith('.wasm'));
            return { firstFrame: window.mesiPage.firstFrameAt, downloaded: wasm ? wasm.responseEnd : NaN,
                     sent: entries.reduce((sum, e) => sum + e.transferSize, 0),
                     files: entries.map((e) => [e.name.split('/').pop() || 'index.html', e.transferSize, e.decodedBodySize]) };
        })()`);
        console.log('At 10 Mbit/s with 40 ms latency:');
        for (const [name, sent, size] of timing.files) {
            const { encoding = '?' } = page.network.encodings[name] || {};
            console.log(`  ${name.padEnd(22)} ${String(sent).padStart(9)} bytes sent (${encoding}), ${size} as is`);
        }
        console.log(`  bytes sent in all: ${timing.sent} (goal at most 3000000)`);
        console.log(`  the program downloaded after ${(timing.downloaded / 1000).toFixed(2)} s`);
        console.log(`  first frame of the window after ${(timing.firstFrame / 1000).toFixed(2)} s (goal at most 5 s)`);
        const wasm = page.network.encodings['mesi-simulator.wasm'] || {};
        check('the .wasm comes as application/wasm, for compiling while it downloads', wasm.type === 'application/wasm', wasm.type);
        check('nothing is downloaded twice', new Set(timing.files.map(([name]) => name)).size === timing.files.length,
            timing.files.map(([name]) => name).join(' '));
        check('no errors while loading', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // A laptop: the window whole, at the desktop's scale, clicked by mouse;
    // no close or maximise button at its top-right corner empties the page.
    {
        const page = await open('', { width: 1366, height: 768 });
        check('the page starts at 1366x768', (await started(page)) === 'running');
        const firstFrame = await page.evaluate('window.mesiPage.firstFrameAt');
        console.log(`Unthrottled, the first frame of the window after ${(firstFrame / 1000).toFixed(2)} s`);
        const box = await windowBox(page);
        await pause(300);
        const start = await shoot(page, 'start-1366x768.png');
        check('at 1366x768 the window is drawn at the scale of the desktop', box.scale === 1, `scale ${box.scale}`);
        check(
            'at 1366x768 the window is whole on the screen',
            box.x >= 0 && box.y >= 0 && box.x + box.width <= box.viewportWidth && box.y + box.height <= box.viewportHeight &&
                drawn(page, box, start),
            JSON.stringify(box),
        );
        const corner = [box.x + box.width, box.y];
        for (const [dx, dy] of Object.values(titleButtons)) {
            await page.click(corner[0] + dx * box.scale, corner[1] + dy * box.scale);
        }
        await pause(500);
        const afterTitle = await shoot(page, 'title-buttons-1366x768.png');
        check('a click where Qt\'s close and maximise buttons were neither closes nor maximises the window',
            (await stateOf(page)) === 'running' && drawn(page, box, afterTitle) &&
                JSON.stringify(await windowBox(page)) === JSON.stringify(box));
        await clickAll(page, [controls.processor1, controls.write, controls.block5].map((p) => inWindow(box, p)),
            (p, [x, y]) => p.click(x, y));
        await pause(1500);
        const written = await shoot(page, 'write-1366x768.png');
        check('a click writes a block', changed(page, box, start, written, memos.processor1) > 0);
        check('no errors at 1366x768', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // A phone: the whole window scaled down into the screen, and a read of a
    // Modified copy done by taps.
    {
        const page = await open('', { width: 390, height: 844, density: 3, phone: true });
        check('the page starts on a phone', (await started(page)) === 'running');
        const box = await windowBox(page);
        await pause(300);
        const start = await shoot(page, 'start-390x844.png');
        check(
            'at 390x844 every control lies inside the screen',
            box.scale < 1 && box.x >= 0 && box.y >= 0 && box.x + box.width <= box.viewportWidth &&
                box.y + box.height <= box.viewportHeight && box.pageWidth <= box.viewportWidth && drawn(page, box, start),
            JSON.stringify(box),
        );
        await clickAll(page, [controls.processor1, controls.write, controls.block5].map((p) => inWindow(box, p)), tap);
        await pause(1500);
        const written = await shoot(page, 'touch-1-write-390x844.png');
        check('a tap on a block button writes the block', changed(page, box, start, written, memos.processor1) > 0);
        await clickAll(page, [controls.processor2, controls.read].map((p) => inWindow(box, p)), tap);
        await tap(page, inWindow(box, controls.block5));
        await pause(120);
        await shoot(page, 'touch-2-transfer-390x844.png');
        await pause(1500);
        const read = await shoot(page, 'touch-3-read-390x844.png');
        check('taps read the Modified copy into processor 2', changed(page, box, written, read, memos.processor2) > 0 &&
            changed(page, box, written, read, memos.processor1) > 0);
        // The page down to its footer, at two device pixels to the CSS pixel.
        const bottom = await page.evaluate("document.querySelector('footer').getBoundingClientRect().bottom");
        const { data } = await page.send('Page.captureScreenshot', {
            format: 'png',
            clip: { x: 0, y: 0, width: 390, height: Math.ceil(bottom), scale: 2 / 3 },
        });
        writeFileSync(join(out, 'phone-read.png'), Buffer.from(data, 'base64'));
        // Closing the tab ends the program; a new tab starts afresh.
        await closeTab(page);
        const again = await open('', { width: 390, height: 844, density: 3, phone: true });
        await started(again);
        await pause(300);
        const fresh = await shoot(again, 'again-390x844.png');
        check('a tab opened again starts with empty caches',
            changed(again, box, start, fresh, memos.processor1) === 0 && changed(again, box, start, fresh, memos.processor2) === 0);
        const viewport = await again.evaluate("document.querySelector('meta[name=viewport]').content");
        check('pinch-zoom is not blocked', !/user-scalable\s*=\s*(0|no)|maximum-scale\s*=\s*1(\D|$)/.test(viewport), viewport);
        check('no errors on a phone', page.problems.length + again.problems.length === 0,
            [...page.problems, ...again.problems].join('; '));
        await closeTab(again);
    }

    // A phone on its side: the window still whole.
    {
        const page = await open('', { width: 844, height: 390, density: 3, phone: true });
        check('the page starts on a phone on its side', (await started(page)) === 'running');
        const box = await windowBox(page);
        await pause(300);
        const start = await shoot(page, 'start-844x390.png');
        check(
            'at 844x390 the window is whole on the screen',
            box.y + box.height <= box.viewportHeight && box.x + box.width <= box.viewportWidth && drawn(page, box, start),
            JSON.stringify(box),
        );
        await closeTab(page);
    }

    // The state diagram: beside the main window on a laptop, below it on a
    // phone, the main window whole; it lights each step clicked or tapped,
    // and its timeline goes back by a click or a tap on «‹ Назад» and on to
    // the last step by End. On a phone the page scrolls down to it.
    for (const [size, viewport, press] of [
        ['1366x768', { width: 1366, height: 768 }, (p, [x, y]) => p.click(x, y)],
        ['390x844', { width: 390, height: 844, density: 3, phone: true }, tap],
    ]) {
        const page = await open('?diagram', viewport);
        check(`the diagram starts at ${size}`, (await started(page)) === 'running');
        const phone = viewport.width < 800;
        const d = page.density;
        // The diagram window in a picture: what is not the one dark grey of
        // Qt's empty screen (as in the gap under the main window on a phone,
        // at the screen's bottom-right corner on a laptop) round a point
        // beside or below the main window, in CSS pixels.
        const diagramIn = (box, picture) => {
            const s = box.scale;
            const pixel = (x, y) => picture.at(Math.round(x * d), Math.round(y * d));
            const grey = phone ? pixel(box.x + 4 * s, box.y + 479 * s + 3 * s)
                               : pixel(box.x + box.width - 2, box.y + box.height - 2);
            const empty = (x, y) => pixel(x, y).every((c, i) => i > 2 || Math.abs(c - grey[i]) <= 2);
            const probe = phone ? [box.x + (631 * s) / 2, box.y + 479 * s + 120 * s]
                                : [box.x + 631 * s + 100 * s, box.y + 100 * s];
            const bottomEdge = Math.min(box.y + box.height, viewport.height) - 1;
            if (probe[1] > bottomEdge || empty(...probe)) return null;
            let [left, right, top, bottom] = [probe[0], probe[0], probe[1], probe[1]];
            while (bottom < bottomEdge && !empty(probe[0], bottom + 1)) ++bottom;
            while (top > Math.max(box.y, 0) + 1 && !empty(probe[0], top - 1)) --top;
            while (left > box.x + 1 && !empty(left - 1, probe[1])) --left;
            while (right < box.x + box.width - 1 && !empty(right + 1, probe[1])) ++right;
            return { left, right, top, bottom };
        };
        let box = await windowBox(page);
        const main = { ...box, width: 631 * box.scale, height: 479 * box.scale };
        await pause(500);
        const start = await shoot(page, `diagram-start-${size}.png`);
        check(`at ${size} the diagram window stands ${phone ? 'below' : 'beside'} the main window, which it leaves whole`,
            drawn(page, main, start) && diagramIn(box, start) !== null, JSON.stringify(box));
        await clickAll(page, [controls.write, controls.block5].map((p) => inWindow(box, p)), press);
        await pause(1500);
        await clickAll(page, [controls.processor2, controls.read, controls.block5].map((p) => inWindow(box, p)), press);
        await pause(1500);
        if (phone) {
            await page.evaluate('window.scrollTo(0, document.documentElement.scrollHeight)');
            await pause(500);
            box = await windowBox(page);
        }
        const two = await shoot(page, `diagram-step-2-${size}.png`);
        const shown = diagramIn(box, two);
        const s = box.scale;
        // Its view and texts, in the window's pixels as changed() takes them,
        // without the title bar and the buttons, which change with the focus.
        const region = shown && { x: (shown.left - box.x) / s, y: (shown.top - box.y) / s + 40,
                                  width: (shown.right - shown.left) / s, height: (shown.bottom - shown.top) / s - 140 };
        check(`at ${size} the diagram lights each step`, region !== null && changed(page, box, start, two, region) > 0,
            JSON.stringify(shown));
        if (region) {
            // «‹ Назад» stands at the timeline's left, over the slider's row;
            // the first press on the window, inactive, makes it active.
            await press(page, [shown.left + 100 * s, shown.top + 40 * s]);
            await pause(300);
            await press(page, [shown.left + 46 * s, shown.bottom - 56 * s]);
            await pause(500);
            const one = await shoot(page, `diagram-step-1-${size}.png`);
            check(`at ${size} a ${phone ? 'tap' : 'click'} on «‹ Назад» goes back a step`,
                changed(page, box, two, one, region) > 0);
            for (const type of ['keyDown', 'keyUp']) {
                await page.send('Input.dispatchKeyEvent', { type, key: 'End', code: 'End', windowsVirtualKeyCode: 35 });
            }
            await pause(500);
            const again = await shoot(page, `diagram-end-${size}.png`);
            check(`at ${size} End comes back to the last step`,
                changed(page, box, one, again, region) > 0 && changed(page, box, two, again, region) === 0);
        }
        check(`no errors in the diagram at ${size}`, page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // The exercises: the page hands their option to the program.
    {
        const page = await open('?exercise', {
            width: 1366,
            height: 768,
            before: `Object.defineProperty(window, 'createQtAppInstance', {
                configurable: true,
                set(create) {
                    Object.defineProperty(window, 'createQtAppInstance', { value: (config) => {
                        window.mesiArguments = config.arguments;
                        return create(config);
                    }, writable: true });
                },
            });`,
        });
        const handed = await waitFor(page, 'window.mesiArguments');
        check('?exercise passes --exercise to the program', JSON.stringify(handed) === '["--exercise"]', JSON.stringify(handed));
        await closeTab(page);
    }

    // Browsers that cannot run the program say so in Russian.
    for (const [name, before, expected] of [
        ['without WebAssembly', 'delete window.WebAssembly;', /WebAssembly/],
        [
            'without WebGL',
            `const getContext = HTMLCanvasElement.prototype.getContext;
             HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                 return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
             };`,
            /WebGL/,
        ],
    ]) {
        const page = await open('', { width: 1366, height: 768, before });
        const state = await started(page);
        const text = await page.evaluate("document.getElementById('status').innerText");
        await shoot(page, `no-${name.split(' ')[1].toLowerCase()}.png`);
        check(`a browser ${name} is told so in Russian`, state === 'failed' && expected.test(text) && /[а-я]{4}/.test(text),
            text.replace(/\s+/g, ' '));
        await closeTab(page);
    }

    // The licences: the page's links lead to their list, in Russian, which
    // names the program's licence and where the sources are, and every file
    // it names is there.
    {
        const page = await open('licences/', { width: 1366, height: 768 });
        await waitFor(page, "document.readyState === 'complete'");
        const found = await page.evaluate(`(async () => {
            const home = new DOMParser().parseFromString(await (await fetch('../')).text(), 'text/html');
            const fromPage = [...home.querySelectorAll('a[href*="licen"]')].map((a) => a.getAttribute('href'));
            const listed = [...document.querySelectorAll('main a')].map((a) => a.getAttribute('href'));
            const missing = [];
            for (const href of listed) if (!(await fetch(href)).ok) missing.push(href);
            return { lang: document.documentElement.lang, title: document.title, fromPage, listed, missing };
        })()`);
        await shoot(page, 'licences-1366x768.png');
        check('every link of the page to the licences leads to their list',
            found.fromPage.length > 0 && found.fromPage.every((href) => href === 'licences/'), found.fromPage.join(' '));
        check('the licences list is Russian and names the program\'s licence and the sources',
            found.lang === 'ru' && /Лицензии/.test(found.title) && found.listed.includes('mesi-simulator.GPL-3.0-or-later.txt') &&
                found.listed.includes('SOURCES.txt'), `${found.title} | ${found.listed.join(' ')}`);
        check('every file the licences list names is there', found.missing.length === 0, found.missing.join(' '));
        check('no errors on the licences list', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }
} catch (error) {
    check('the page tests ran to the end', false, error.message);
} finally {
    await browser.close();
    server.close();
}
console.log(`pictures in ${out}`);
process.exit(failures.length === 0 ? 0 : 1);
