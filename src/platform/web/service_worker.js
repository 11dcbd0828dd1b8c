// SPDX-License-Identifier: GPL-2.0-or-later
// The site's service worker: it keeps the page's files, fetched on the
// first visit, and answers from them when the network fails. With the
// network the newest files are served (and kept), so a new build shows at
// the next load. Only a good answer is served or kept: status 200 from the
// site itself, not redirected, of the file's type, and for the page the
// page itself. Anything else (a server error, a network's login page
// answering every request) gets the kept copy, where there is one.
const store = 'taxameter';
const files = ['taxameter.html', 'taxameter.js', 'taxameter.wasm', 'manifest.webmanifest',
  'icon-128.png', 'icon-256.png', 'icon.svg'];

// The content types of the site's files, by name; the page by its marker.
const types = [
  [/\.html$|\/$/, /^text\/html\b/],
  [/\.js$/, /^(text|application)\/javascript\b/],
  [/\.wasm$/, /^application\/wasm\b/],
  [/\.webmanifest$/, /^application\/(manifest\+)?json\b/],
  [/\.png$/, /^image\/png\b/],
  [/\.svg$/, /^image\/svg\+xml\b/],
];
const pageMarker = '<meta name="application-name" content="Sitzungstaxameter">';

async function good(request, response) {
  if (response.status !== 200 || response.type !== 'basic' || response.redirected) return false;
  const path = new URL(request.url).pathname;
  const type = response.headers.get('Content-Type') || '';
  const expected = types.find(([name]) => name.test(path));
  if (expected && !expected[1].test(type)) return false;
  if (/^text\/html\b/.test(type)) return (await response.clone().text()).includes(pageMarker);
  return true;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => Promise.all(files.map(async (file) => {
    const request = new Request(file, { cache: 'reload' });
    const response = await fetch(request);
    if (!await good(request, response)) throw new Error(`${file}: not the site's file`);
    await cache.put(file, response);
  }))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function kept(request) {
  return (await caches.match(request, { ignoreSearch: true })) ||
    (request.mode === 'navigate' ? caches.match('taxameter.html') : undefined);
}

async function answer(request) {
  let response;
  try {
    response = await fetch(request);
  } catch (error) {
    const copy = await kept(request);
    if (copy) return copy;
    throw error;
  }
  if (await good(request, response)) {
    const copy = response.clone();
    caches.open(store).then((cache) => cache.put(request, copy));
    return response;
  }
  return (await kept(request)) || response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(answer(request));
});
