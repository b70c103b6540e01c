// The web build's saved progress, in Debian's Chromium driven as a phone (playwright-core):
// a value the game commits survives a reload, a closed tab and a killed browser; a browser
// that refuses storage or has it full says so in one console line, and the game still starts
// and plays from memory.
//
//     scripts/web && cd tests/web && node --test storage.test.mjs
//
// The page is build/web/ served on 127.0.0.1 by a small server of the test's own. The store's
// contents are read from the page (the file the game has open, through emscripten's FS, and
// the copy in IndexedDB) and opened with Python's sqlite3.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {inflateSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const WEB_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web');
const STORE_FILE = '/data/prefs.sqlite';
const REFUSED_LINE = /^Banana Brawl: progress cannot be kept in this browser \((.+)\); the game plays on from memory and saves nothing more of this visit$/;
// The frame loop is given this long to reach the consent screen, and a tap to take effect.
const SCREEN_TIMEOUT_MS = 60000;
// A case that waits on something that never comes (a copy that never answers) fails, not hangs.
const TEST_TIMEOUT_MS = 240000;

// Headless Chromium draws WebGL 2 with SwiftShader; the rest keeps it from calling home.
const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--no-first-run'];
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
};

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  throw new Error('chromium is not on PATH: scripts/install-deps installs Debian\'s chromium');
}

// Serves `root` read-only on 127.0.0.1 at a free port; resolves to {server, origin}.
function serve(root) {
  const server = http.createServer((request, response) => {
    let file;
    try {
      const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
      file = path.resolve(root, '.' + (pathname.endsWith('/') ? pathname + 'index.html' : pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'content-type': 'text/plain'}).end('not found');
        return;
      }
      response.writeHead(200, {'content-type': MIME_TYPES[path.extname(file)] || 'application/octet-stream',
                               'cache-control': 'no-store'});
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({server, origin: `http://127.0.0.1:${server.address().port}`}));
  });
}

let site;
let executablePath;
before(async () => {
  assert.ok(fs.existsSync(path.join(WEB_ROOT, 'bananabrawl.wasm')), `${WEB_ROOT} holds no web build: run scripts/web first`);
  executablePath = findChromium();
  site = await serve(WEB_ROOT);
});
after(() => site && site.server.close());

// Everything a page says on the console, and the errors it throws.
function listen(page) {
  const heard = {lines: [], errors: []};
  page.on('console', (message) => {
    // A browser asks every site for a favicon the page never names; its 404 is not the game's.
    if (message.type() === 'error' && (message.location().url || '').endsWith('/favicon.ico')) return;
    heard.lines.push({type: message.type(), text: message.text()});
  });
  page.on('pageerror', (error) => heard.errors.push(error.message));
  return heard;
}

function errorLines(heard) {
  return heard.lines.filter((line) => line.type === 'error').map((line) => line.text).concat(heard.errors);
}

// Opens the game and waits until its start no longer waits for the storage.
async function openGame(page) {
  await page.goto(site.origin + '/');
  await page.waitForFunction(() => window.Module && Module.persistentStore && Module.persistentStore.state !== 'starting' &&
                                 Module.calledRun, null, {timeout: SCREEN_TIMEOUT_MS});
  return page.evaluate(() => {
    const store = Module.persistentStore;
    return {state: store.state, openMs: store.openMs, mountMs: store.mountMs};
  });
}

// Where the consent screen's Accept button is on the page, from the canvas and the splash
// scene's layout (assets/scenes/00_splash.json): the canvas is 720 units wide; on a screen of
// 9:16 or taller the whole canvas is the interface, its Card 40 units above the bottom and
// 820 tall, the OkBtn 320 below the card's middle: 130 above the bottom, in the middle across.
async function acceptButton(page) {
  const rect = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  assert.ok(rect.height * 9 >= rect.width * 16, `the canvas ${rect.width}x${rect.height} is not a portrait phone's`);
  const unit = rect.width / 720;
  const centre = {x: rect.x + rect.width / 2, y: rect.y + rect.height - 130 * unit};
  // A point on the button's green away from its white label (the button is 460 units wide).
  return {centre, green: {x: centre.x - 180 * unit, y: centre.y}};
}

// The colour of the page's pixel at CSS point `at` (the middle of its device pixels).
async function pixel(page, at) {
  const png = await page.screenshot({clip: {x: Math.floor(at.x), y: Math.floor(at.y), width: 1, height: 1}});
  return middlePixel(png);
}

