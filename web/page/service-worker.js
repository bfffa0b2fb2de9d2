// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the release's files in the browser, so that the page opens again
// without a connection (a student on a train). scripts/web/make-site.sh
// writes in the release's name and its files; a new release is a new worker,
// with a cache of its own. Offline the browser always has a whole release: a
// worker installs all its release's files or none, and only then takes over
// and drops the files of the one before; an update cut short leaves the old
// worker and its cache as they were. Nothing else is ever written into a
// release's cache: a page from the network may be a newer release's, whose
// files this worker has not got.
//   Files named by their hash never change: from the cache, else the network.
//   Pages opened: from the network, so a new release shows at once; the
//   release's own copy of the simulator's page when there is no network.
//   Anything else (a download of the release's files) as if there were no
//   worker.
'use strict';

const release = '@RELEASE@';
const files = @FILES@;
const cacheName = `mesi-simulator-${release}`;
const hashed = /\.[0-9a-f]{12}\.[0-9a-z]+$/;

// Installed after the page's first frame, when the files are in the
// browser's HTTP cache already: keeping them costs no second download. A file
// that does not arrive fails the whole install (addAll keeps none then).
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
    // caches.match, not caches.open, which would make an empty cache were it
    // gone.
    const kept = await caches.match(request, { cacheName });
    return kept || fetch(request);
}

async function fromNetworkFirst(request) {
    try {
        return await fetch(request);
    } catch (error) {
        // The simulator's page, whatever its query (?exercise), is one file.
        const kept = await caches.match(request, { cacheName, ignoreSearch: true });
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
