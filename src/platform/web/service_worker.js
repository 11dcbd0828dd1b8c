// SPDX-License-Identifier: GPL-2.0-or-later
// The site's service worker: it keeps the page's files, fetched on the
// first visit, and answers from them when the network fails. With the
// network the newest files are served (and kept), so a new build shows at
// the next load.
const store = 'taxameter';
const files = ['taxameter.html', 'taxameter.js', 'taxameter.wasm', 'manifest.webmanifest',
  'icon-128.png', 'icon-256.png', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(store).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || caches.match('taxameter.html'))));
});
