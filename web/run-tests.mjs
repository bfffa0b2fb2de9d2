// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs test programs built for the web in headless Chromium, one tab each,
// each a test of Node's own runner, which reports them (TAP to a file with
// --test-reporter, for scripts/test.sh to count): node run-tests.mjs FOLDER
// NAME... FOLDER holds NAME.js, NAME.wasm and test-page.html. Exit status 0
// only when every program ended with 0.
import { after, before, test } from 'node:test';
import { launchChromium } from './chromium.mjs';
import { serveFolder } from './static-server.mjs';

const timeoutSeconds = Number(process.env.MESI_WEB_TEST_TIMEOUT || 300);
const [folder, ...names] = process.argv.slice(2);
if (!folder || names.length === 0) {
    console.error('usage: node run-tests.mjs FOLDER NAME...');
    process.exit(2);
}

let server;
let url;
let browser;
before(async () => {
    ({ server, url } = await serveFolder(folder));
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    server?.close();
});

for (const name of names) {
    test(`${name} in Chromium`, async (t) => {
        const output = [];
        const page = await browser.newPage((method, params) => {
            if (method === 'Runtime.consoleAPICalled') {
                output.push(params.args.map((arg) => arg.value ?? arg.description).join(' '));
            } else if (method === 'Runtime.exceptionThrown') {
                output.push(`exception: ${params.exceptionDetails.exception?.description}`);
            }
        });
        await page.send('Page.navigate', { url: `${url}test-page.html?test=${encodeURIComponent(name)}` });
        let result;
        const timer = new Promise((resolve) =>
            setTimeout(() => resolve({ aborted: `no exit within ${timeoutSeconds} s` }), timeoutSeconds * 1000).unref(),
        );
        try {
            // The page may still be loading: wait for its promise to exist.
            await page.evaluate(
                'new Promise((r) => { const t = setInterval(() => { if (window.mesiExit) { clearInterval(t); r(); } }, 20); })',
            );
            result = await Promise.race([page.evaluate('window.mesiExit'), timer]);
        } catch (error) {
            result = { aborted: String(error.message || error) };
        }
        await browser.send('Target.closeTarget', { targetId: await targetOf(page) }).catch(() => {});
        if (result !== 0) {
            const why = typeof result === 'number' ? `exit code ${result}` : result.aborted;
            throw new Error(`${why}; its output:\n${output.join('\n')}`);
        }
        // QtTest's own count of the functions and rows it ran.
        const totals = output.filter((line) => line.startsWith('Totals:')).pop();
        if (totals) {
            t.diagnostic(totals);
        }
    });
}

async function targetOf(page) {
    const { targetInfo } = await page.send('Target.getTargetInfo');
    return targetInfo.targetId;
}
