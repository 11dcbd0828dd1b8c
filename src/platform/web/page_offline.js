// SPDX-License-Identifier: GPL-2.0-or-later
// Served from a web server (build/web/site), the page is an app: its
// manifest names it and its icons, and a service worker keeps its files
// for use without the network. Opened from a file it needs neither (nor
// the icon, which a browser asks of a server only).
(function () {
  'use strict';
  if (!/^https?:$/.test(location.protocol)) return;
  const link = (rel, href, type) => {
    const element = document.createElement('link');
    element.rel = rel;
    element.href = href;
    if (type) element.type = type;
    document.head.appendChild(element);
  };
  link('manifest', 'manifest.webmanifest');
  link('icon', 'icon.svg', 'image/svg+xml');
  if (navigator.serviceWorker) navigator.serviceWorker.register('service_worker.js').catch(() => {});
})();
