// What the browser tests share: build/web served on 127.0.0.1, Debian's Chromium held as a
// phone (390 x 844 CSS pixels, device pixel ratio 3, touch), and the page driven by touch at the
// places the game itself reports for its widgets (window.bananabrawl.query, web/index.html).
import {createServer} from 'node:http';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {readPng} from './png.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const root = resolve(here, '..', '..');
export const webDir = process.env.BB_WEB_DIR || join(root, 'build', 'web');
/// Where the steps' screenshots go, for a person to look at.
export const shotsDir = process.env.BB_WEB_SHOTS || join(root, 'build', 'web-test');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

/// Serves the build folder on 127.0.0.1 at a free port; {url, close()}.
export async function serve(dir = webDir) {
  statSync(join(dir, 'index.html'));  // no build, no test: say so at once
  const base = resolve(dir);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    response.end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done))};
}

/// Debian's Chromium: the one on PATH unless BB_CHROMIUM names another.
export function chromiumPath() {
  if (process.env.BB_CHROMIUM) return process.env.BB_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim();
}

/// WebGL 2 on the CPU (no GPU here), and none of the browser's own traffic, which this
/// machine's closed network would refuse many times over.
export const browserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-default-apps'];

export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

export async function launch() {
  return chromium.launch({executablePath: chromiumPath(), args: browserArgs});
}

/// A page of the game with what it says on the console kept: `errors` (console errors and
/// uncaught exceptions) and `lines` (everything).
export async function openGame(context, url) {
  const page = await context.newPage();
  const game = {page, errors: [], lines: []};
  page.on('console', (m) => {
    game.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') game.errors.push(m.text());
  });
  page.on('pageerror', (e) => game.errors.push(`uncaught: ${e.message}`));
  await page.goto(url);
  return game;
}

/// The game's answer to a snapshot request, or {error} while it has not started.
export async function query(page, request = {}) {
  return page.evaluate((r) => (window.bananabrawl ? window.bananabrawl.query(r) : {error: 'no page yet'}), request);
}

/// Waits until `test(answer)` holds for the answer to `request`, polling; the last answer.
export async function waitFor(page, request, test, {timeout = 60000, what = 'the game'} = {}) {
  const end = Date.now() + timeout;
  let answer;
  for (;;) {
    answer = await query(page, request);
    if (!answer.error && test(answer)) return answer;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last answer: ${JSON.stringify(answer).slice(0, 600)}`);
    await page.waitForTimeout(100);
  }
}

/// Waits until the object at `path` is shown, then its rectangle on the page.
export async function shown(page, path, options = {}) {
  const answer = await waitFor(page, {objects: [path]}, (a) => a.objects[path] && a.objects[path].active,
                               {what: `${path} on screen`, ...options});
  return answer.objects[path].screen;
}

function middle(rect) {
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

/// A finger's tap on the middle of the widget at `path`, once it is shown and has stood still
/// for a moment: a panel still growing in, or a screen laid out again after a turn, would take
/// the tap somewhere else.
export async function tap(page, path, options) {
  let rect = await shown(page, path, options);
  for (const end = Date.now() + 5000; Date.now() < end;) {
    await page.waitForTimeout(120);
    const again = await shown(page, path, options);
    const still = ['x', 'y', 'width', 'height'].every((k) => Math.abs(again[k] - rect[k]) < 0.5);
    rect = again;
    if (still) break;
  }
  const {x, y} = middle(rect);
  await page.touchscreen.tap(x, y);
}

/// Fingers on the page's touch screen, several at once (a thumb on the joystick, another on a
/// button), sent as the browser's own touch events: down(id, x, y), move(id, x, y), up(id).
/// Chromium wants every finger still down in a start or a move, and only the lifted one in an
/// end.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  const points = () => [...down].map(([id, p]) => ({...p, id}));
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  return {
    async down(id, x, y) {
      down.set(id, {x, y});
      await send('touchStart', points());
    },
    async move(id, x, y) {
      down.set(id, {x, y});
      await send('touchMove', points());
    },
    async up(id) {
      const p = down.get(id);
      down.delete(id);
      await send('touchEnd', [{...p, id}]);
    },
    held: (id) => down.has(id),
    async close() {
      for (const id of [...down.keys()]) await this.up(id);
      await cdp.detach();
    },
  };
}

/// A drag of one finger along `path` (points {x, y}), `gap` ms a step.
export async function drag(page, path, gap = 50) {
  const f = await fingers(page);
  await f.down(0, path[0].x, path[0].y);
  for (const p of path.slice(1)) {
    await page.waitForTimeout(gap);
    await f.move(0, p.x, p.y);
  }
  await page.waitForTimeout(gap);
  await f.close();
}

/// A screenshot of the page, kept under shotsDir as NAME.png and read for its pixels; its
/// at(x, y) takes CSS pixels.
export async function look(page, name) {
  mkdirSync(shotsDir, {recursive: true});
  const bytes = await page.screenshot();
  writeFileSync(join(shotsDir, `${name}.png`), bytes);
  const picture = readPng(bytes);
  const ratio = picture.width / page.viewportSize().width;
  return {...picture, at: (x, y) => picture.at(x * ratio, y * ratio)};
}
