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

// ?exercise or ?diagram opens a window beside the main one; the page has
// room for one, and with both asked it is the exercise.
const query = new URLSearchParams(location.search);
const exercise = query.has('exercise');
const diagram = !exercise && query.has('diagram');
// ?protocol=msi|mesi|moesi|mesif|dragon|firefly: the protocol the program plays (--protocol). The
// page's text names it, and its links to the simulator, the exercises and the
// diagram keep it.
// A Map, not an object: ?protocol=__proto__ or constructor would find what
// every object inherits.
const protocols = new Map([
    ['msi', 'MSI'],
    ['mesi', 'MESI'],
    ['moesi', 'MOESI'],
    ['mesif', 'MESIF'],
    ['dragon', 'Dragon'],
    ['firefly', 'Firefly'],
]);
const protocolKey = query.has('protocol') ? query.get('protocol').toLowerCase() : '';
const protocol = protocolKey ? protocols.get(protocolKey) : 'MESI';
// ?exercise=TEMPLATE&student=ID&salt=WORD, the teacher's link: the student's
// own variant of a template the site serves (templates/TEMPLATE), as
// --exercise TEMPLATE --student=ID --salt=WORD practises it.
const template = exercise ? query.get('exercise') : '';
const templatePath = `/templates/${template}`;
page.arguments = [
    ...(exercise ? ['--exercise'] : diagram ? ['--diagram'] : []),
    ...(template ? [templatePath, `--student=${query.get('student') || ''}`, `--salt=${query.get('salt') || ''}`] : []),
    ...(protocolKey ? [`--protocol=${protocolKey}`] : []),
];
document
    .getElementById(exercise ? 'exercise' : diagram ? 'diagram' : 'plain')
    .setAttribute('aria-current', 'page');
if (protocol && protocolKey) {
    for (const name of document.querySelectorAll('.protocol')) name.textContent = protocol;
    document.title = document.title.replace('MESI', protocol);
    document.getElementById('plain').search = `?protocol=${protocolKey}`;
    document.getElementById('exercise').search = `?exercise&protocol=${protocolKey}`;
    document.getElementById('diagram').search = `?diagram&protocol=${protocolKey}`;
}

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
// sharp; 1 in between, where it looks as on the desktop. Qt draws its widgets
// whole only while the scale times the browser's own pixel ratio is at least
// 1: below that it leaves them blank, clipped at their right and bottom. A
// screen with too few pixels for the window (a narrow desktop browser, a
// tablet at ratio 1) gets it at that least scale, and the page scrolls.
function fittingScale() {
    const top = screen.getBoundingClientRect().top + window.scrollY;
    const width = document.documentElement.clientWidth - 2 * margin;
    const height = window.innerHeight - top - margin;
    const fit = Math.min(width / windowWidth, height / windowHeight);
    if (fit < 1) return Math.max(fit, 1 / (window.devicePixelRatio || 1), 0.25);
    if (fit >= 2) return 2;
    if (fit >= 1.5) return 1.5;
    return 1;
}

// Qt's screen is the element's size in CSS pixels divided by the scale. The
// plain page's screen is just the window, rounded down: a window a pixel
// larger than its screen loses a pixel of its blank edge, while a screen a
// pixel larger shows a black line. With the exercise or the diagram window
// the screen first takes all the room there is, for the program to see where
// that window fits beside the main window; on a screen narrower than the two
// side by side (a phone held upright) the diagram stands below the main
// window, and the screen reaches down far enough to hold it. The program then
// tells the size the two cover (fitScreen), and the screen becomes that.
function sizeScreen(scale) {
    let width = windowWidth * scale;
    let height = windowHeight * scale;
    if (exercise || diagram) {
        width = Math.max(width, document.documentElement.clientWidth - 2 * margin);
        height = Math.max(height, window.innerHeight - screen.getBoundingClientRect().top - margin);
    }
    if (diagram && width < (windowWidth + diagramWidth) * scale) {
        height = Math.max(height, (windowHeight + diagramHeight) * scale);
    }
    screen.style.width = `${Math.floor(width)}px`;
    screen.style.height = `${Math.floor(height)}px`;
}

