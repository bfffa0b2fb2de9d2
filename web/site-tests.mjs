// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The site around the window, served on the loopback address: each file's
// cache headers and encoding; a second visit, which asks the server for the
// page alone, and a visit with the server gone, which the service worker
// answers; two releases at one address, the second's download first cut
// off, and offline the last whole one; the guide with its pictures, in the
// page's style; the download page as scripts/web.sh makes it and as a
// release makes it, its list and sums; and every link of every page, none
// of which leaves the site or leads nowhere. Pictures go to OUT.
//   node site-tests.mjs SITE OUT
// Exit status 0 when every check passed, 1 otherwise.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, problemOf } from './chromium.mjs';
import { checks, countBytes, started, waitFor } from './page-visit.mjs';
import { cacheControl, hashedName, serveFolder } from './static-server.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
    console.error('usage: node site-tests.mjs SITE OUT');
    process.exit(2);
}
mkdirSync(out, { recursive: true });
const downloadPage = join(dirname(fileURLToPath(import.meta.url)), '..', 'scripts', 'web', 'download-page.sh');
const { check, failures } = checks();

function filesOf(folder) {
    return readdirSync(folder, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name)));
}

async function tab(browser, url, { width = 1366, height = 768 } = {}) {
    const problems = [];
    const page = await browser.newPage((method, params) => {
        const problem = problemOf(method, params);
        if (problem) problems.push(problem);
    });
    page.problems = problems;
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    await page.send('Page.navigate', { url });
    return page;
}

async function closeTab(browser, page) {
    const { targetInfo } = await page.send('Target.getTargetInfo');
    await browser.send('Target.closeTarget', { targetId: targetInfo.targetId });
}

async function shoot(page, name) {
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(out, name), Buffer.from(data, 'base64'));
}

// Every file as a browser gets it: a file named by its hash kept for good,
// the rest revalidated by an ETag; the large ones precompressed.
async function headersOfEveryFile(url) {
    const wrong = [];
    const served = filesOf(site).filter((file) => !/\.(br|gz)$/.test(file));
    for (const file of served) {
        const path = file.endsWith('index.html') ? file.slice(0, -'index.html'.length) : file;
        const response = await fetch(url + path, { method: 'HEAD', headers: { 'Accept-Encoding': 'br, gzip' } });
        const headers = response.headers;
        const hashed = hashedName.test(file);
        const large = statSync(join(site, file)).size > 1024 && !/\.png$/.test(file);
        const problems = [
            response.status !== 200 && `status ${response.status}`,
            headers.get('cache-control') !== (hashed ? cacheControl.hashed : cacheControl.other) && `Cache-Control ${headers.get('cache-control')}`,
            !hashed && !headers.get('etag') && 'no ETag',
            large && headers.get('content-encoding') !== 'br' && `Content-Encoding ${headers.get('content-encoding')}`,
        ].filter(Boolean);
        if (problems.length > 0) wrong.push(`${file}: ${problems.join(', ')}`);
    }
    const assets = served.filter((file) => /\.(js|wasm|css|png)$/.test(file) && file !== 'service-worker.js');
    check('every file but the pages and the service worker is named by its hash',
        assets.length > 0 && assets.every((file) => hashedName.test(file)), assets.filter((f) => !hashedName.test(f)).join(' '));
    check(`each of the ${served.length} files is sent with the cache headers of its kind, the large ones as brotli`,
        wrong.length === 0, wrong.join('; '));
}

