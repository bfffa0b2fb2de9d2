// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A static file server on the loopback address only, for trying the page and
// for the tests. A file with a precompressed copy beside it is sent as that
// copy when the browser accepts its encoding, as nginx's gzip_static and
// brotli_static do. A file whose name carries its content's hash
// (NAME.0123456789ab.EXT) never changes, and browsers may keep it for a year;
// any other is revalidated by its ETag on each use. A fault on one request
// answers that request alone; nothing is served from outside the folder,
// symbolic links included, and nothing but regular files (a FIFO would wait
// for a writer); a folder's redirect stays on the site; connections that send
// nothing, dribble their headers or idle between requests are closed.
//   node static-server.mjs FOLDER [PORT]
// serves until stopped (PORT 8080 unless given, 0 for any free one). Exit
// status 2 for a bad port or folder, 1 when the port cannot be had.
import { constants, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import { basename, extname, join, normalize, relative, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    // The loader compiles the module while it downloads only with this type.
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

// The precompressed copies a file may have beside it (FILE.br, FILE.gz), best
// first, and the Content-Encoding each is sent with.
const encodings = [
    { token: 'br', suffix: '.br' },
    { token: 'gzip', suffix: '.gz' },
];

// A name that carries the hash of its content: what it names never changes.
export const hashedName = /\.[0-9a-f]{12}\.[0-9a-z]+$/;
export const cacheControl = {
    hashed: 'public, max-age=31536000, immutable',
    other: 'no-cache',
};

// How long a connection may take, in milliseconds: to send a request's
// headers, to stay idle between requests, to send nothing at all.
const limits = { headers: 10000, keepAlive: 5000, idle: 10000 };

// The encodings the request accepts: Accept-Encoding's tokens, less those
// it gives q=0.
function accepted(request) {
    const tokens = new Set();
    for (const part of (request.headers['accept-encoding'] || '').split(',')) {
        const [token, ...parameters] = part.trim().toLowerCase().split(';');
        const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (token && !(q && Number(q.slice(2)) === 0)) tokens.add(token);
    }
    return tokens;
}

// What a failed look-up or open answers.
function statusOf(error) {
    switch (error.code) {
        case 'ENOENT':
        case 'ENOTDIR':
        case 'ENAMETOOLONG':
        case 'NOTFILE': // a FIFO, a socket, a device: not a page of the site
            return 404;
        case 'EACCES':
        case 'EPERM':
        case 'ELOOP': // a link put in place of the file once it was checked
        case 'OUTSIDE':
            return 403;
        default:
            return 500;
    }
}

const reasons = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'method not allowed', 500: 'server error' };

function refuse(response, status, headers = {}) {
    response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers }).end(`${reasons[status]}\n`);
}

function outside() {
    return Object.assign(new Error('outside the folder'), { code: 'OUTSIDE' });
}

const servable = (stat) => stat.isFile() || stat.isDirectory();

function notServable() {
    return Object.assign(new Error('neither a regular file nor a folder'), { code: 'NOTFILE' });
}

// etag(size, mtime, encoding): a file's validator, as nginx makes it, told
// apart by the encoding sent.
const etag = (stat, token) =>
    `"${Math.floor(stat.mtimeMs).toString(16)}-${stat.size.toString(16)}${token ? `-${token}` : ''}"`;

