// SPDX-License-Identifier: GPL-2.0-or-later
// The page's site over http: scripts/serve as users start it, and a server
// of the same files that answers as a test tells it (a failing server, a
// network's login page answering every request).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import readline from 'node:readline';
import { root } from './browser.mjs';

export const siteDir = path.join(root, 'build/web/site');

// scripts/serve on a free port; resolves to the process and the page's address.
export function serve() {
  const server = spawn(path.join(root, 'scripts/serve'), ['0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`scripts/serve ended with ${code}`)));
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      resolve({ server, url: line.slice(line.indexOf('http://')) });
    });
  });
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };

// The site on 127.0.0.1, answering each request as `answer(file)` says:
// 'file' (the site's file), 'portal' (a login page, 200), or a status.
// Resolves to { url, close, answer } where `answer` may be replaced.
export function standInServer() {
  const site = { answer: () => 'file' };
  const server = http.createServer((request, response) => {
    const file = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1));
    const how = site.answer(file);
    const local = path.join(siteDir, path.basename(file));
    if (how === 'portal') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end('<!doctype html><title>Guest network</title><p>Please log in to the guest network.</p>');
    } else if (how === 'file' && fs.existsSync(local)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(local)] || 'application/octet-stream' });
      response.end(fs.readFileSync(local));
    } else {
      response.writeHead(how === 'file' ? 404 : how, { 'Content-Type': 'text/plain' });
      response.end('no');
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    site.url = `http://127.0.0.1:${server.address().port}/taxameter.html`;
    site.close = () => new Promise((done) => { server.closeAllConnections(); server.close(done); });
    resolve(site);
  }));
}