// A second visit asks the server for the page alone; with the server gone,
// the service worker starts the simulator, the exercises too.
async function secondVisitAndOffline() {
    const served = await serveFolder(site);
    const sent = countBytes(served.server);
    const asked = [];
    served.server.on('request', (request) => asked.push(request.url));
    const browser = await launchChromium({ width: 1366, height: 768 });
    try {
        const first = await tab(browser, served.url);
        check('the page starts on a first visit', (await started(first)) === 'running');
        const kept = await waitFor(first, 'window.mesiPage.offline', 120);
        check('once the window runs, the service worker has kept the page', kept === 'ready', kept);
        await closeTab(browser, first);

        const before = sent();
        asked.length = 0;
        const second = await tab(browser, served.url);
        const state = await started(second);
        await waitFor(second, 'window.mesiPage.offline', 120);
        const bytes = sent() - before;
        check('a second visit starts', state === 'running', state);
        check('a second visit asks the server for no file named by its hash', asked.every((path) => !hashedName.test(path)),
            asked.join(' '));
        check('a second visit transfers at most 20 KB', bytes <= 20000, `${bytes} bytes for ${asked.join(' ')}`);
        check('no errors on a second visit', second.problems.length === 0, second.problems.join('; '));
        await closeTab(browser, second);

        served.server.closeAllConnections();
        await new Promise((resolve) => served.server.close(resolve));
        for (const path of ['', '?exercise']) {
            const offline = await tab(browser, served.url + path);
            const running = await started(offline, 60);
            await new Promise((resolve) => setTimeout(resolve, 300));
            await shoot(offline, `offline${path.replace('?', '-')}.png`);
            const handed = await offline.evaluate('window.mesiPage.arguments.join(" ")');
            check(`with the server gone, ${path || 'the page'} still starts`, running === 'running' && handed === (path ? '--exercise' : ''),
                `${running} ${handed}`);
            await closeTab(browser, offline);
        }
    } finally {
        await browser.close();
        served.server.close();
    }
}