function matches(request, tag) {
    const header = request.headers['if-none-match'];
    if (!header) return false;
    return header === '*' || header.split(',').some((t) => t.trim().replace(/^W\//, '') === tag);
}

// serveFolder(FOLDER, PORT): the server, listening on 127.0.0.1, and its
// address. The option afterCheck(file) runs between a file's check and its
// open, for the tests of what changes in that moment.
export async function serveFolder(folder, port = 0, { afterCheck } = {}) {
    const root = resolve(folder);
    const realRoot = await fs.realpath(root);
    if (!(await fs.stat(realRoot)).isDirectory()) throw Object.assign(new Error(`${root} is not a folder`), { code: 'ENOTDIR' });

    // The file or folder at PATH opened, if its real place lies in the folder:
    // a handle and its status. A link swapped in after the check is not
    // followed. Opening a FIFO blocks until a writer comes, and would hold one
    // of the few threads that serve every request for good: anything but a
    // regular file or a folder is refused before the open, and the open does
    // not block, for what is swapped in after the check.
    async function openInside(path) {
        const real = await fs.realpath(path);
        if (real !== realRoot && !real.startsWith(realRoot + sep)) throw outside();
        if (!servable(await fs.stat(real))) throw notServable();
        if (afterCheck) await afterCheck(path);
        const handle = await fs.open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
        try {
            const stat = await handle.stat();
            if (!servable(stat)) throw notServable();
            return { handle, stat };
        } catch (error) {
            await handle.close();
            throw error;
        }
    }

    async function answer(request, response) {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            refuse(response, 405, { Allow: 'GET, HEAD' });
            return;
        }
        let url;
        let path;
        try {
            url = new URL(request.url, 'http://localhost');
            path = decodeURIComponent(url.pathname);
        } catch {
            refuse(response, 400);
            return;
        }
        if (path.includes('\0')) {
            refuse(response, 400);
            return;
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        // Nothing outside the folder, whatever the path says.
        if (file !== root && !file.startsWith(root + sep)) {
            refuse(response, 404);
            return;
        }
        let opened = await openInside(file);
        if (opened.stat.isDirectory()) {
            await opened.handle.close();
            // To the folder's own path: the request's may begin with // once
            // its dot segments are gone (/.//host/%2e%2e%2f.), and a
            // browser takes such a Location for an address on another host.
            const inside = relative(root, file).split(sep).map(encodeURIComponent).join('/');
            response.writeHead(301, { Location: `/${inside}${inside ? '/' : ''}${url.search}` }).end();
            return;
        }
        let encoding;
        const acceptable = accepted(request);
        for (const { token, suffix } of encodings) {
            if (!acceptable.has(token)) continue;
            // A copy that cannot be had is no reason to refuse the file itself.
            const copy = await openInside(file + suffix).catch(() => undefined);
            if (copy && copy.stat.isFile()) {
                await opened.handle.close();
                opened = copy;
                encoding = token;
                break;
            }
            if (copy) await copy.handle.close();
        }
        const { handle, stat } = opened;
        const tag = etag(stat, encoding);
        const headers = {
            'Cache-Control': hashedName.test(basename(file)) ? cacheControl.hashed : cacheControl.other,
            ETag: tag,
            // Caches must keep the copies apart, whichever is sent.
            Vary: 'Accept-Encoding',
        };
        if (matches(request, tag)) {
            await handle.close();
            response.writeHead(304, headers).end();
            return;
        }
        headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
        headers['Content-Length'] = stat.size;
        if (encoding) headers['Content-Encoding'] = encoding;
        if (request.method === 'HEAD' || stat.size === 0) {
            await handle.close();
            response.writeHead(200, headers).end();
            return;
        }
        response.writeHead(200, headers);
        // Exactly the bytes announced: a file cut short meanwhile ends the
        // connection, so that the browser sees the response is not whole.
        const body = handle.createReadStream({ start: 0, end: stat.size - 1 });
        pipeline(body, response, (error) => {
            if (error || body.bytesRead < stat.size) response.destroy();
        });
    }

    const options = { headersTimeout: limits.headers, requestTimeout: limits.headers, connectionsCheckingInterval: 1000 };
    const server = createServer(options, (request, response) => {
        answer(request, response).catch((error) => {
            const status = statusOf(error);
            if (status === 500) console.error(`static-server: ${request.url}: ${error.code || error.message}`);
            if (response.headersSent) {
                response.destroy();
            } else {
                refuse(response, status);
            }
        });
    });
    server.keepAliveTimeout = limits.keepAlive;
    server.timeout = limits.idle;

    return new Promise((resolvePromise, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            server.off('error', reject);
            // Out of descriptors, a connection cannot be accepted: that one is
            // lost, the server serves on.
            server.on('error', (error) => console.error(`static-server: ${error.code || error.message}`));
            resolvePromise({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

// The command: one line on what is wrong, never a stack trace.
async function main([folder, port = '8080', ...rest]) {
    const fail = (status, text) => {
        console.error(`static-server: ${text}`);
        process.exit(status);
    };
    if (!folder || rest.length > 0) fail(2, 'usage: node static-server.mjs FOLDER [PORT]');
    if (!/^\d{1,5}$/.test(port) || Number(port) > 65535) fail(2, `bad port '${port}': give a whole number from 0 to 65535`);
    try {
        if (!(await fs.stat(folder)).isDirectory()) fail(2, `${folder}: not a folder`);
    } catch (error) {
        fail(2, `${folder}: ${error.code === 'ENOENT' ? 'no such folder' : error.code}`);
    }
    let served;
    try {
        served = await serveFolder(folder, Number(port));
    } catch (error) {
        const why = {
            EADDRINUSE: 'is in use already: give another port',
            EACCES: 'may not be used by this user: give a port above 1023',
        };
        fail(1, `127.0.0.1:${port} ${why[error.code] || `cannot be listened on (${error.code || error.message})`}`);
    }
    console.log(`Serving ${resolve(folder)} at ${served.url} (this machine only; Ctrl+C stops)`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    await main(process.argv.slice(2));
}
