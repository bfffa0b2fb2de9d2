// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A static file server on the loopback address only, for trying the page and
// for the tests. A file with a precompressed copy beside it is sent as that
// copy when the browser accepts its encoding, as nginx's gzip_static and
// brotli_static do. Run directly: node static-server.mjs FOLDER [PORT]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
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

function fileSize(file) {
    try {
        const stat = statSync(file);
        return stat.isFile() ? stat.size : undefined;
    } catch {
        return undefined;
    }
}

export function serveFolder(folder, port = 0) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        // Nothing outside the folder, whatever the path says.
        if (file !== root && !file.startsWith(root + sep)) {
            response.writeHead(404).end();
            return;
        }
        let size = fileSize(file);
        if (size === undefined) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        const headers = {
            'Content-Type': types[extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-cache',
        };
        let sent = file;
        const acceptable = accepted(request);
        for (const { token, suffix } of encodings) {
            const compressed = fileSize(file + suffix);
            if (compressed !== undefined) {
                // Caches must keep the copies apart, whichever is sent.
                headers.Vary = 'Accept-Encoding';
                if (acceptable.has(token) && sent === file) {
                    sent = file + suffix;
                    size = compressed;
                    headers['Content-Encoding'] = token;
                }
            }
        }
        headers['Content-Length'] = size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        createReadStream(sent).pipe(response);
    });
    return new Promise((resolvePromise, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolvePromise({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [folder, port = '8080'] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: node static-server.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const { url } = await serveFolder(folder, Number(port));
    console.log(`Serving ${resolve(folder)} at ${url} (this machine only; Ctrl+C stops)`);
}
