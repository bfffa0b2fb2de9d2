// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as a student meets it, in headless Chromium, served on the loopback
// address: the Russian loading screen and then the window; on a phone
// (390x844, touch) the whole window on the screen and a read of a Modified
// copy done by taps, and a tab opened again starting afresh; on a laptop
// (1366x768) the window whole and clicked by mouse; no way to close or
// maximise it into an empty page; every control drawn on a narrow window, a
// small one and phones of two and three device pixels to the pixel, as on
// the laptop; the exercises beside the window with no empty screen and no
// scroll, and on a phone below it, a step checked by keyboard and the page
// asking before it goes with answers unsaved; the state diagram beside the
// main window on a laptop and below it on a phone, lighting each step, going
// back by a click, a tap and a key; the messages for a browser without
// WebAssembly or WebGL; the
// licences the page links to, each file its list names there. Over a line
// throttled to 10 Mbit/s with 40 ms latency, each file's bytes sent are
// printed (page-figures.mjs measures the visits). Pictures go to OUT.
//   MESI_CONTROL_PLACES=PLACES node page-tests.mjs SITE OUT
// PLACES: where the controls stand, as scripts/control-places.sh prints it.
// Exit status 0 when every check passed, 1 otherwise.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, problemOf } from './chromium.mjs';
import { checks, started, throttle, waitFor } from './page-visit.mjs';
import { decodePng } from './png.mjs';
import { serveFolder } from './static-server.mjs';
import { clientOffset, controls, place, spanning } from './window-controls.mjs';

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

const { check, failures } = checks();
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const { server, url } = await serveFolder(site);
let reference;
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
    if (throttled) await throttle(page);
    if (before) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: before });
    await page.send('Page.navigate', { url: url + path });
    return page;
}

const stateOf = (page) => page.evaluate('window.mesiPage && window.mesiPage.state');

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

// How many cells of 16 CSS pixels of the page's screen show Qt's dark grey
// of an empty screen, where no window stands (a picture at density 1).
function emptyCells(box, picture) {
    let empty = 0;
    for (let top = Math.ceil(box.y); top + cellSize <= box.y + box.height; top += cellSize) {
        for (let left = Math.ceil(box.x); left + cellSize <= box.x + box.width; left += cellSize) {
            let grey = true;
            for (let y = top; y < top + cellSize && grey; ++y) {
                for (let x = left; x < left + cellSize && grey; ++x) grey = picture.at(x, y).every((c) => Math.abs(c - 51) <= 4);
            }
            if (grey) ++empty;
        }
    }
    return empty;
}

// The window's drawing as cells of 16 of its pixels, each inked where its
// pixels' brightness differs by more than a faint line's: a control drawn
// has ink wherever the laptop's drawing has; a blank one has none. Each
// cell is read from a picture that shows it whole, widened by MARGIN
// pixels of the window for a scaled drawing's rounding; one it shows in
// none is unseen. The pictures are of the page scrolled to the window's
// left and, when it is wider than the page, to its right.
const windowSize = { width: 631, height: 479 };
const cellSize = 16;
const columns = Math.floor(windowSize.width / cellSize);
const cellName = (i) => `${(i % columns) * cellSize},${Math.floor(i / columns) * cellSize}`;
function inkedCells(shots, density, margin) {
    const cells = [];
    for (let top = 0; top + cellSize <= windowSize.height; top += cellSize) {
        for (let left = 0; left + cellSize <= windowSize.width; left += cellSize) {
            let cell;
            for (const { picture, box } of shots) {
                const at = (x, y) => [Math.round((box.x + x * box.scale) * density), Math.round((box.y + y * box.scale) * density)];
                const [x0, y0] = at(Math.max(0, left - margin), Math.max(0, top - margin));
                const [x1, y1] = at(Math.min(windowSize.width, left + cellSize + margin), Math.min(windowSize.height, top + cellSize + margin));
                if (x0 < 0 || y0 < 0 || x1 > picture.width || y1 > picture.height) continue;
                let low = 255;
                let high = 0;
                for (let y = y0; y < y1; ++y) {
                    for (let x = x0; x < x1; ++x) {
                        const [r, g, b] = picture.at(x, y);
                        const brightness = (299 * r + 587 * g + 114 * b) / 1000;
                        low = Math.min(low, brightness);
                        high = Math.max(high, brightness);
                    }
                }
                cell = cell || high - low > 24;
            }
            cells.push(cell);
        }
    }
    return cells;
}

