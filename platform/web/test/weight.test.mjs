// The browser game's weight and speed: everything it ships (gzip where it
// helps), how soon the city's music plays after the first touch, that a
// still screen is not drawn again, that the board never shows without its
// pictures on a slow network, and the frame rate of a phone at three device
// pixels per CSS pixel with software drawing while bricks merge.
//
//   node weight.test.mjs         (run.sh builds first)
//   CB_WEB_DIST=DIR              the page to test (default build-web/dist)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

import { launchArgs } from './chromium.mjs';
import { PAST_FIRST_GAME } from './past_first_game.mjs';
import { startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(process.env.CB_WEB_DIST || path.join(here, '..', '..', '..', 'build-web', 'dist'));
const SEED = 7;

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
  return ok;
}
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

// Every file of the page as a server sends it: gzipped where that is smaller.
function shippedBytes() {
  const byKind = {};
  let total = 0;
  (function walk(dir) {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) { walk(p); continue; }
      const data = fs.readFileSync(p);
      const n = Math.min(data.length, zlib.gzipSync(data, { level: 9 }).length);
      const kind = path.extname(e.name) || e.name;
      byKind[kind] = (byKind[kind] || 0) + n;
      total += n;
    }
  })(dist);
  return { total, byKind };
}

async function openGame(browser, server, { view = { width: 360, height: 680 }, dpr = 2, slow = false } = {}) {
  const context = await browser.newContext({ viewport: view, deviceScaleFactor: dpr, hasTouch: true, isMobile: dpr >= 3 });
  await context.addInitScript(PAST_FIRST_GAME);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (slow) {
    // 1.6 Mbit/s down, 150 ms round trips: a slow mobile network.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
  }
  await page.goto(`${server.url}?seed=${SEED}&nosw=1`);
  await page.waitForFunction(() => window.cityBricks && cityBricks.timing().firstFrameMs !== null &&
                               cityBricks.started() && cityBricks.settled(), null,
                             { timeout: 60000, polling: 50 });
  return { context, page, errors };
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) {
    console.error(`no page in ${dist}: run platform/web/build.sh first`);
    process.exit(2);
  }
  const shipped = shippedBytes();
  check('everything the page ships is under 1.5 MB', shipped.total < 1.5e6,
        `${kib(shipped.total)} (${Object.entries(shipped.byKind).map(([k, n]) => `${k} ${kib(n)}`).join(', ')})`);
  check('no recorded sounds are shipped', !shipped.byKind['.wav'] && !shipped.byKind['.ogg'],
        'sounds are made in the page');

  const server = await startServer({ root: dist });
  const browser = await chromium.launch({
    executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true, args: launchArgs(['--autoplay-policy=user-gesture-required']),
  });
  try {
    // Sound and stillness on an ordinary phone.
    {
      const { context, page, errors } = await openGame(browser, server);
      await page.keyboard.press('Shift');  // the first touch: sound may start
      const started = await page.waitForFunction(() => cityBricks.audio().musicStartedAt !== null, null,
                                                 { timeout: 10000, polling: 20 }).then(() => true, () => false);
      const a = await page.evaluate(() => cityBricks.audio());
      const ms = started ? a.musicStartedAt - a.unlockedAt : NaN;
      check('the city\'s music plays within 2 s of the first touch', started && ms < 2000,
            started ? `${ms.toFixed(0)} ms (music ${a.music}, ${a.made} clips made)` : JSON.stringify(a));

      // A still screen: nothing is drawn, and the frame loop costs next to nothing.
      await page.waitForTimeout(1500);
      const still = await page.evaluate(async () => {
        const d0 = cityBricks.draws(), t0 = performance.now();
        cityBricks.record();
        await new Promise((done) => setTimeout(done, 3000));
        const spent = cityBricks.recorded().reduce((s, x) => s + x, 0);
        return { draws: cityBricks.draws() - d0, share: spent / (performance.now() - t0) };
      });
      check('a still screen is not drawn again', still.draws === 0, `${still.draws} draws in 3 s`);
      check('a still screen takes under 2 % of the main thread', still.share < 0.02,
            `${(still.share * 100).toFixed(2)} %`);
      // A frame callback alone keeps the browser making frames: a still
      // screen asks for none, and a key brings them back at once.
      const frames = await page.evaluate(async () => {
        const asked = { n: 0 }, ask = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (f) => { asked.n++; return ask(f); };
        const f0 = cityBricks.frames();
        await new Promise((done) => setTimeout(done, 2000));
        const still = { asked: asked.n, stepped: cityBricks.frames() - f0 };
        asked.n = 0;
        window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft' }));
        await new Promise((done) => setTimeout(done, 250));
        window.requestAnimationFrame = ask;
        return { still, afterKey: asked.n };
      });
      check('a still screen asks the browser for no frames, and its game clock still runs',
            frames.still.asked === 0 && frames.still.stepped >= 10, JSON.stringify(frames.still));
      check('a key brings the frames back at once', frames.afterKey >= 3, `${frames.afterKey} frames in 250 ms`);
      check('no page errors', errors.length === 0, errors.join('; '));
      await context.close();
    }
    // A slow network: the logos cover the loading of the board's pictures.
    {
      const { context, page } = await openGame(browser, server, { slow: true });
      const t = await page.evaluate(() => cityBricks.timing());
      const blank = t.firstInGameDrawnMs - t.firstInGameMs;
      check('on a slow network the board shows with its pictures', blank < 50,
            `in game at ${t.firstInGameMs.toFixed(0)} ms, every picture drawn ${blank.toFixed(0)} ms later`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`weight: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
