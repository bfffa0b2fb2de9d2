// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs test programs built for the web in headless Chromium, one tab each,
// and reports each exit code as CTest would: node run-tests.mjs FOLDER NAME...
// FOLDER holds NAME.js, NAME.wasm and test-page.html. Exit status 0 only when
// every program ended with 0.
import { launchChromium } from './chromium.mjs';
import { serveFolder } from './static-server.mjs';

const timeoutSeconds = Number(process.env.MESI_WEB_TEST_TIMEOUT || 300);
const [folder, ...names] = process.argv.slice(2);
if (!folder || names.length === 0) {
    console.error('usage: node run-tests.mjs FOLDER NAME...');
    process.exit(2);
}

const { server, url } = await serveFolder(folder);
const browser = await launchChromium();
const failed = [];
try {
    for (const name of names) {
        const started = Date.now();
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
            setTimeout(() => resolve({ aborted: `no exit within ${timeoutSeconds} s` }), timeoutSeconds * 1000),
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
        const seconds = ((Date.now() - started) / 1000).toFixed(1);
        const passed = result === 0;
        if (!passed) {
            failed.push(name);
            console.log(output.join('\n'));
        }
        const why = typeof result === 'number' ? `exit code ${result}` : result.aborted;
        // QtTest's own count of the functions and rows it ran.
        const totals = output.filter((line) => line.startsWith('Totals:')).pop();
        const detail = passed ? (totals ? ` (${totals})` : '') : ` (${why})`;
        console.log(`${passed ? 'Passed' : 'FAILED'}  ${name} in Chromium, ${seconds} s${detail}`);
        await browser.send('Target.closeTarget', { targetId: await targetOf(page) }).catch(() => {});
    }
} finally {
    await browser.close();
    server.close();
}
// CTest's own summary line, which scripts/test.sh adds up with the others.
const percent = Math.floor((100 * (names.length - failed.length)) / names.length);
console.log(`${percent}% tests passed in Chromium, ${failed.length} tests failed out of ${names.length}`);
process.exit(failed.length === 0 ? 0 : 1);

async function targetOf(page) {
    const { targetInfo } = await page.send('Target.getTargetInfo');
    return targetInfo.targetId;
}