// The next release of SITE, written to FOLDER: its program by another name
// (its bytes are the same), a page that says it is the next one, and a
// worker of its own. Returns the names of the two releases' programs.
function nextRelease(folder) {
    cpSync(site, folder, { recursive: true });
    const program = readdirSync(folder).find((name) => /^mesi-simulator\.[0-9a-f]{12}\.wasm$/.test(name));
    const next = program.replace(/\.[0-9a-f]{12}\./, `.${createHash('sha256').update(program).digest('hex').slice(0, 12)}.`);
    for (const suffix of ['', '.br', '.gz']) renameSync(join(folder, program + suffix), join(folder, next + suffix));
    for (const [name, change] of [
        ['index.html', (text) => text.replace('<html lang="ru">', '<html lang="ru" data-release="next">')],
        ['service-worker.js', (text) => text.replace(/(const release = ')([0-9a-f]{12})/, (_, start, old) =>
            start + createHash('sha256').update(old).digest('hex').slice(0, 12))],
    ]) {
        const file = join(folder, name);
        const text = readFileSync(file, 'utf8');
        const changed = change(text.replaceAll(program, next));
        if (changed === text.replaceAll(program, next)) throw new Error(`the next release's ${name} is not changed`);
        writeFileSync(file, changed);
        rmSync(`${file}.br`, { force: true });
        rmSync(`${file}.gz`, { force: true });
    }
    return { program, next };
}

// A visitor who keeps the page offline, from one single online visit, and
// two releases at one address, the second deployed while the visitor is
// away: its program's download cut off (a dropped line) and later whole.
// Offline the browser has the last whole release, and once the next one is
// whole the files of the one before are gone.
async function releasesAtOneAddress() {
    const work = mkdtempSync(join(tmpdir(), 'mesi-releases-'));
    const browser = await launchChromium({ width: 1366, height: 768 });
    let served;
    let port = 0;
    const serve = async (folder, cut) => {
        served = await serveFolder(folder, port);
        port = served.server.address().port;
        if (cut) served.server.prependListener('request', (request) => request.url.includes(cut) && request.socket.destroy());
    };
    const stop = async () => {
        served.server.closeAllConnections();
        await new Promise((resolve) => served.server.close(resolve));
        served = undefined;
    };
    // Visits the page; its state, and which release it is. SHOT names its
    // picture.
    const visit = async (wait, shot) => {
        const page = await tab(browser, `http://127.0.0.1:${port}/`);
        // No page at all when neither the server nor the worker answers.
        const state = await started(page, 60).catch(() => 'no page');
        const waited = wait ? await wait(page) : undefined;
        if (shot) await shoot(page, shot);
        const release = await page.evaluate("document.documentElement.dataset.release || 'first'");
        await closeTab(browser, page);
        return { state, release, waited };
    };
    // The files each cache of the page keeps, once PASSED(files) or 60 s.
    const kept = (page, passed) =>
        page.evaluate(`(async () => {
            const until = Date.now() + 60000;
            for (;;) {
                const files = [];
                for (const name of await caches.keys()) {
                    for (const request of await (await caches.open(name)).keys()) files.push(new URL(request.url).pathname.slice(1));
                }
                if ((${passed})(files) || Date.now() > until) return files;
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
        })()`);
    // Once the worker of the release served now has installed or failed to.
    const installEnded = (page) =>
        page.evaluate(`(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update().catch(() => {});
            const worker = registration.installing;
            if (worker) await new Promise((resolve) => {
                const ended = () => ['redundant', 'activated'].includes(worker.state) && resolve();
                worker.addEventListener('statechange', ended);
                ended();
            });
            return worker ? worker.state : 'no install running';
        })()`);
    try {
        const { program, next } = nextRelease(join(work, 'next'));
        await serve(site);
        const first = await visit((page) => waitFor(page, 'window.mesiPage.offline', 120));
        check('a first visit keeps the page offline', first.state === 'running' && first.waited === 'ready', JSON.stringify(first));
        await stop();
        const once = await visit();
        check('after one single online visit, with the server gone, the page starts', once.state === 'running', JSON.stringify(once));

        // The next release, its program cut off, for the page and for the
        // next release's worker alike; the worker's install is let finish.
        await serve(join(work, 'next'), next);
        const cut = await visit(installEnded, 'update-cut-off.png');
        check('the next release with its program cut off does not start', cut.state === 'failed' && cut.release === 'next',
            JSON.stringify(cut));
        await stop();
        const fallback = await visit(undefined, 'offline-after-a-cut-update.png');
        check('then, with the server gone, the last whole release starts', fallback.state === 'running' && fallback.release === 'first',
            JSON.stringify(fallback));

        await serve(join(work, 'next'));
        const whole = await visit(async (page) => {
            await installEnded(page);
            return kept(page, `(files) => files.includes('${next}') && !files.includes('${program}')`);
        });
        check('the next release whole starts, its worker keeps it, and the first release\'s files go',
            whole.state === 'running' && whole.release === 'next' && whole.waited.includes(next) && !whole.waited.includes(program),
            JSON.stringify(whole));
        await stop();
        const latest = await visit();
        check('then, with the server gone, the next release starts', latest.state === 'running' && latest.release === 'next',
            JSON.stringify(latest));
    } finally {
        if (served) await stop();
        await browser.close();
        rmSync(work, { recursive: true, force: true });
    }
}

// Every page the site's links reach from its home, and every address they
// and their pages' pictures, styles and scripts name.
async function linksOfTheSite(page, url) {
    return page.evaluate(`(async () => {
        const home = ${JSON.stringify(url)};
        const pages = [home];
        const addresses = new Map();
        for (let i = 0; i < pages.length && i < 100; ++i) {
            const response = await fetch(pages[i]);
            if (!(response.headers.get('content-type') || '').startsWith('text/html')) continue;
            const html = new DOMParser().parseFromString(await response.text(), 'text/html');
            for (const element of html.querySelectorAll('[href], [src]')) {
                const address = new URL(element.getAttribute('href') ?? element.getAttribute('src'), pages[i]);
                address.hash = '';
                if (!addresses.has(address.href)) addresses.set(address.href, pages[i]);
                const inside = address.origin === new URL(home).origin;
                if (inside && element.tagName === 'A' && !pages.includes(address.href)) pages.push(address.href);
            }
        }
        const results = [];
        for (const [address, from] of addresses) {
            const inside = new URL(address).origin === new URL(home).origin;
            const status = inside ? (await fetch(address, { method: 'HEAD' })).status : 0;
            results.push({ address, from, inside, status });
        }
        return { pages: pages.length, results };
    })()`);
}

async function guide(browser, url) {
    const page = await tab(browser, url + 'guide/', { width: 1024, height: 768 });
    await waitFor(page, "document.readyState === 'complete'");
    const found = await page.evaluate(`(async () => {
        const pictures = [];
        for (const img of document.querySelectorAll('main img')) {
            const picture = new Image();
            picture.src = img.src;
            try { await picture.decode(); pictures.push([img.getAttribute('src'), picture.naturalWidth, img.alt]); }
            catch { pictures.push([img.getAttribute('src'), 0, img.alt]); }
        }
        const home = new DOMParser().parseFromString(await (await fetch('../')).text(), 'text/html');
        const link = [...home.querySelectorAll('nav a')].find((a) => a.textContent === 'Руководство');
        const homeSheet = new URL(home.querySelector('link[rel=stylesheet]').getAttribute('href'), new URL('../', location.href)).href;
        return { lang: document.documentElement.lang, title: document.title,
                 heading: document.querySelector('main h1')?.textContent, sections: document.querySelectorAll('main h2').length,
                 pictures, link: link && link.getAttribute('href'),
                 sheets: [...document.styleSheets].map((sheet) => [sheet.href, sheet.cssRules.length]), homeSheet,
                 wide: document.querySelector('main').getBoundingClientRect().width,
                 widest: Math.max(...[...document.querySelectorAll('main img')].map((i) => i.getBoundingClientRect().width)) };
    })()`);
    await shoot(page, 'guide-1024x768.png');
    check('«Руководство» on the page opens the guide of the site', found.link === 'guide/', found.link);
    check('the guide is the Russian guide, whole', found.lang === 'ru' && /Руководство/.test(found.title) &&
        /руководство/.test(found.heading) && found.sections >= 8, `${found.title} | ${found.heading} | ${found.sections} sections`);
    const broken = found.pictures.filter(([, width]) => width === 0);
    check('every picture of the guide is there and drawn, with its words', found.pictures.length >= 8 && broken.length === 0 &&
        found.pictures.every(([, , alt]) => alt), `${found.pictures.length} pictures; broken: ${broken.map(([src]) => src).join(' ')}`);
    check('the guide is styled as the page is, its pictures within its column',
        found.sheets.length === 1 && found.sheets[0][0] === found.homeSheet && found.sheets[0][1] > 10 && found.widest <= found.wide,
        `${JSON.stringify(found.sheets)} | ${found.homeSheet} | ${found.widest} in ${found.wide}`);
    check('no errors on the guide', page.problems.length === 0, page.problems.join('; '));
    await closeTab(browser, page);
    // And on a phone, where it must read without zooming.
    const phone = await tab(browser, url + 'guide/', { width: 390, height: 844 });
    await waitFor(phone, "document.readyState === 'complete'");
    const overflow = await phone.evaluate('document.documentElement.scrollWidth - document.documentElement.clientWidth');
    await shoot(phone, 'guide-390x844.png');
    check('the guide fits a phone\'s width', overflow <= 0, `${overflow} px too wide`);
    await closeTab(browser, phone);
}

// The download page of a site built without a release says where the files
// come from; one that a release wrote lists them, each with its sum.
async function download(browser, url) {
    const page = await tab(browser, url + 'download/');
    await waitFor(page, "document.readyState === 'complete'");
    const text = await page.evaluate("document.getElementById('no-release')?.textContent || ''");
    check('«Скачать» of a page built without a release says where a release\'s files come from',
        /scripts\/release\.sh/.test(text) && /dist\//.test(text), text.replace(/\s+/g, ' '));
    await closeTab(browser, page);

    const work = mkdtempSync(join(tmpdir(), 'mesi-release-'));
    try {
        const release = join(work, 'release');
        const shown = join(work, 'site');
        mkdirSync(release);
        mkdirSync(shown);
        for (const name of readdirSync(site).filter((name) => /^page\.[0-9a-f]{12}\.css$/.test(name))) {
            cpSync(join(site, name), join(shown, name));
        }
        const names = [
            'mesi-simulator_1.0.0_debian12_amd64.deb',
            'mesi-simulator_1.0.0_debian13_amd64.deb',
            'mesi-simulator-1.0.0-windows-x86_64.zip',
            'mesi-simulator-1.0.0-source.tar.gz',
        ];
        const sums = {};
        for (const [i, name] of names.entries()) {
            const bytes = Buffer.alloc(1000 * (i + 1), i + 1);
            writeFileSync(join(release, name), bytes);
            sums[name] = createHash('sha256').update(bytes).digest('hex');
        }
        execFileSync('bash', [downloadPage, shown, release]);
        // The teacher put one of them beside the page.
        cpSync(join(release, names[2]), join(shown, 'download', names[2]));
        const served = await serveFolder(shown);
        try {
            const listed = await tab(browser, served.url + 'download/');
            await waitFor(listed, `document.querySelector('[data-file="${names[2]}"] a')`, 20);
            const rows = await listed.evaluate(`[...document.querySelectorAll('#release li')].map((row) =>
                [row.querySelector('.name').textContent, row.querySelector('.sum').textContent, row.querySelector('.size').textContent,
                 !!row.querySelector('.name a')])`);
            const file = await listed.evaluate("fetch('SHA256SUMS').then((r) => r.text())");
            await shoot(listed, 'download-release.png');
            check('a release\'s download page lists each of its files with its SHA-256 and size',
                rows.length === names.length && rows.every(([name, sum, size]) => sums[name] === sum && /^\d+,\d\sМБ$/.test(size)),
                rows.map((row) => row.slice(0, 3).join(' ')).join('; '));
            check('a file put beside the download page is a link, the others are not',
                rows.every(([name, , , linked]) => linked === (name === names[2])), rows.map((row) => `${row[0]} ${row[3]}`).join('; '));
            check('the release\'s SHA256SUMS beside the page checks each file',
                names.every((name) => file.includes(`${sums[name]}  ${name}\n`)), file);
            check('no errors on a release\'s download page', listed.problems.length === 0, listed.problems.join('; '));
            await closeTab(browser, listed);
        } finally {
            served.server.close();
        }
        writeFileSync(join(release, 'notes.txt'), 'not a release file\n');
        let refused = '';
        try {
            execFileSync('bash', [downloadPage, shown, release], { stdio: ['ignore', 'ignore', 'pipe'] });
        } catch (error) {
            refused = error.stderr.toString();
        }
        check('a file the download page has no words for fails it, named', /notes\.txt is not a file of a release/.test(refused), refused);
    } finally {
        rmSync(work, { recursive: true, force: true });
    }
}

try {
    const { server, url } = await serveFolder(site);
    const browser = await launchChromium({ width: 1366, height: 768 });
    try {
        await headersOfEveryFile(url);
        await guide(browser, url);
        await download(browser, url);
        const page = await tab(browser, url + 'licences/');
        await waitFor(page, "document.readyState === 'complete'");
        const { pages, results } = await linksOfTheSite(page, url);
        await closeTab(browser, page);
        const off = results.filter((r) => !r.inside);
        const dead = results.filter((r) => r.inside && r.status !== 200);
        check(`no link of the site's ${pages} pages leaves it`, off.length === 0, off.map((r) => `${r.address} on ${r.from}`).join('; '));
        check(`each of their ${results.length} addresses is there`, dead.length === 0,
            dead.map((r) => `${r.address} (${r.status}) on ${r.from}`).join('; '));
    } finally {
        await browser.close();
        server.close();
    }
    await secondVisitAndOffline();
    await releasesAtOneAddress();
} catch (error) {
    check('the site tests ran to the end', false, error.message);
}
console.log(`pictures in ${out}`);
process.exit(failures.length === 0 ? 0 : 1);
