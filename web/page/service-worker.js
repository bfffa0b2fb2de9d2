// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the release's files in the browser, so that the page opens again
// without a connection (a student on a train). scripts/web/make-site.sh
// writes in the release's name and its files; a new release is a new worker,
// which drops the files of the old one.
//   Files named by their hash never change: from the cache, else the network.
//   Pages opened: from the network, so a new release shows at once, and
//   kept; the kept copy when there is no network.
//   Anything else (a download of the release's files) as if there were no
//   worker.
'use strict';

const release = '@RELEASE@';
const files = @FILES@;
const cacheName = `mesi-simulator-${release}`;
const hashed = /\.[0-9a-f]{12}\.[0-9a-z]+$/;

// Installed after the page's first frame, when the files are in the
// browser's HTTP cache already: keeping them costs no second download.
self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(cacheName)
            .then((cache) => cache.addAll(files))
            .then(() => self.skipWaiting()),
    );
});

// A page of an old release needs nothing more once it runs: its files go.
self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()),
    );
});

async function fromCacheFirst(request) {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
}

async function fromNetworkFirst(request) {
    const cache = await caches.open(cacheName);
    try {
        const response = await fetch(request);
        const type = response.headers.get('Content-Type') || '';
        if (response.ok && /^text\//.test(type)) await cache.put(request, response.clone());
        return response;
    } catch (error) {
        // The simulator's page, whatever its query (?exercise), is one file.
        const kept = await cache.match(request, { ignoreSearch: true });
        if (kept) return kept;
        throw error;
    }
}

self.addEventListener('fetch', (event) => {
    const { request } = event;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    if (hashed.test(url.pathname)) {
        event.respondWith(fromCacheFirst(request));
    } else if (request.mode === 'navigate') {
        event.respondWith(fromNetworkFirst(request));
    }
});
