// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's server under faults, on 127.0.0.1: what each request is
// answered, its cache headers and encodings, a folder's redirect that stays on
// the site; a file removed or replaced by a link or a FIFO between its check
// and its open, a FIFO, a file it may not read, a file cut short while it is
// sent, links out of the folder; connections that send
// nothing, dribble, or idle; and the command's one line for a bad port, a busy
// one or a missing folder. After each fault the server still answers.
//   node static-server-tests.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
    chmodSync,
    constants,
    mkdirSync,
    mkdtempSync,
    openSync,
    rmSync,
    symlinkSync,
    truncateSync,
    unlinkSync,
    writeFileSync,
} from 'node:fs';
import { request as httpRequest } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { cacheControl, serveFolder } from './static-server.mjs';

const serverScript = join(dirname(fileURLToPath(import.meta.url)), 'static-server.mjs');

// A small site: a page with its precompressed copies, a file named by its
// hash, and links in and out.
function makeSite() {
    const site = mkdtempSync(join(tmpdir(), 'mesi-server-'));
    chmodSync(site, 0o755);
    writeFileSync(join(site, 'index.html'), '<!doctype html><p>page</p>\n');
    writeFileSync(join(site, 'index.html.br'), 'brotli bytes');
    writeFileSync(join(site, 'index.html.gz'), 'gzip bytes');
    writeFileSync(join(site, 'start.0123456789ab.js'), 'start();\n');
    writeFileSync(join(site, 'plain.txt'), 'plain\n');
    writeFileSync(join(site, 'empty.txt'), '');
    writeFileSync(join(site, 'inside-target.txt'), 'reached through a link inside\n');
    symlinkSync('inside-target.txt', join(site, 'inside-link.txt'));
    symlinkSync('/etc', join(site, 'etc'));
    symlinkSync('/etc/hostname', join(site, 'hostname.txt'));
    return site;
}

// One request on its own connection, its path sent as it is: status,
// headers, body.
function get(url, path, { method = 'GET', headers = {} } = {}) {
    return new Promise((resolve, reject) => {
        const target = new URL(url);
        const request = httpRequest(
            { host: target.hostname, port: target.port, path, method, headers, agent: false },
            (response) => {
                const chunks = [];
                response.on('data', (chunk) => chunks.push(chunk));
                response.on('end', () =>
                    resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks).toString() }),
                );
                response.on('aborted', () => reject(new Error('response aborted')));
                response.on('error', reject);
            },
        );
        request.setTimeout(5000, () => request.destroy(new Error(`no answer to ${path} within 5 s`)));
        request.on('error', reject);
        request.end();
    });
}

async function stillServes(url) {
    const { status, body } = await get(url, '/plain.txt');
    assert.equal(status, 200);
    assert.equal(body, 'plain\n');
}

// A FIFO at PATH. Once its test is done, letFifosGo gives each a writer, held
// until the process ends: a server that did open one and waits for a writer
// lets go, and the tests after it run instead of hanging.
const fifos = [];
function makeFifo(path) {
    execFileSync('mkfifo', [path]);
    fifos.push(path);
}
function letFifosGo() {
    for (const fifo of fifos.splice(0)) openSync(fifo, constants.O_RDWR | constants.O_NONBLOCK);
}

let site;
let served;
const afterCheckHooks = new Map();
before(async () => {
    site = makeSite();
    served = await serveFolder(site, 0, {
        afterCheck: async (file) => {
            const hook = afterCheckHooks.get(file);
            if (hook) {
                afterCheckHooks.delete(file);
                await hook(file);
            }
        },
    });
});
after(() => {
    served.server.closeAllConnections();
    served.server.close();
    rmSync(site, { recursive: true, force: true });
});

