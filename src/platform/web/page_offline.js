// SPDX-License-Identifier: GPL-2.0-or-later
// Served from a web server (build/web/site), the page is an app: its
// manifest (named in the page's head) names it and its icons, and a
// service worker keeps its files for use without the network. Opened from
// a file it needs no worker.
(function () {
  'use strict';
  if (!/^https?:$/.test(location.protocol)) return;
  if (navigator.serviceWorker) navigator.serviceWorker.register('service_worker.js').catch(() => {});
})();
