// A static file server on the loopback address only, for trying the page and
// for the tests. Run directly: node static-server.mjs FOLDER [PORT]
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
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
};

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
        let size;
        try {
            const stat = statSync(file);
            if (!stat.isFile()) throw new Error('not a file');
            size = stat.size;
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[extname(file)] || 'application/octet-stream',
            'Content-Length': size,
            'Cache-Control': 'no-cache',
        });
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        createReadStream(file).pipe(response);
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
