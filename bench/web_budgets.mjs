// The web build's budgets, measured in Debian's headless Chromium held as a phone:
//
//     node bench/web_budgets.mjs [--runs N] [--fight-seconds S]
//
// (after scripts/web and `npm ci` in tests/web, whose playwright-core it uses). Prints:
//   download      each file of build/web and the whole, as sent compressed (gzip -9)
//   first frame   ms from navigation to the first frame drawn with the consent screen, cold (a
//                 new browser profile each run) and warm (the files kept by the service worker,
//                 the saved progress cleared so the consent screen is what comes)
//   fight         frames per second of a 6-rival jungle fight the bot plays (level 17, seed 1),
//                 at the phone's pixel ratio 3 and at 1, with the page's main-thread time per
//                 frame and the share of it spent waiting in WebGL's getParameter, where the page
//                 waits for the GPU process (here Chromium's software renderer) to catch up
// Each figure as min / median / max over the runs, cold and warm interleaved.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, relative} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launch, phone, serve, webDir} from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const runs = option('--runs', 5);
const fightSeconds = option('--fight-seconds', 10);

const spread = (values) => {
  const s = [...values].sort((a, b) => a - b);
  const f = (v) => (Math.abs(v) >= 100 ? v.toFixed(0) : v.toFixed(1));
  return `${f(s[0])} / ${f(s[Math.floor(s.length / 2)])} / ${f(s[s.length - 1])}`;
};

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

// --- download ----------------------------------------------------------------------------------
let total = 0;
console.log('download (gzip -9):');
for (const path of files(webDir).sort()) {
  const size = gzipSync(readFileSync(path), {level: 9}).length;
  total += size;
  console.log(`  ${relative(webDir, path).padEnd(32)} ${(size / 1024).toFixed(0).padStart(6)} KB`);
}
console.log(`  ${'all'.padEnd(32)} ${(total / 1024 / 1024).toFixed(2).padStart(6)} MB (budget 4 MB)`);

// --- first frame -------------------------------------------------------------------------------
const server = await serve();
const browser = await launch();

/// ms from navigation to the first frame with a scene, and that scene.
async function firstFrame(page) {
  await page.goto(server.url);
  const mark = await page.waitForFunction(() => {
    const m = performance.getEntriesByName('bananabrawl-first-frame')[0];
    return m && {ms: m.startTime, scene: m.detail.scene};
  }, null, {timeout: 60000});
  return mark.jsonValue();
}

const cold = [], warm = [];
const warmContext = await browser.newContext(phone);
{
  // Once, so the service worker holds the files before the warm runs.
  const page = await warmContext.newPage();
  await firstFrame(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
  await page.close();
}
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext(phone);
  const first = await firstFrame(await context.newPage());
  if (first.scene !== 0) throw new Error(`the first frame showed scene ${first.scene}, not the consent screen's`);
  cold.push(first.ms);
  await context.close();

  const page = await warmContext.newPage();
  await page.goto(server.url);
  // Forget the saved progress (a new player), keep the files.
  await page.evaluate(() => new Promise((done) => {
    const request = indexedDB.deleteDatabase('/data');
    request.onsuccess = request.onerror = request.onblocked = () => done();
  }));
  await page.close();
  const again = await warmContext.newPage();
  const second = await firstFrame(again);
  warm.push(second.ms);
  await again.close();
}
console.log(`first frame of the consent screen, ms: cold ${spread(cold)}, warm ${spread(warm)} (budget 1500 warm)`);
await warmContext.close();

// --- fight -------------------------------------------------------------------------------------
for (const deviceScaleFactor of [3, 1]) {
  const fps = [], msPerFrame = [], waitMs = [], rivalsUp = [];
  for (let i = 0; i < Math.max(1, Math.min(runs, 3)); ++i) {
    const context = await browser.newContext({...phone, deviceScaleFactor});
    const page = await context.newPage();
    // Every getParameter timed: each one waits until the GPU process has done what came before.
    await page.addInitScript(() => {
      const proto = WebGL2RenderingContext.prototype, get = proto.getParameter;
      window.getParameterWait = 0;
      proto.getParameter = function (...args) {
        const start = performance.now();
        try {
          return get.apply(this, args);
        } finally {
          window.getParameterWait += performance.now() - start;
        }
      };
    });
    await page.goto(`${server.url}?scene=2&level=17&seed=1&autoplay`);
    await page.waitForFunction(() => window.bananabrawl && !window.bananabrawl.query({}).error &&
                                      window.bananabrawl.query({}).scene.index === 2, null, {timeout: 60000});
    await page.waitForTimeout(3000);  // the level loaded and the rivals on their way
    rivalsUp.push(await page.evaluate(() => window.bananabrawl.query({objects: ['tag:Enemy']}).objects['tag:Enemy'].length));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    const {frames, wait} = await page.evaluate((seconds) => new Promise((done) => {
      let n = 0;
      const waited = window.getParameterWait;
      const end = performance.now() + seconds * 1000;
      const tick = (now) => (now < end ? (++n, requestAnimationFrame(tick)) : done({frames: n, wait: window.getParameterWait - waited}));
      requestAnimationFrame(tick);
    }), fightSeconds);
    const after = await busy();
    fps.push(frames / fightSeconds);
    msPerFrame.push(((after - before) * 1000) / frames);
    waitMs.push(wait / frames);
    await context.close();
  }
  console.log(`fight, level 17, the bot playing, pixel ratio ${deviceScaleFactor} (${rivalsUp.join(', ')} rivals up at the start): ` +
              `${spread(fps)} frames/s (budget 60); main thread ${spread(msPerFrame)} ms/frame, of it waiting for the ` +
              `GPU process in getParameter ${spread(waitMs)}`);
}

await browser.close();
await server.close();
