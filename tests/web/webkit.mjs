// SPDX-License-Identifier: GPL-2.0-or-later
// WebKitGTK's MiniBrowser through WebKitWebDriver (classic WebDriver over
// HTTP), on an X server of its own, behind the few calls of puppeteer's
// Browser and Page that the page's tests make. WebDriver has no script
// that runs before a page's own: a file page is opened as a copy with those
// scripts at the top of its head, and the page's errors and requests are
// collected there and fetched with every script the tests run.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The MiniBrowser of Debian's WebKitGTK, or the one TAXAMETER_MINIBROWSER names.
function miniBrowserPath() {
  if (process.env.TAXAMETER_MINIBROWSER) return process.env.TAXAMETER_MINIBROWSER;
  const lib = '/usr/lib/x86_64-linux-gnu';
  const dir = fs.readdirSync(lib).filter((name) => /^webkit2gtk-4\.\d$/.test(name)).sort().pop();
  if (!dir) throw new Error('no WebKitGTK MiniBrowser (scripts/install-deps web installs it)');
  return path.join(lib, dir, 'MiniBrowser');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Xvfb on the first free display, large enough for the largest viewport.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    server.stdout.once('data', (data) => resolve({ server, display: `:${String(data).trim()}` }));
  });
}

// The WebDriver keys of puppeteer's key names; other names are a character
// (`KeyP` is p).
const keyCodes = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Control: '\uE009', Alt: '\uE00A', Shift: '\uE008',
  Pause: '\uE00B', NumpadAdd: '\uE025', NumpadSubtract: '\uE027', Tab: '\uE004',
};
for (let n = 1; n <= 12; ++n) keyCodes[`F${n}`] = String.fromCharCode(0xE031 + n - 1);
const keyValue = (name) => keyCodes[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase() : name);

// Set in the page before its own scripts: what it throws and what it asks
// for, fetched with each script the tests run.
function collector() {
  const errors = [];
  window.taxameterCollected = { errors, requests: 0 };
  window.addEventListener('error', (event) => errors.push(event.message));
  window.addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));
}

class Session {
  constructor(url, id) {
    this.url = `${url}/session/${id}`;
  }