// The middle pixel of a small 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
function middlePixel(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const depth = png[24], colourType = png[25];
  if (depth !== 8 || (colourType !== 2 && colourType !== 6) || png[28] !== 0) throw new Error('unexpected screenshot format');
  const channels = colourType === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const data = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = data[y * (stride + 1)];
    const row = Buffer.from(data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      if (predictor === undefined) throw new Error(`unknown PNG filter ${filter}`);
      row[i] = (row[i] + predictor) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  const middle = rows[height >> 1], x = (width >> 1) * channels;
  return {r: middle[x], g: middle[x + 1], b: middle[x + 2]};
}

// The Accept button's green, #43a047 (the scene's OkBtn), within what drawing may round.
function isAcceptGreen({r, g, b}) {
  return Math.abs(r - 0x43) <= 12 && Math.abs(g - 0xa0) <= 12 && Math.abs(b - 0x47) <= 12;
}

async function waitFor(what, check, timeoutMs = SCREEN_TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// Waits for the consent screen and taps Accept; resolves once the game has stored the consent
// (which takes frames: the tap is read, the button answers, the store writes) and the screen
// has moved on.
async function acceptConsent(page) {
  const button = await acceptButton(page);
  await waitFor('the consent screen', async () => isAcceptGreen(await pixel(page, button.green)));
  await page.touchscreen.tap(button.centre.x, button.centre.y);
  await waitFor('the consent to be stored', async () => (await gameStore(page)).UserConsent === 1);
  await waitFor('the screen after the consent', async () => !isAcceptGreen(await pixel(page, button.green)));
}

// The preferences in an SQLite file's bytes, as {key: value}; {} for no file.
function preferences(bytes) {
  if (!bytes) return {};
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-store-'));
  try {
    const file = path.join(dir, 'prefs.sqlite');
    fs.writeFileSync(file, Buffer.from(bytes, 'base64'));
    const script = 'import json, sqlite3, sys\n' +
                   'db = sqlite3.connect(sys.argv[1])\n' +
                   'print(json.dumps({k: v for k, v in db.execute("SELECT key, value FROM prefs")}))\n';
    return JSON.parse(execFileSync('python3', ['-c', script, file], {encoding: 'utf8'}));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// What the game has in its store file now (the file it has open, in the page's memory).
async function gameStore(page) {
  return preferences(await page.evaluate((file) => {
    try {
      const bytes = Module.FS.readFile(file);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    } catch {
      return null;
    }
  }, STORE_FILE));
}

// What IndexedDB holds of the store file: what a next visit starts from.
async function keptStore(page) {
  return preferences(await page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        if (!get.result) return resolve(null);
        const bytes = get.result.contents;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        resolve(btoa(text));
      };
    };
  }), STORE_FILE));
}

// The entries of `store` under the keys of `like`.
function pick(store, like) {
  return Object.fromEntries(Object.keys(like).filter((key) => key in store).map((key) => [key, store[key]]));
}

function settled(page) {
  return page.evaluate(() => Module.persistentStore.settled());
}

// The process id of the Chromium running on `profile`: Chromium's lock in the profile folder
// is a link to "<host>-<pid>".
function browserPid(profile) {
  const lock = fs.readlinkSync(path.join(profile, 'SingletonLock'));
  const pid = Number(lock.slice(lock.lastIndexOf('-') + 1));
  assert.ok(Number.isInteger(pid) && pid > 0, `Chromium's lock names no process: ${lock}`);
  return pid;
}