// The program's call (page_window.cpp): its windows cover WIDTH x HEIGHT of
// its screen, in its own pixels.
function fitScreen(program, width, height) {
    screen.style.width = `${Math.floor(width * page.scale)}px`;
    screen.style.height = `${Math.floor(height * page.scale)}px`;
    program.qtResizeContainerElement(screen);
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
              const script = document.getElementById('program');
              script.addEventListener('load', resolve);
              script.addEventListener('error', () => reject(new Error(script.getAttribute('src'))));
          });
}

// Once the window runs, the browser keeps the release's files (the service
// worker's cache), and the page opens again without a connection. Browsers
// allow that over https and on the machine itself only; elsewhere the page
// works as ever, online.
function keepForOffline() {
    if (!('serviceWorker' in navigator)) {
        page.offline = 'unsupported';
        return;
    }
    navigator.serviceWorker.register('service-worker.js').then(
        () => navigator.serviceWorker.ready.then(() => (page.offline = 'ready')),
        (error) => {
            page.offline = 'failed';
            console.warn(`service worker: ${error.message}`);
        },
    );
}

// With the exercise's answers unsaved (the program sets unsavedAnswers), the
// browser asks before the tab is closed or left, as the exercise's window asks
// on the desktop before it closes.
window.addEventListener('beforeunload', (event) => {
    if (page.unsavedAnswers) {
        event.preventDefault();
        event.returnValue = '';
    }
});

const crashed = () =>
    fail('Симулятор остановился из-за ошибки.', 'Обновите страницу, чтобы начать заново.');

async function start() {
    // The page's first script found what the browser lacks and said so.
    if (window.mesiUnsupported) {
        page.state = 'failed';
        return;
    }
    // An address with a protocol the program does not know starts nothing, as
    // the command line refuses it.
    if (!protocol) {
        fail(`В адресе страницы неизвестный протокол «${query.get('protocol')}».`,
            'Симулятор знает протоколы msi, mesi, moesi, mesif, dragon и firefly, например: ' +
                '?protocol=dragon.');
        return;
    }
    // A template's name is a file of the site's templates folder, nothing else.
    let templateBytes = null;
    if (template) {
        if (!/^[A-Za-z0-9_-]+\.template$/.test(template) || !query.get('student') || !query.get('salt')) {
            fail('В адресе страницы неполная ссылка на вариант.',
                'Нужны шаблон из папки templates, номер студента и слово курса, например: ' +
                    '?exercise=moesi.template&student=2026-17&salt=осень.');
            return;
        }
        const response = await fetch(`templates/${template}`).catch(() => null);
        if (!response || !response.ok) {
            fail(`На сайте нет шаблона «${template}».`, 'Проверьте ссылку, которую дал преподаватель.');
            return;
        }
        templateBytes = new Uint8Array(await response.arrayBuffer());
    }
    page.scale = fittingScale();
    sizeScreen(page.scale);
    page.startedAt = performance.now();
    let module;
    try {
        const wasm = document.getElementById('program-wasm').getAttribute('href');
        [module] = await Promise.all([compileWithProgress(wasm), scriptLoaded()]);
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
                keepForOffline();
            }),
        );
    };
    try {
        const program = {
            qtContainerElements: [screen],
            arguments: page.arguments,
            instantiateWasm(imports, done) {
                WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), crashed);
                return {};
            },
            environment: { QT_SCALE_FACTOR: String(page.scale) },
            // The template goes into the program's files before main reads it.
            files: templateBytes ? { [templatePath]: templateBytes } : {},
            postRun: [ready],
            onAbort: crashed,
            quit(code) {
                // The window cannot be closed, so the program ends only by a fault.
                if (code !== 0) crashed();
            },
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            mesiFitScreen: (width, height) => fitScreen(program, width, height),
        };
        await createQtAppInstance(program);
    } catch (error) {
        crashed();
        console.error(error);
    }
}

start();
