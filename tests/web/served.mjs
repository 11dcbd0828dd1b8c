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

// A server in front of `url`'s that passes every request on and writes
// down each answer's status and path: what the browser asked for, its own
// requests (an icon) included, as every engine asks it. Resolves to
// { url (the same path), answers, close }.
export function recorded(url) {
  const target = new URL(url);
  const answers = [];
  const server = http.createServer((request, response) => {
    const forward = http.request({ host: target.hostname, port: target.port, path: request.url,
      method: request.method, headers: request.headers }, (answer) => {
      answers.push({ status: answer.statusCode, path: request.url });
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forward.on('error', () => response.destroy());
    request.pipe(forward);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}${target.pathname}`, answers,
      close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
  }));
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