test('a committed value survives a reload, a closed tab and a killed browser', {timeout: TEST_TIMEOUT_MS}, async (t) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bb-profile-'));
  const launch = () => chromium.launchPersistentContext(profile, {executablePath, args: CHROMIUM_ARGS, ...PHONE});
  let context = await launch();
  try {
    let page = context.pages()[0] || await context.newPage();
    let heard = listen(page);
    const first = await openGame(page);
    assert.equal(first.state, 'persistent');
    assert.deepEqual(await gameStore(page), {}, 'a first visit starts with an empty store');
    await acceptConsent(page);
    const consentCopyMs = await page.evaluate(async () => {
      await Module.persistentStore.settled();
      return Module.persistentStore.lastSyncMs;
    });
    // The splash after the consent writes a fresh install's first values as one step.
    await waitFor('the splash\'s first values', async () => 'Music' in await gameStore(page));
    await settled(page);
    const committed = await gameStore(page);
    assert.deepEqual(pick(await keptStore(page), committed), committed, 'IndexedDB holds what the game committed');

    // Commits that come while a copy runs are folded into one more copy, never run alongside.
    const burst = await page.evaluate(async () => {
      const store = Module.persistentStore;
      const before = store.syncs;
      for (let i = 0; i < 10; i++) store.committed();
      await store.settled();
      return store.syncs - before;
    });
    assert.equal(burst, 2, 'ten commits in a row make one copy and one queued after it');
    t.diagnostic(`first visit: opening IndexedDB took ${first.openMs.toFixed(1)} ms, the start waited ` +
                 `${first.mountMs.toFixed(1)} ms for /data; the consent's copy to IndexedDB took ${consentCopyMs.toFixed(1)} ms`);
    assert.deepEqual(errorLines(heard), []);

    const again = [
      ['a reload', async () => { await page.reload(); }],
      ['a closed tab', async () => {
        await page.close();
        page = await context.newPage();
      }],
      ['a killed browser', async () => {
        const pid = browserPid(profile);
        const closed = new Promise((resolve) => context.once('close', resolve));
        process.kill(pid, 'SIGKILL');
        await closed;
        context = await launch();
        page = context.pages()[0] || await context.newPage();
      }],
    ];
    for (const [what, leave] of again) {
      await leave();
      heard = listen(page);
      const visit = await openGame(page);
      assert.equal(visit.state, 'persistent', `after ${what}`);
      assert.deepEqual(pick(await gameStore(page), committed), committed, `the game's store after ${what}`);
      t.diagnostic(`after ${what}: opening IndexedDB took ${visit.openMs.toFixed(1)} ms, the start waited ` +
                   `${visit.mountMs.toFixed(1)} ms for /data`);
      assert.deepEqual(errorLines(heard), [], `console errors after ${what}`);
    }
  } finally {
    await context.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

// Browsers whose storage cannot keep the progress. `prepare` runs on the context and its first
// page before the game is opened.
const REFUSALS = [
  {
    what: 'storage blocked (indexedDB throws)',
    prepare: async (context) => {
      await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', {
          configurable: true,
          get() { throw new DOMException('Access to storage is blocked for this page', 'SecurityError'); },
        });
      });
    },
    reason: /^the storage is refused: SecurityError: Access to storage is blocked for this page$/,
  },
  {
    what: 'no IndexedDB in the browser',
    prepare: async (context) => {
      await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', {configurable: true, value: undefined});
      });
    },
    reason: /^this browser has no IndexedDB$/,
  },
  {
    // The start waits for the database only so long (web/persistent_store.js).
    what: 'IndexedDB that never answers',
    prepare: async (context) => {
      await context.addInitScript(() => {
        const factory = window.indexedDB;
        factory.open = () => ({});
      });
    },
    reason: /^IndexedDB did not answer within 5 s$/,
  },
  {
    what: 'a full storage quota',
    prepare: async (context, page) => {
      const session = await context.newCDPSession(page);
      await session.send('Storage.overrideQuotaForOrigin', {origin: site.origin, quotaSize: 1024});
    },
    reason: /^the storage is full: /,
  },
];

for (const refusal of REFUSALS) {
  test(`${refusal.what}: one console line, and the game plays on from memory`, {timeout: TEST_TIMEOUT_MS}, async (t) => {
    const browser = await chromium.launch({executablePath, args: CHROMIUM_ARGS});
    try {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      await refusal.prepare(context, page);
      const heard = listen(page);
      const start = await openGame(page);
      await acceptConsent(page);
      await page.evaluate(() => Module.persistentStore.settled());
      assert.equal(await page.evaluate(() => Module.persistentStore.state), 'memory');

      const lines = heard.lines.filter((line) => /progress cannot be kept/.test(line.text));
      assert.equal(lines.length, 1, `one line about the storage, not ${JSON.stringify(lines)}`);
      const [, reason] = lines[0].text.match(REFUSED_LINE) || [];
      assert.match(reason || lines[0].text, refusal.reason);
      t.diagnostic(`${lines[0].type}: ${lines[0].text} (the store was ${start.state} at the start)`);
      assert.deepEqual(errorLines(heard), []);
    } finally {
      await browser.close();
    }
  });
}