  async send(method, where, body) {
    const response = await fetch(this.url + where, { method, headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json();
    if (answer.value?.error) throw new Error(`WebDriver ${where}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  keys(...actions) {
    return this.page.perform([{ type: 'key', id: 'keyboard', actions }]);
  }

  down(name) { return this.keys({ type: 'keyDown', value: keyValue(name) }); }
  up(name) { return this.keys({ type: 'keyUp', value: keyValue(name) }); }
  press(name) { return this.keys({ type: 'keyDown', value: keyValue(name) }, { type: 'keyUp', value: keyValue(name) }); }
  async type(text) {
    for (const character of text) await this.press(character);
  }
}

let servedNoted = false;

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.session = browser.session;
    this.keyboard = new Keyboard(this);
    this.early = [`(${collector})();`];
    this.listeners = { pageerror: [], request: [] };
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'taxameter-webkit-'));
    this.chrome = null;
  }

  // Commands go to the session's current window: this page's.
  async send(method, where, body) {
    await this.browser.select(this.handle);
    return this.session.send(method, where, body);
  }

  perform(actions) {
    return this.send('POST', '/actions', { actions });
  }

  on(event, listener) {
    if (!this.listeners[event]) throw new Error(`webkit.mjs: no '${event}' event`);
    this.listeners[event].push(listener);
  }

  evaluateOnNewDocument(script) {
    this.early.push(typeof script === 'function' ? `(${script})();` : script);
  }

  // A file page opens as its copy with the early scripts in front.
  async goto(url) {
    if (url.startsWith('file://')) {
      const html = fs.readFileSync(fileURLToPath(url), 'utf8');
      // Each in a script of its own, as each is its own program.
      const early = this.early.map((script) => `<script>${script}</script>`).join('');
      const at = html.search(/<head[^>]*>/i);
      const end = at < 0 ? 0 : html.indexOf('>', at) + 1;
      const copy = path.join(this.dir, path.basename(fileURLToPath(url)));
      fs.writeFileSync(copy, html.slice(0, end) + early + html.slice(end));
      url = pathToFileURL(copy).href;
    } else if (!servedNoted) {
      servedNoted = true;
      console.log(`not checked in webkit: what a served page throws (no script of the tests runs before its own): ${url}`);
    }
    for (const listener of this.listeners.request) listener({ url: () => url });
    await this.send('POST', '/url', { url });
  }

  async reload() {
    await this.send('POST', '/refresh', {});
  }

  // Runs `fn` (a function, or the source of one) in the page with `args`;
  // resolves to what it returns, awaited.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const collected = window.taxameterCollected || { errors: [] };
      const report = (answer) => { answer.errors = collected.errors.splice(0);
        answer.requests = performance.getEntriesByType('resource').map((entry) => entry.name);
        answer.document = performance.timeOrigin;
        done(answer); };
      Promise.resolve().then(() => (${fn}).apply(null, ${JSON.stringify(args)}))
        .then((value) => report({ value, undefined: value === undefined }),
          (error) => report({ thrown: String(error && error.stack || error) }));`;
    const answer = await this.send('POST', '/execute/async', { script, args: [] });
    for (const message of answer.errors) for (const listener of this.listeners.pageerror) listener({ message });
    if (answer.document !== this.document) this.requestsSeen = 0;
    this.document = answer.document;
    const requests = answer.requests.slice(this.requestsSeen || 0);
    this.requestsSeen = answer.requests.length;
    for (const url of requests) for (const listener of this.listeners.request) listener({ url: () => url });
    if (answer.thrown !== undefined) throw new Error(`in the page: ${answer.thrown}`);
    return answer.undefined ? undefined : answer.value;
  }

  async waitForFunction(fn, { polling = 100, timeout = 30000 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (timeout && Date.now() > deadline) throw new Error(`waiting for ${fn} timed out after ${timeout} ms`);
      await sleep(polling);
    }
  }

  // Resolves once another document than the one the last script ran in
  // is loaded.
  async waitForNavigation({ timeout = 30000 } = {}) {
    const before = this.document;
    const deadline = Date.now() + timeout;
    for (;;) {
      const loaded = await this.evaluate(() => document.readyState === 'complete').catch(() => false);
      if (loaded && this.document !== before) return;
      if (Date.now() > deadline) throw new Error(`no navigation within ${timeout} ms`);
      await sleep(50);
    }
  }

  // A click of the mouse in the middle of the element.
  async click(selector) {
    const element = await this.send('POST', '/element', { using: 'css selector', value: selector });
    await this.send('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  // A touch of one finger at (x, y) in CSS pixels, as WebDriver's pointer
  // actions of type touch: MiniBrowser takes it as a click of the mouse
  // there (no touch events).
  tapAt(x, y) {
    return this.perform([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 }] }]);
  }

  get touchscreen() {
    return { tap: (x, y) => this.tapAt(x, y) };
  }

  async tap(selector) {
    const { x, y } = await this.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await this.tapAt(x, y);
  }

  $$eval(selector, fn) {
    return this.evaluate(`(selector) => (${fn})([...document.querySelectorAll(selector)])`, selector);
  }

  $eval(selector, fn) {
    return this.evaluate(`(selector) => (${fn})(document.querySelector(selector))`, selector);
  }

  // An element as far as the tests use one: its screenshot.
  async $(selector) {
    const page = this;
    return {
      async screenshot(options) {
        const clip = await page.evaluate((which) => {
          const box = document.querySelector(which).getBoundingClientRect();
          return { x: box.x, y: box.y, width: box.width, height: box.height };
        }, selector);
        return page.screenshot({ ...options, clip });
      },
    };
  }

  // The window's picture as WebDriver takes it, cut to `clip`.
  async screenshot({ path: file, clip = null } = {}) {
    const png = Buffer.from(await this.send('GET', '/screenshot'), 'base64');
    const crop = clip ? ['-crop', `${Math.round(clip.width)}x${Math.round(clip.height)}+${Math.round(clip.x)}+${Math.round(clip.y)}`,
      '+repage'] : [];
    const out = execFileSync('convert', ['png:-', ...crop, 'png:-'], { input: png });
    if (file) fs.writeFileSync(file, out);
    return out;
  }

  // The viewport in CSS pixels: the window is larger by its frame. The
  // window goes no narrower than MiniBrowser allows.
  async setViewport({ width, height }) {
    this.viewport = { width, height };
    if (!this.chrome) {
      const [outerWidth, outerHeight, innerWidth, innerHeight] = await this.evaluate(
        () => [outerWidth, outerHeight, innerWidth, innerHeight]);
      this.chrome = { width: outerWidth - innerWidth, height: outerHeight - innerHeight };
    }
    await this.send('POST', '/window/rect', { x: 0, y: 0, width: width + this.chrome.width,
      height: height + this.chrome.height });
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    if (inner[0] !== width || inner[1] !== height) {
      throw new Error(`MiniBrowser's viewport is ${inner.join(' x ')}, not ${width} x ${height}`);
    }
  }

  title() {
    return this.send('GET', '/title');
  }

  // The others of the session's windows are minimized, as a page goes to
  // the background in a browser of one window; this one is shown again.
  async bringToFront() {
    for (const other of this.browser.pages) {
      if (other === this || other.minimized) continue;
      await other.send('POST', '/window/minimize', {});
      other.minimized = true;
    }
    if (this.minimized) {
      this.minimized = false;
      await this.setViewport(this.viewport);
    }
    await this.browser.select(this.handle);
  }

  // The session's last window would end it: it stays, empty, for the
  // next page.
  async close() {
    this.browser.pages.delete(this);
    if ((await this.send('GET', '/window/handles')).length === 1) {
      await this.send('POST', '/url', { url: 'about:blank' });
      this.browser.unused = this.handle;
      return;
    }
    await this.send('DELETE', '/window');
    this.browser.current = null;
  }
}

class Browser {
  constructor(xvfb, driver, session) {
    this.xvfb = xvfb.server;
    this.display = xvfb.display;
    this.driver = driver;
    this.session = session;
    this.current = null;
    this.unused = null;
    this.pages = new Set();
  }

  async select(handle) {
    if (this.current === handle) return;
    await this.session.send('POST', '/window', { handle });
    this.current = handle;
  }

  // The session's first window serves the first page; later pages get
  // their own.
  async newPage() {
    let handle = this.unused;
    this.unused = null;
    if (!handle) ({ handle } = await this.session.send('POST', '/window/new', { type: 'window' }));
    const page = new Page(this, handle);
    this.pages.add(page);
    await page.setViewport({ width: 1024, height: 768 });
    return page;
  }

  // A context of its own, with nothing kept from this one: a MiniBrowser
  // of its own.
  createBrowserContext() {
    return launchWebKit();
  }

  async close() {
    try {
      await this.session.send('DELETE', '');
    } finally {
      this.driver.kill();
      this.xvfb.kill();
    }
  }
}

export async function launchWebKit() {
  const xvfb = await startXvfb();
  const { display } = xvfb;
  const port = await freePort();
  const env = { ...process.env, DISPLAY: display, TZ: 'UTC' };
  delete env.WAYLAND_DISPLAY;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env });
  const url = `http://127.0.0.1:${port}`;
  try {
    let created;
    for (let tries = 0; ; ++tries) {
      try {
        const response = await fetch(`${url}/session`, { method: 'POST', headers: { 'content-type': 'application/json' },
          body: JSON.stringify({ capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation'] } } } }) });
        created = (await response.json()).value;
        break;
      } catch (error) {
        if (tries > 100) throw error;
        await sleep(50);
      }
    }
    if (!created.sessionId) throw new Error(`WebKitWebDriver: ${created.error}: ${created.message}`);
    const session = new Session(url, created.sessionId);
    await session.send('POST', '/timeouts', { script: 600000 });
    const browser = new Browser(xvfb, driver, session);
    browser.unused = await session.send('GET', '/window');
    browser.current = browser.unused;
    return browser;
  } catch (error) {
    driver.kill();
    xvfb.server.kill();
    throw error;
  }
}