async function drawnCells(page, name) {
    const shots = [];
    for (const side of ['left', 'right']) {
        await page.evaluate(`window.scrollTo(${side === 'left' ? 0 : 'document.documentElement.scrollWidth'},
            document.getElementById('screen').getBoundingClientRect().top + window.scrollY)`);
        await pause(200);
        const box = await windowBox(page);
        shots.push({ picture: await shoot(page, `${name}-${side}.png`), box });
        if (box.pageWidth <= box.viewportWidth) break;
    }
    return inkedCells(shots, page.density, shots[0].box.scale === 1 ? 0 : 2);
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
            return { sent: entries.reduce((sum, e) => sum + e.transferSize, 0),
                     files: entries.map((e) => [e.name.split('/').pop() || 'index.html', e.transferSize, e.decodedBodySize]) };
        })()`);
        console.log('At 10 Mbit/s with 40 ms latency:');
        for (const [name, sent, size] of timing.files) {
            const { encoding = '?' } = page.network.encodings[name] || {};
            console.log(`  ${name.padEnd(38)} ${String(sent).padStart(9)} bytes sent (${encoding}), ${size} as is`);
        }
        console.log(`  bytes sent in all: ${timing.sent}`);
        const wasmName = Object.keys(page.network.encodings).find((name) => name.endsWith('.wasm'));
        const wasm = page.network.encodings[wasmName] || {};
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
        reference = inkedCells([{ picture: start, box }], 1, 0);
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
    // phone, the main window whole and the page's screen the two; it lights
    // each step clicked or tapped, and its timeline goes back by a click or a
    // tap on «‹ Назад» and on to the last step by End. On a phone the page
    // scrolls down to it.
    for (const [size, viewport, press] of [
        ['1366x768', { width: 1366, height: 768 }, (p, [x, y]) => p.click(x, y)],
        ['390x844', { width: 390, height: 844, density: 3, phone: true }, tap],
    ]) {
        const page = await open('?diagram', viewport);
        check(`the diagram starts at ${size}`, (await started(page)) === 'running');
        const phone = viewport.width < 800;
        await pause(800);
        let box = await windowBox(page);
        const start = await shoot(page, `diagram-start-${size}.png`);
        const main = { ...box, width: windowSize.width * box.scale, height: windowSize.height * box.scale };
        // The diagram window, in the window's pixels as changed() takes them:
        // right of the main window or under it, to the screen's edge, less
        // its bottom rows, whose buttons change with the focus.
        const diagram = phone
            ? { x: 0, y: windowSize.height, width: box.width / box.scale, height: box.height / box.scale - windowSize.height }
            : { x: windowSize.width, y: 0, width: box.width / box.scale - windowSize.width, height: box.height / box.scale };
        const shown = { ...diagram, height: diagram.height - 100 };
        check(`at ${size} the diagram window stands ${phone ? 'below' : 'beside'} the main window, which it leaves whole`,
            drawn(page, main, start) && diagram.width > 300 && diagram.height > 300, JSON.stringify(box));
        if (!phone) {
            const empty = emptyCells(box, start);
            check(`at ${size} no empty screen shows beside the diagram`, empty === 0, `${empty} empty cells`);
        }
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
        if (!phone) {
            check(`at ${size} the diagram lights each step`, changed(page, box, start, two, shown) > 0);
        }
        // «‹ Назад» stands at the timeline's left, over the slider's row; a
        // first press on the window makes it the active one.
        await press(page, inWindow(box, [diagram.x + 100, diagram.y + 40]));
        await pause(300);
        await press(page, inWindow(box, [diagram.x + 46, diagram.y + diagram.height - 56]));
        await pause(500);
        const one = await shoot(page, `diagram-step-1-${size}.png`);
        check(`at ${size} a ${phone ? 'tap' : 'click'} on «‹ Назад» goes back a step`, changed(page, box, two, one, shown) > 0);
        for (const type of ['keyDown', 'keyUp']) {
            await page.send('Input.dispatchKeyEvent', { type, key: 'End', code: 'End', windowsVirtualKeyCode: 35 });
        }
        await pause(500);
        const again = await shoot(page, `diagram-end-${size}.png`);
        check(`at ${size} End comes back to the last step`,
            changed(page, box, one, again, shown) > 0 && changed(page, box, two, again, shown) === 0);
        check(`no errors in the diagram at ${size}`, page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // Every screen, every control drawn: the window has ink wherever the
    // laptop's drawing has, on a desktop browser narrower than the window
    // (drawn at 1, the page scrolling to it), on a small screen, and on
    // phones of two and three device pixels to the pixel.
    for (const [width, height, density] of [
        [390, 844, 1],
        [800, 600, 1],
        [390, 844, 2],
        [390, 844, 3],
    ]) {
        const page = await open('', { width, height, density, phone: density > 1 });
        const state = await started(page);
        // A layout that settles after the start (a scroll bar coming) moves
        // the window once more: a few looks, half a second apart.
        let missing;
        let unseen;
        for (let look = 0; look < 4 && (look === 0 || missing.length + unseen.length > 0); ++look) {
            await pause(look === 0 ? 300 : 500);
            const cells = await drawnCells(page, `drawn-${width}x${height}-${density}x`);
            missing = reference.flatMap((inked, i) => (inked && !cells[i] ? [cellName(i)] : []));
            unseen = cells.flatMap((seen, i) => (seen === undefined ? [cellName(i)] : []));
        }
        check(`at ${width}x${height} and a device pixel ratio of ${density}, every control is drawn as on the laptop`,
            state === 'running' && unseen.length === 0 && missing.length === 0,
            `${state}; ${missing.length} of ${reference.filter(Boolean).length} inked cells blank${missing.length ? ` (${missing.slice(0, 8).join(' ')}…)` : ''}; ${unseen.length} unseen`);
        if (density === 1) {
            const box = await windowBox(page);
            check(`at ${width}x${height} and a device pixel ratio of 1, the window is drawn at 1, never smaller`, box.scale === 1,
                JSON.stringify(box));
        }
        check(`no errors at ${width}x${height} and a device pixel ratio of ${density}`, page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // Keeps the arguments the page hands the program in window.mesiArguments.
    const keepArguments = `Object.defineProperty(window, 'createQtAppInstance', {
        configurable: true,
        set(create) {
            Object.defineProperty(window, 'createQtAppInstance', { value: (config) => {
                window.mesiArguments = config.arguments;
                return create(config);
            }, writable: true });
        },
    });`;

    // The exercises: the page hands their option to the program, and the
    // exercise window stands against the main one: the page's screen is the
    // two, with no empty screen (Qt's dark grey) around them and no scroll.
    // The exercises on a phone: the exercise window below the main one,
    // leaving the main window whole; a step checked by keyboard, its
    // transfer on show; and with the answer unsaved, the page asks before it
    // goes.
    {
        const page = await open('?exercise', { width: 390, height: 844, density: 3, phone: true });
        check('the exercises start on a phone', (await started(page)) === 'running');
        const box = await windowBox(page);
        const s = box.scale;
        // The main window at the screen's top-left, its outer size scaled.
        const main = { ...box, width: 631 * s, height: 479 * s };
        // A line across the main window's foot and one across the exercise
        // window under it: drawn, not Qt's dark grey of an empty screen.
        const empty = (picture, x, y) =>
            picture.at(Math.round(x * page.density), Math.round(y * page.density)).every((c) => c < 80);
        const across = (picture, y) => [0.1, 0.5, 0.9].every((f) => !empty(picture, main.x + f * main.width, y));
        const besides = (picture) =>
            drawn(page, main, picture) && across(picture, main.y + main.height - 4 * s) &&
            across(picture, main.y + main.height + 60 * s);
        await pause(500);
        const start = await shoot(page, 'exercise-390x844.png');
        check('on a phone the exercise window stands below the main window, which it leaves whole', besides(start),
            JSON.stringify(box));
        const key = async (code) => {
            for (const type of ['keyDown', 'keyUp']) {
                await page.send('Input.dispatchKeyEvent', { type, key: code, code, windowsVirtualKeyCode: 13,
                    ...(type === 'keyDown' ? { text: '\r' } : {}) });
            }
        };
        await key('Enter'); // the first exercise from the list
        await pause(800);
        const asked = await shoot(page, 'exercise-step-390x844.png');
        await key('Enter'); // checks the answer as it starts
        await pause(150);
        const transfer = await shoot(page, 'exercise-transfer-390x844.png');
        const block5 = place('Button5');
        check('Enter checks the step, and its transfer shows on the block\'s button while the exercise stays below',
            changed(page, box, asked, transfer, block5) > 0 && besides(transfer));
        await pause(1500);
        check('a checked answer not yet saved is marked for the page to ask before it goes',
            (await page.evaluate('window.mesiPage.unsavedAnswers')) === true);
        const asks = await page.evaluate(`(() => {
            const event = new Event('beforeunload', { cancelable: true });
            window.dispatchEvent(event);
            return event.defaultPrevented;
        })()`);
        check('leaving the page with the answers unsaved asks first', asks === true);
        check('no errors in the exercises on a phone', page.problems.length === 0, page.problems.join('; '));
        await page.evaluate('window.mesiPage.unsavedAnswers = false');
        await closeTab(page);
    }

    // The exercises: the page hands their option to the program, and the
    // exercise window stands against the main one: the page's screen is the
    // two, with no empty screen (Qt's dark grey) around them and no scroll.
    {
        const page = await open('?exercise', {
            width: 1366,
            height: 768,
            before: keepArguments,
        });
        const handed = await waitFor(page, 'window.mesiArguments');
        check('?exercise passes --exercise to the program', JSON.stringify(handed) === '["--exercise"]', JSON.stringify(handed));
        const state = await started(page);
        // The page's screen takes the two windows' size once the program has
        // placed them: a few looks, half a second apart.
        let fits = false;
        let detail = '';
        for (let look = 0; look < 4 && !fits; ++look) {
            await pause(look === 0 ? 800 : 500);
            const box = await windowBox(page);
            const picture = await shoot(page, 'exercise-1366x768.png');
            const extent = await page.evaluate('[document.documentElement.scrollWidth, document.documentElement.scrollHeight]');
            const empty = emptyCells(box, picture);
            const beside = await drawnCells(page, 'exercise-main');
            fits = box.width > windowSize.width + 200 && box.height === windowSize.height && empty === 0 &&
                extent[0] <= box.viewportWidth && extent[1] <= box.viewportHeight && beside.every((cell, i) => cell || !reference[i]);
            detail = `${JSON.stringify(box)}; ${empty} empty cells; page ${extent.join('x')}`;
        }
        check('?exercise at 1366x768: the exercise stands beside the window, no empty screen, no scroll',
            state === 'running' && fits, detail);
        check('no errors with the exercises', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }

    // A teacher's link to a student's variant: the template the site serves
    // goes into the program's files, and the program practises the student's
    // variant of it; a link without the student starts nothing.
    {
        const page = await open('?exercise=moesi.template&student=2026-17&salt=осень', {
            width: 1366,
            height: 768,
            before: keepArguments,
        });
        const handed = await waitFor(page, 'window.mesiArguments');
        const wanted = ['--exercise', '/templates/moesi.template', '--student=2026-17', '--salt=осень'];
        check('?exercise=TEMPLATE&student=ID&salt=WORD passes the variant to the program',
            JSON.stringify(handed) === JSON.stringify(wanted), JSON.stringify(handed));
        const state = await started(page);
        await pause(800);
        await shoot(page, 'exercise-variant-1366x768.png');
        check('the student\'s variant runs in the page', state === 'running', state);
        check('no errors with a variant', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }
    {
        const page = await open('?exercise=moesi.template', { width: 1366, height: 768 });
        const state = await started(page);
        const said = await page.evaluate('document.getElementById("message").textContent');
        check('a link to a variant without the student starts nothing and says why',
            state === 'failed' && said === 'В адресе страницы неполная ссылка на вариант.', `${state}: ${said}`);
        await closeTab(page);
    }

    // ?protocol picks the protocol the program plays, the page's text names
    // it and its links keep it; one the program does not know starts nothing.
    {
        const page = await open('?protocol=MOESI', {
            width: 1366,
            height: 768,
            before: keepArguments,
        });
        const handed = await waitFor(page, 'window.mesiArguments');
        check('?protocol=MOESI passes --protocol=moesi to the program', JSON.stringify(handed) === '["--protocol=moesi"]',
            JSON.stringify(handed));
        const state = await started(page);
        const said = await page.evaluate(`({
            heading: document.querySelector('h1').textContent,
            text: document.querySelector('header p').textContent.replace(/\\s+/g, ' '),
            title: document.title,
            links: [...document.querySelectorAll('#plain, #exercise')].map((a) => a.getAttribute('href') === null ? '' : a.search),
        })`);
        await shoot(page, 'protocol-moesi-1366x768.png');
        check('?protocol=MOESI: the page says MOESI runs, and its links keep it',
            state === 'running' && said.heading === 'Симулятор протокола MOESI' && /протокол MOESI меняет/.test(said.text) &&
                said.title === 'Симулятор протокола MOESI' &&
                JSON.stringify(said.links) === '["?protocol=moesi","?exercise&protocol=moesi"]',
            JSON.stringify(said));
        check('no errors under MOESI', page.problems.length === 0, page.problems.join('; '));
        await closeTab(page);
    }
    // Names every object inherits are no protocols either.
    for (const name of ['mosi', '__proto__', 'constructor']) {
        const page = await open(`?protocol=${name}`, { width: 1366, height: 768 });
        const state = await started(page);
        const said = await page.evaluate("({ text: document.getElementById('status').innerText, title: document.title })");
        check(`an unknown ?protocol=${name} is told so in Russian, and nothing starts`,
            state === 'failed' && said.text.includes(`неизвестный протокол «${name}»`) && /moesi/.test(said.text) &&
                said.title === 'Симулятор протокола MESI',
            `${said.title} | ${said.text.replace(/\s+/g, ' ')}`);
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