test('each request is answered as a static server should', async (t) => {
    const rows = [
        ['the page, no-cache with an ETag', '/', {}, 200, { 'cache-control': cacheControl.other, 'content-type': 'text/html; charset=utf-8' }, '<!doctype html><p>page</p>\n'],
        ['the page as brotli', '/index.html', { 'Accept-Encoding': 'gzip, br' }, 200, { 'content-encoding': 'br', vary: 'Accept-Encoding' }, 'brotli bytes'],
        ['the page as gzip, brotli refused', '/index.html', { 'Accept-Encoding': 'br;q=0, gzip' }, 200, { 'content-encoding': 'gzip' }, 'gzip bytes'],
        ['a hashed name, kept for good', '/start.0123456789ab.js', {}, 200, { 'cache-control': cacheControl.hashed, 'content-type': 'text/javascript; charset=utf-8' }, 'start();\n'],
        ['an empty file', '/empty.txt', {}, 200, { 'content-length': '0' }, ''],
        ['a missing file', '/missing.html', {}, 404, {}, 'not found\n'],
        ['a path climbing out', '/..%2f..%2fetc/passwd', {}, 404, {}, 'not found\n'],
        ['a link to a folder outside', '/etc/passwd', {}, 403, {}, 'forbidden\n'],
        ['a link to a file outside', '/hostname.txt', {}, 403, {}, 'forbidden\n'],
        ['a link inside the folder', '/inside-link.txt', {}, 200, {}, 'reached through a link inside\n'],
        ['a NUL in the path', '/index%00.html', {}, 400, {}, 'bad request\n'],
        ['a bad escape', '/%E0%A4%A', {}, 400, {}, 'bad request\n'],
    ];
    for (const [name, path, headers, status, wanted, body] of rows) {
        await t.test(name, async () => {
            const answer = await get(served.url, path, { headers });
            assert.equal(answer.status, status);
            for (const [key, value] of Object.entries(wanted)) assert.equal(answer.headers[key], value, key);
            assert.equal(answer.body, body);
        });
    }
    await t.test('a folder is redirected to its slash, on this site', async (tt) => {
        const folder = mkdtempSync(join(site, 'folder-'));
        writeFileSync(join(folder, 'index.html'), 'inner\n');
        mkdirSync(join(site, 'папка с пробелом'));
        const name = folder.slice(site.length);
        const cyrillic = `/${encodeURIComponent('папка с пробелом')}`;
        const redirects = [
            [`${name}?exercise`, `${name}/?exercise`],
            [cyrillic, `${cyrillic}/`],
            // Left with // once the dot segments go: a Location on another host.
            ['/.//host/%2e%2e%2f.', '/'],
            [`/.//${name.slice(1)}`, `${name}/`],
        ];
        for (const [path, location] of redirects) {
            await tt.test(path, async () => {
                const answer = await get(served.url, path);
                assert.equal(answer.status, 301);
                assert.equal(answer.headers.location, location);
            });
        }
        assert.equal((await get(served.url, `${name}/`)).body, 'inner\n');
    });
    await t.test('a known ETag is answered 304, per encoding', async () => {
        const first = await get(served.url, '/', { headers: { 'Accept-Encoding': 'br' } });
        const again = await get(served.url, '/', { headers: { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag } });
        assert.equal(again.status, 304);
        assert.equal(again.body, '');
        const plain = await get(served.url, '/', { headers: { 'If-None-Match': first.headers.etag } });
        assert.equal(plain.status, 200, 'the copy as it is has an ETag of its own');
    });
    await t.test('HEAD sends the headers only, other methods are refused', async () => {
        const head = await get(served.url, '/plain.txt', { method: 'HEAD' });
        assert.equal(head.headers['content-length'], '6');
        assert.equal(head.body, '');
        const post = await get(served.url, '/plain.txt', { method: 'POST' });
        assert.equal(post.status, 405);
        assert.equal(post.headers.allow, 'GET, HEAD');
    });
});

test('a file that changes between its check and its open', async (t) => {
    const rows = [
        ['removed: 404', (file) => unlinkSync(file), 404],
        [
            'replaced by a link out: 403',
            (file) => {
                unlinkSync(file);
                symlinkSync('/etc/hostname', file);
            },
            403,
        ],
        // Opened as it is, it would wait for a writer for good.
        [
            'replaced by a FIFO: 404',
            (file) => {
                unlinkSync(file);
                makeFifo(file);
            },
            404,
        ],
    ];
    for (const [name, change, status] of rows) {
        await t.test(name, async () => {
            const file = join(site, `changing-${status}.txt`);
            writeFileSync(file, 'here at the check\n');
            afterCheckHooks.set(file, change);
            try {
                assert.equal((await get(served.url, `/changing-${status}.txt`)).status, status);
            } finally {
                letFifosGo();
            }
            assert.equal(afterCheckHooks.size, 0, 'the change was made');
            await stillServes(served.url);
        });
    }
});

test('a FIFO in the folder is refused, 404, and holds up no other request', async () => {
    const fifo = join(site, 'pipe.html');
    makeFifo(fifo);
    try {
        // More at once than node has threads for files.
        const answers = await Promise.all(Array.from({ length: 8 }, () => get(served.url, '/pipe.html')));
        assert.deepEqual(
            answers.map((answer) => answer.status),
            Array(8).fill(404),
        );
        const page = await get(served.url, '/index.html');
        assert.equal(page.status, 200);
    } finally {
        letFifosGo();
    }
});

test('a file cut short while it is sent ends that connection only', async () => {
    const file = join(site, 'large.bin');
    writeFileSync(file, '');
    truncateSync(file, 64 * 1024 * 1024);
    const target = new URL(served.url);
    const outcome = await new Promise((resolve, reject) => {
        const request = httpRequest({ host: target.hostname, port: target.port, path: '/large.bin', agent: false }, (response) => {
            let received = 0;
            response.once('data', (chunk) => {
                received += chunk.length;
                response.pause();
                truncateSync(file, 1024 * 1024);
                response.on('data', (more) => (received += more.length));
                response.resume();
            });
            response.on('end', () => resolve({ complete: response.complete, received }));
            response.on('aborted', () => resolve({ complete: false, received }));
            response.on('error', () => resolve({ complete: false, received }));
        });
        // Ended at once: a server that merely stopped sending would leave the
        // browser waiting until the connection idled out.
        request.setTimeout(4000, () => request.destroy(new Error('the cut response was not ended within 4 s')));
        request.on('error', (error) => (error.code === 'ECONNRESET' ? resolve({ complete: false, received: 0 }) : reject(error)));
        request.end();
    });
    assert.equal(outcome.complete, false, 'the browser can tell the response is not whole');
    await stillServes(served.url);
});

