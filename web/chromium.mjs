// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Headless Chromium driven over the DevTools protocol through a pipe
// (--remote-debugging-pipe): no port is opened and no library is needed.
// Messages are JSON, each ended by a NUL byte; Chromium reads fd 3, writes fd 4.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const candidates = ['chromium-headless-shell', 'chromium'];

// What a page's event says went wrong, if anything: an exception it did not
// catch, or an error it wrote to the console.
export function problemOf(method, params) {
    if (method === 'Runtime.exceptionThrown') {
        return `exception: ${params.exceptionDetails.exception?.description}`;
    }
    if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
        return `console: ${params.args.map((arg) => arg.value ?? arg.description).join(' ')}`;
    }
    return undefined;
}

export async function launchChromium({ width = 1024, height = 768 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'mesi-chromium-'));
    const args = [
        '--headless',
        '--remote-debugging-pipe',
        `--user-data-dir=${profile}`,
        `--window-size=${width},${height}`,
        // Qt draws through WebGL; with no GPU, Chromium's software renderer.
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--no-first-run',
        '--no-default-browser-check',
        '--disable-background-networking',
        '--disable-extensions',
        '--disable-sync',
        '--mute-audio',
        // Chromium's sandbox refuses to start as root, which CI and containers are.
        ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
        'about:blank',
    ];
    const binary = process.env.MESI_CHROMIUM || (await findBinary());
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    let stderr = '';
    child.stdio[2].on('data', (chunk) => {
        stderr = (stderr + chunk).slice(-4000);
    });
    return new Browser(child, profile, () => stderr);
}

async function findBinary() {
    const { execFileSync } = await import('node:child_process');
    for (const name of candidates) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // try the next name
        }
    }
    throw new Error(`none of ${candidates.join(', ')} is installed`);
}

class Browser {
    constructor(child, profile, stderr) {
        this.child = child;
        this.profile = profile;
        this.stderr = stderr;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.closed = false;
        let buffer = Buffer.alloc(0);
        child.stdio[4].on('data', (chunk) => {
            buffer = Buffer.concat([buffer, chunk]);
            let end;
            while ((end = buffer.indexOf(0)) >= 0) {
                const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
                buffer = buffer.subarray(end + 1);
                this.dispatch(message);
            }
        });
        child.on('exit', (code, signal) => {
            this.closed = true;
            const error = new Error(`Chromium ended (${signal || code}): ${this.stderr()}`);
            for (const { reject } of this.pending.values()) reject(error);
            this.pending.clear();
        });
    }

    dispatch(message) {
        if (message.id !== undefined) {
            const waiter = this.pending.get(message.id);
            if (!waiter) return;
            this.pending.delete(message.id);
            if (message.error) {
                waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
            } else {
                waiter.resolve(message.result);
            }
            return;
        }
        for (const listener of this.listeners) listener(message);
    }

    send(method, params = {}, sessionId = undefined) {
        if (this.closed) return Promise.reject(new Error('Chromium is not running'));
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    // A new tab, attached; its events reach onEvent(method, params).
    async newPage(onEvent = () => {}) {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        const page = await this.attach(targetId, onEvent);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        return page;
    }

    // A session with a target that runs already (a service worker); its
    // events reach onEvent(method, params).
    async attach(targetId, onEvent = () => {}) {
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        this.listeners.push((message) => {
            if (message.sessionId === sessionId) onEvent(message.method, message.params);
        });
        return new Page(this, sessionId);
    }

    async close() {
        if (!this.closed) {
            const ended = new Promise((resolve) => this.child.once('exit', resolve));
            this.send('Browser.close').catch(() => {});
            const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
            await ended;
            clearTimeout(timer);
        }
        rmSync(this.profile, { recursive: true, force: true });
    }
}

class Page {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    // The value of a JavaScript expression; a promise is awaited.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
            expression,
            awaitPromise: true,
            returnByValue: true,
        });
        if (exceptionDetails) {
            const text = exceptionDetails.exception?.description || exceptionDetails.text;
            throw new Error(`in the page: ${text}`);
        }
        return result.value;
    }

    async click(x, y) {
        const at = { x, y, button: 'left', clickCount: 1 };
        await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
        await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
        await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
    }

    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }
}
