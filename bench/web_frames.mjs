// The browser game on a phone at three device pixels per CSS pixel with
// software drawing (Chromium with --disable-gpu): frames per second and the
// share of the main thread taken while a scripted player drops bricks for
// ten seconds (with the frames dropped), and the same share over ten
// seconds of a still board (from one and a half seconds after the city goal
// is answered, so the airship taking its place at the start is in it).
//
//   node bench/web_frames.mjs [DIST ...]     (default: build-web/dist)
//   CB_CHROMIUM=/usr/bin/chromium            the browser
//
// Several pages (say, an older build and this one) are measured in turn, so
// their figures come from one run of one machine. Needs the browser test's
// playwright-core (platform/web/test/run.sh installs it).
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const require = createRequire(path.join(root, 'platform', 'web', 'test', 'package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(pathToFileURL(path.join(root, 'platform', 'web', 'serve.mjs')).href);
const { PAST_FIRST_GAME } = await import(pathToFileURL(path.join(root, 'platform', 'web', 'test', 'past_first_game.mjs')).href);
const { answerPopups } = await import(pathToFileURL(path.join(root, 'platform', 'web', 'test', 'play.mjs')).href);
const { launchArgs } = await import(pathToFileURL(path.join(root, 'platform', 'web', 'test', 'chromium.mjs')).href);

const dists = process.argv.slice(2);
if (dists.length === 0) dists.push(path.join(root, 'build-web', 'dist'));
const VIEW = { width: 390, height: 844 };
const PLAY_MS = 10000;
const STILL_MS = 10000;

// Frames drawn so far; a page from before draws were counted drew every
// frame it made.
const drawsSoFar = (page) => page.evaluate(() => (cityBricks.draws ? cityBricks.draws() : cityBricks.frames()));
// Popups open now (none on a page that cannot say).
const popupsOpen = (page) => page.evaluate(() => (cityBricks.popups ? cityBricks.popups().length : 0));

// Main-thread task time (s) from the browser's own account.
async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Frames per second, draws per second and main-thread share over `ms`,
// running `act` meanwhile. The frames are counted by a frame callback of our
// own, which keeps the browser making frames: it runs only when `countFrames`
// is set, so a still screen is measured as a player's page would leave it.
async function measure(page, cdp, ms, act, countFrames) {
  await page.evaluate((on) => {
    window.__counting = on;
    if (!on || window.__ticks !== undefined) return;
    window.__ticks = 0;
    window.__late = 0;
    let last = 0;
    // A gap of more than one and a half vsyncs between two frames is a
    // frame dropped (or more).
    const tick = (now) => {
      if (last && now - last > 25) window.__late += Math.round((now - last) / (1000 / 60)) - 1;
      last = now;
      window.__ticks++;
      if (window.__counting) window.requestAnimationFrame(tick);
      else { window.__ticks = undefined; }
    };
    window.requestAnimationFrame(tick);
  }, countFrames);
  const d0 = await drawsSoFar(page);
  const f0 = await page.evaluate(() => window.__ticks || 0);
  const l0 = await page.evaluate(() => window.__late || 0);
  const busy0 = await taskSeconds(cdp);
  const t0 = Date.now();
  await act(t0 + ms);
  const wall = (Date.now() - t0) / 1000;
  const busy = (await taskSeconds(cdp)) - busy0;
  const frames = (await page.evaluate(() => window.__ticks || 0)) - f0;
  const draws = (await drawsSoFar(page)) - d0;
  const dropped = (await page.evaluate(() => window.__late || 0)) - l0;
  return { fps: frames / wall, draws: draws / wall, busy: busy / wall, dropped };
}

async function run(browser, dist) {
  const server = await startServer({ root: dist });
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await context.addInitScript(PAST_FIRST_GAME);
  const page = await context.newPage();
  try {
    await page.goto(`${server.url}?seed=7&nosw=1`);
    await page.waitForFunction(() => window.cityBricks && cityBricks.started() && cityBricks.settled(), null,
                               { timeout: 60000, polling: 50 });
    // A new game opens with its city goal: answered first, or the keys
    // below would only wake a still popup and no brick would fall.
    if (await popupsOpen(page)) await answerPopups(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.waitForTimeout(1500);
    const still = await measure(page, cdp, STILL_MS, (until) => page.waitForTimeout(until - Date.now()), false);
    // A player: a step left or right now and then, a drop every 300 ms.
    let n = 0, popups = 0;
    const play = await measure(page, cdp, PLAY_MS, async (until) => {
      while (Date.now() < until) {
        const step = [null, 'ArrowLeft', 'ArrowRight', 'ArrowRight', 'ArrowLeft'][n++ % 5];
        if (step) await page.keyboard.press(step);
        await page.keyboard.press('Space');
        await page.waitForTimeout(300);
        if (n % 10 === 0 && (await popupsOpen(page))) {
          await answerPopups(page, 0);
          popups++;
        }
      }
    }, true);
    const bricks = (await page.evaluate(() => cityBricks.board())).filter((c) => c > 0).length;
    const canvas = await page.evaluate(() => { const c = document.querySelector('canvas'); return `${c.width}x${c.height}`; });
    console.log(`${dist} (canvas ${canvas}):`);
    console.log(`    playing: ${play.fps.toFixed(1)} fps, ${play.draws.toFixed(1)} draws/s, ${play.dropped} frames dropped, main thread ${(play.busy * 100).toFixed(1)} % busy`);
    console.log(`    (${n} drops, ${bricks} bricks on the board at the end, ${popups} times a popup answered)`);
    console.log(`    still:   ${still.draws.toFixed(1)} draws/s, main thread ${(still.busy * 100).toFixed(1)} % busy`);
  } finally {
    await context.close();
    server.close();
  }
}

const browser = await chromium.launch({
  executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true, args: launchArgs(),
});
try {
  for (const d of dists) await run(browser, path.resolve(d));
} finally {
  await browser.close();
}