// Runs the server command; resolves with its exit status and standard error
// once it ends, or with its address once it serves.
function command(args, { uid } = {}) {
    return new Promise((resolve) => {
        const options = { stdio: ['ignore', 'pipe', 'pipe'] };
        if (uid !== undefined) Object.assign(options, { uid, gid: uid });
        const child = spawn(process.execPath, [serverScript, ...args], options);
        let stdout = '';
        let stderr = '';
        child.stdout.on('data', (chunk) => {
            stdout += chunk;
            const url = /at (http:\S+)/.exec(stdout);
            if (url) resolve({ child, url: url[1] });
        });
        child.stderr.on('data', (chunk) => (stderr += chunk));
        const timer = setTimeout(() => child.kill(), 10000);
        child.on('exit', (status) => {
            clearTimeout(timer);
            resolve({ status, stderr });
        });
    });
}

test('a file the server may not read is refused, 403', async () => {
    const file = join(site, 'secret.txt');
    writeFileSync(file, 'secret\n');
    chmodSync(file, 0o000);
    // Root reads whatever it likes: the server then runs as nobody.
    const nobody = process.getuid() === 0 ? 65534 : undefined;
    const { child, url, stderr } = await command([site, '0'], { uid: nobody });
    assert.ok(url, `the server did not start: ${stderr}`);
    try {
        const answer = await get(url, '/secret.txt');
        assert.equal(answer.status, 403);
        assert.equal(answer.body, 'forbidden\n');
        await stillServes(url);
    } finally {
        child.kill();
    }
});

// Resolves with how long a connection stayed open, the deadline past which
// it fails; `start` is what the client does first.
function timeOpen(url, start, deadline) {
    return new Promise((resolve, reject) => {
        const target = new URL(url);
        const socket = connect(Number(target.port), target.hostname);
        const opened = Date.now();
        let answer = '';
        socket.on('connect', () => start(socket));
        socket.on('data', (chunk) => (answer += chunk));
        socket.on('error', () => {});
        const timer = setTimeout(() => {
            socket.destroy();
            reject(new Error(`still open after ${deadline} ms`));
        }, deadline);
        socket.on('close', () => {
            clearTimeout(timer);
            resolve({ seconds: (Date.now() - opened) / 1000, answer });
        });
    });
}

test('idle and slow connections are closed', async (t) => {
    const silent = Array.from({ length: 50 }, () => timeOpen(served.url, () => {}, 15000));
    const dribbling = timeOpen(
        served.url,
        (socket) => {
            socket.write('GET / HTTP/1.1\r\nHost: x\r\n');
            const drip = setInterval(() => socket.write('X'), 500);
            socket.on('close', () => clearInterval(drip));
        },
        15000,
    );
    const keptAlive = timeOpen(served.url, (socket) => socket.write('GET /plain.txt HTTP/1.1\r\nHost: x\r\n\r\n'), 9000);
    await t.test('meanwhile the server answers', () => stillServes(served.url));
    await t.test('fifty that send nothing, within 10 s', async () => {
        for (const { seconds } of await Promise.all(silent)) assert.ok(seconds >= 9, `closed after ${seconds} s`);
    });
    await t.test('one that dribbles its headers, 408 within 10 s', async () => {
        const { answer } = await dribbling;
        assert.match(answer, /^HTTP\/1\.1 408/);
    });
    await t.test('an idle keep-alive, within 5 s of its answer', async () => {
        const { seconds, answer } = await keptAlive;
        assert.match(answer, /^HTTP\/1\.1 200/);
        assert.ok(seconds >= 4, `closed after ${seconds} s`);
    });
});

test('the command says in one line what is wrong, and fails', async (t) => {
    const busy = await serveFolder(site, 0);
    const busyPort = String(busy.server.address().port);
    const rows = [
        ['no folder', [], 2, /^static-server: usage: /],
        ['a missing folder', [join(site, 'missing'), '0'], 2, /: no such folder$/],
        ['a file for a folder', [join(site, 'plain.txt'), '0'], 2, /: not a folder$/],
        ['a port that is no number', [site, 'eighty'], 2, /bad port 'eighty'/],
        ['a port too large', [site, '65536'], 2, /bad port '65536'/],
        ['a busy port', [site, busyPort], 1, /is in use already: give another port$/],
    ];
    try {
        for (const [name, args, status, message] of rows) {
            await t.test(name, async () => {
                const result = await command(args);
                assert.equal(result.status, status);
                const lines = result.stderr.trimEnd().split('\n');
                assert.equal(lines.length, 1, result.stderr);
                assert.match(lines[0], message);
            });
        }
    } finally {
        busy.server.close();
    }
});
