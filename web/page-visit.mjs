// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the scripts that open the page share: the slow line they open it
// over, a wait for the page to reach a state, the bytes a server sent, and
// the checks' report.

// A student's line at home: 10 Mbit/s down and up, 40 ms latency.
export const slowLine = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };

// A DevTools session (a tab, a service worker) over the slow line.
export async function throttle(session) {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', slowLine);
}

// The value of EXPRESSION in the page once it is truthy, polled every 10 ms
// for at most SECONDS.
export function waitFor(page, expression, seconds = 60) {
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

// Once the page has shown its window or said why not: its state.
export async function started(page, seconds = 120) {
    await waitFor(page, "window.mesiPage && window.mesiPage.state !== 'loading'", seconds);
    return page.evaluate('window.mesiPage.state');
}

// The bytes SERVER (node's http.Server) has written on all its connections
// since this was called, headers included: what crossed the line.
export function countBytes(server) {
    let closed = 0;
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => {
            closed += socket.bytesWritten;
            sockets.delete(socket);
        });
    });
    return () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, closed);
}

// check(NAME, PASSED, DETAIL) prints one line a check; failures lists those
// that failed.
export function checks() {
    const failures = [];
    const check = (name, passed, detail = '') => {
        console.log(`${passed ? 'ok  ' : 'FAIL'}  ${name}${detail ? `: ${detail}` : ''}`);
        if (!passed) failures.push(name);
    };
    return { check, failures };
}
