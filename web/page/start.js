// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the simulator in the page, in a browser that can run it: downloads
// the program with its progress shown, compiles it while it downloads, and
// runs it on a screen the size of its window, scaled so that the whole window
// fits.
// window.mesiPage tells the page's tests how far it got.
'use strict';

// The window's outer size on the desktop (FormOuterWidth, FormOuterHeight);
// its layout inside never changes, only the scale it is drawn at.
const windowWidth = 631;
const windowHeight = 479;
const margin = 8;
// The room the diagram window wants, frame included, when it stands below.
const diagramWidth = 640;
const diagramHeight = 700;

const page = (window.mesiPage = { state: 'loading', scale: 1, arguments: [], received: 0, total: 0 });
const screen = document.getElementById('screen');
const status = document.getElementById('status');
const message = document.getElementById('message');
const progress = document.getElementById('progress');
const detail = document.getElementById('detail');

// ?exercise and ?diagram open the windows beside the main one, either or both.
const query = new URLSearchParams(location.search);
const exercise = query.has('exercise');
const diagram = query.has('diagram');
page.arguments = [...(exercise ? ['--exercise'] : []), ...(diagram ? ['--diagram'] : [])];
document
    .getElementById(exercise ? 'exercise' : diagram ? 'diagram' : 'plain')
    .setAttribute('aria-current', 'page');

function fail(text, hint) {
    page.state = 'failed';
    status.classList.add('failed');
    message.textContent = text;
    detail.textContent = hint || '';
}

function megabytes(bytes) {
    return (bytes / 1e6).toLocaleString('ru-RU', { minimumFractionDigits: 1, maximumFractionDigits: 1 });
}

function showProgress() {
    if (page.total > 0) {
        progress.max = page.total;
        progress.value = Math.min(page.received, page.total);
        detail.textContent = `${megabytes(page.received)} из ${megabytes(page.total)} МБ`;
    } else {
        detail.textContent = `${megabytes(page.received)} МБ`;
    }
}

// The scale at which the window fits the room below the page's header: less
// than 1 on a small screen; on a large one 1.5 or 2, in steps that keep lines
// sharp; 1 in between, where it looks as on the desktop.
function fittingScale() {
    const top = screen.getBoundingClientRect().top + window.scrollY;
    const width = document.documentElement.clientWidth - 2 * margin;
    const height = window.innerHeight - top - margin;
    const fit = Math.min(width / windowWidth, height / windowHeight);
    if (fit < 1) return Math.max(fit, 0.25);
    if (fit >= 2) return 2;
    if (fit >= 1.5) return 1.5;
    return 1;
}

// Qt's screen is the element's size in CSS pixels divided by the scale. The
// plain page's screen is just the window, rounded down: a window a pixel
// larger than its screen loses a pixel of its blank edge, while a screen a
// pixel larger shows a black line. With the exercise or the diagram window
// beside it the screen takes all the room there is; on a screen narrower
// than the two side by side (a phone held upright) the diagram stands below
// the main window, and the screen reaches down far enough to hold it, for
// the page to scroll to.
function sizeScreen(scale) {
    let width = Math.floor(windowWidth * scale);
    let height = Math.floor(windowHeight * scale);
    if (exercise || diagram) {
        width = Math.max(width, document.documentElement.clientWidth - 2 * margin);
        height = Math.max(height, window.innerHeight - screen.getBoundingClientRect().top - margin);
    }
    if (diagram && width < (windowWidth + diagramWidth) * scale) {
        height = Math.max(height, (windowHeight + diagramHeight) * scale);
    }
    screen.style.width = `${width}px`;
    screen.style.height = `${height}px`;
}

// Counts the bytes as they come and hands them on to the compiler, which
// compiles while the download goes on. The total is the file's own size: a
// compressed download's Content-Length counts other bytes.
async function compileWithProgress(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const length = Number(response.headers.get('Content-Length')) || 0;
    const size = Number(screen.dataset.wasmBytes) || 0;
    page.total = response.headers.get('Content-Encoding') ? size : length || size;
    showProgress();
    const reader = response.body.getReader();
    const counted = new ReadableStream({
        async pull(controller) {
            const { done, value } = await reader.read();
            if (done) {
                controller.close();
                return;
            }
            page.received += value.byteLength;
            showProgress();
            controller.enqueue(value);
        },
    });
    const body = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(body);
    return WebAssembly.compile(await body.arrayBuffer());
}

function scriptLoaded() {
    return typeof createQtAppInstance === 'function'
        ? Promise.resolve()
        : new Promise((resolve, reject) => {
              const script = document.querySelector('script[src="mesi-simulator.js"]');
              script.addEventListener('load', resolve);
              script.addEventListener('error', () => reject(new Error('mesi-simulator.js')));
          });
}

const crashed = () =>
    fail('Симулятор остановился из-за ошибки.', 'Обновите страницу, чтобы начать заново.');

async function start() {
    // The page's first script found what the browser lacks and said so.
    if (window.mesiUnsupported) {
        page.state = 'failed';
        return;
    }
    page.scale = fittingScale();
    sizeScreen(page.scale);
    page.startedAt = performance.now();
    let module;
    try {
        [module] = await Promise.all([compileWithProgress('mesi-simulator.wasm'), scriptLoaded()]);
    } catch (error) {
        fail('Не удалось загрузить симулятор.', `Проверьте соединение и обновите страницу (${error.message}).`);
        return;
    }
    message.textContent = 'Запуск симулятора…';
    progress.removeAttribute('value');
    detail.textContent = '';
    const ready = () => {
        // Two frames: Qt paints the window on the first.
        requestAnimationFrame(() =>
            requestAnimationFrame(() => {
                if (page.state !== 'loading') return;
                page.state = 'running';
                page.firstFrameAt = performance.now();
                status.remove();
            }),
        );
    };
    try {
        await createQtAppInstance({
            qtContainerElements: [screen],
            arguments: page.arguments,
            instantiateWasm(imports, done) {
                WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), crashed);
                return {};
            },
            environment: { QT_SCALE_FACTOR: String(page.scale) },
            postRun: [ready],
            onAbort: crashed,
            quit(code) {
                // The window cannot be closed, so the program ends only by a fault.
                if (code !== 0) crashed();
            },
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
        });
    } catch (error) {
        crashed();
        console.error(error);
    }
}

start();
