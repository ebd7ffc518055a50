// The browser game in headless Chromium: it boots without console errors,
// reaches the board, takes drops from the mouse and from touch where the
// player aims them, resumes after a reload, survives a full localStorage,
// plays offline once loaded, looks like the reviewed picture, and asks for
// notification permission only when the player taps for the reminder.
// It also measures the first load (bytes, time) and the frame script time
// while bricks merge.
//
//   node web.test.mjs            (run.sh builds first)
//   CB_WEB_DIST=DIR              the page to test (default build-web/dist)
//   CB_UPDATE_REFERENCE=1        write the reference picture instead of comparing
//   CB_CHROMIUM=PATH             the browser (default /usr/bin/chromium)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { launchArgs } from './chromium.mjs';
import { BONUS_DUE, PAST_FIRST_GAME } from './past_first_game.mjs';
import { startServer } from '../serve.mjs';
import { playTests } from './play.mjs';
import { reminderTests } from './reminder.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(process.env.CB_WEB_DIST || path.join(here, '..', '..', '..', 'build-web', 'dist'));
const referencePath = path.join(here, 'reference', 'ingame.png');
const outDir = path.join(here, 'out');
const updateReference = process.env.CB_UPDATE_REFERENCE === '1';

// A phone-like window that is not 9:16, so the letterbox shows (bars above
// and below), at two device pixels per CSS pixel.
const VIEW = { width: 360, height: 680 };
const DPR = 2;
const SEED = 7;
const HOLD_FRAME = 300;  // the reference picture: frame 300 of a fresh game at 1/60 s a frame

const results = [];
const figures = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
  return ok;
}
function figure(text) {
  figures.push(text);
  console.log(`     ${text}`);
}

// A fresh browser profile with its own storage, and what its pages say.
async function newContext(browser, { init, locale } = {}) {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: DPR, hasTouch: true, locale });
  if (init) await context.addInitScript(init);
  else await context.addInitScript(PAST_FIRST_GAME);
  const log = { errors: [], warnings: [] };
  context.on('page', (page) => watch(page, log));
  return { context, log };
}
function watch(page, log) {
  page.on('console', (m) => {
    if (m.type() === 'error') log.errors.push(m.text());
    else if (m.type() === 'warning') log.warnings.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + e.message));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
}

async function waitForBoard(page, timeout = 20000) {
  await page.waitForFunction(
    () => window.cityBricks && cityBricks.started() && cityBricks.settled() && cityBricks.hand() > 0,
    null, { timeout, polling: 50 });
  await answerNotices(page);
}

// A new game opens with a notice a moment after the board comes up; the
// player answers it with its confirm or no button.
async function answerNotices(page) {
  const deadline = Date.now() + 600;
  for (;;) {
    const open = await page.evaluate(() => cityBricks.popups());
    if (open.length) {
      const name = open[open.length - 1];
      const at = await page.evaluate(
        (n) => cityBricks.object(n + '/Confirm Button') || cityBricks.object(n + '/No Button'), name);
      if (!at) throw new Error(`popup ${name} has no confirm or no button`);
      await page.mouse.click(at.x, at.y);
      await page.waitForFunction((n) => !cityBricks.popups().includes(n), name, { timeout: 5000, polling: 30 });
      continue;
    }
    if (Date.now() > deadline) return;
    await page.waitForTimeout(50);
  }
}
// A fresh device opens on the notice of the first start: tick its box, then confirm.
async function agreeToNotice(page) {
  await page.waitForFunction(() => window.cityBricks && cityBricks.popups().includes('NoticePopup'), null,
                             { timeout: 20000, polling: 50 });
  for (const part of ['Check Box', 'Confirm Button']) {
    const at = await page.evaluate((p) => cityBricks.object('NoticePopup/' + p), part);
    if (!at) throw new Error(`the notice has no ${part}`);
    await page.mouse.click(at.x, at.y);
    await page.waitForTimeout(100);
  }
  await page.waitForFunction(() => !cityBricks.popups().includes('NoticePopup'), null, { timeout: 5000, polling: 30 });
}
async function gameState(page) {
  return page.evaluate(() => ({
    scene: cityBricks.scene(), board: cityBricks.board(), hand: cityBricks.hand(), queue: cityBricks.queue(),
  }));
}

// The cell a brick dropped down `column` stops in: the lowest empty one
// below the launch row.
function landingCell(board, column) {
  for (let row = 5; row >= 1; --row) if (board[row * 5 + column] === 0) return row * 5 + column;
  return -1;
}
// Whether a brick of `value` at `cell` has an equal neighbour to merge with.
function touchesEqual(board, cell, value) {
  const col = cell % 5;
  return (col > 0 && board[cell - 1] === value) || (col < 4 && board[cell + 1] === value) ||
         (cell + 5 < 30 && board[cell + 5] === value);
}

// Drops the brick in hand down `column` by mouse or touch and waits for the
// board to come to rest. Returns the board before and after.
async function drop(page, column, how) {
  const before = await gameState(page);
  const pads = await page.evaluate(() => cityBricks.pads());
  const pad = pads[column];
  if (!pad) throw new Error(`pad ${column} is not on screen`);
  const frames = await page.evaluate(() => cityBricks.frames());
  if (how === 'touch') await page.touchscreen.tap(pad.x, pad.y);
  else await page.mouse.click(pad.x, pad.y);
  await page.waitForFunction(
    ({ f0, b0 }) => cityBricks.frames() > f0 + 2 && cityBricks.settled() && cityBricks.hand() > 0 &&
                    JSON.stringify(cityBricks.board()) !== b0,
    { f0: frames, b0: JSON.stringify(before.board) }, { timeout: 15000, polling: 30 });
  const after = await gameState(page);
  return { before, after, pad };
}

// One drop whose outcome is known without the merge rules: into a column
// where the brick meets no equal neighbour, so it must simply stay there.
async function plainDrop(page, preferred, how) {
  const s = await gameState(page);
  const column = preferred.find((c) => {
    const cell = landingCell(s.board, c);
    return cell >= 0 && !touchesEqual(s.board, cell, s.hand);
  });
  if (column === undefined) throw new Error(`no plain column among ${preferred} for ${s.hand} on ${s.board}`);
  const cell = landingCell(s.board, column);
  const { before, after } = await drop(page, column, how);
  const expected = before.board.slice();
  expected[cell] = before.hand;
  const ok = JSON.stringify(after.board) === JSON.stringify(expected);
  return check(`${how} drop of ${before.hand} down column ${column} lands in cell ${cell}`, ok,
               ok ? '' : `board ${JSON.stringify(after.board)}, expected ${JSON.stringify(expected)}`);
}

function median(a) {
  if (!a.length) return NaN;
  const s = a.slice().sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function quantile(a, q) {
  const s = a.slice().sort((x, y) => x - y);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
}
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

// Compares two PNGs in the page: the share of pixels whose colour differs
// by more than a little, the mean difference, and a picture of the
// differences.
async function comparePictures(page, a, b) {
  return page.evaluate(async ({ a, b }) => {
    async function pixels(b64) {
      const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
      const bmp = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bmp.width, bmp.height);
      const x = c.getContext('2d');
      x.drawImage(bmp, 0, 0);
      return { w: bmp.width, h: bmp.height, d: x.getImageData(0, 0, bmp.width, bmp.height).data };
    }
    const p = await pixels(a), q = await pixels(b);
    if (p.w !== q.w || p.h !== q.h) return { sameSize: false, size: [p.w, p.h, q.w, q.h] };
    const c = new OffscreenCanvas(p.w, p.h);
    const x = c.getContext('2d');
    const diff = x.createImageData(p.w, p.h);
    let off = 0, sum = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      const d = Math.max(Math.abs(p.d[i] - q.d[i]), Math.abs(p.d[i + 1] - q.d[i + 1]), Math.abs(p.d[i + 2] - q.d[i + 2]));
      sum += d;
      if (d > 40) off++;
      diff.data[i] = d > 40 ? 255 : d * 4;
      diff.data[i + 1] = diff.data[i + 2] = d > 40 ? 0 : d * 4;
      diff.data[i + 3] = 255;
    }
    x.putImageData(diff, 0, 0);
    const blob = await c.convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    const n = p.w * p.h;
    return { sameSize: true, offShare: off / n, meanDiff: sum / n, diffPng: btoa(bin) };
  }, { a: a.toString('base64'), b: b.toString('base64') });
}

// Above and below the 9:16 picture (as the game's own screen mapping puts
// it) the window shows the city's sky and ground: each bar one even colour,
// not black, and the picture's edge rows are drawn.
async function barsAreFilled(page, png) {
  return page.evaluate(async ({ b64, designW, designH }) => {
    const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const x = c.getContext('2d');
    x.drawImage(bmp, 0, 0);
    const W = bmp.width, H = bmp.height;
    const k = Math.min(W / designW, H / designH), oy = (H - designH * k) / 2;
    const row = (y) => x.getImageData(0, y, W, 1).data;
    const dark = (d) => { for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 6) return false; return true; };
    const even = (rows) => {
      const first = rows[0];
      return rows.every((d) => { for (let i = 0; i < d.length; i += 4) if (Math.abs(d[i] - first[0]) + Math.abs(d[i + 1] - first[1]) + Math.abs(d[i + 2] - first[2]) > 6) return false; return true; });
    };
    const top = Math.floor(oy) - 1, bottom = Math.ceil(H - oy);
    const topRows = [], bottomRows = [];
    for (let y = 0; y <= top; y++) topRows.push(row(y));
    for (let y = bottom; y < H; y++) bottomRows.push(row(y));
    const barsFilled = topRows.length > 0 && bottomRows.length > 0 && !dark(topRows[0]) && !dark(bottomRows[0]) &&
      even(topRows) && even(bottomRows);
    const edgesLit = !dark(row(Math.ceil(oy) + 1)) && !dark(row(Math.floor(H - oy) - 2));
    return { ok: oy >= 4 && barsFilled && edgesLit, W, H, oy, barsFilled, edgesLit,
      topColour: Array.from(topRows[0] ? topRows[0].slice(0, 3) : []), bottomColour: Array.from(bottomRows[0] ? bottomRows[0].slice(0, 3) : []) };
  }, { b64: png.toString('base64'), designW: 1080, designH: 1920 });
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) {
    console.error(`no page in ${dist}: run platform/web/build.sh first`);
    process.exit(2);
  }
  fs.mkdirSync(outDir, { recursive: true });
  const server = await startServer({ root: dist });
  const url = (q) => `${server.url}?${q}`;
  const browser = await chromium.launch({
    executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true, args: launchArgs(),
  });
  console.log(`testing ${dist} at ${server.url} with Chromium ${browser.version()}`);

  try {
    // --- 1. First load, drops, reload, merges.
    {
      const { context, log } = await newContext(browser);
      const page = await context.newPage();
      server.stats.reset();
      await page.goto(url(`seed=${SEED}`));
      await waitForBoard(page);
      check('the in-game scene comes up', (await page.evaluate(() => cityBricks.scene())) === 'InGameScene');
      await page.waitForFunction(() => cityBricks.spritesPending() === 0 && cityBricks.timing().firstInGameDrawnMs !== null,
                                 null, { timeout: 10000 });
      await page.waitForTimeout(300);
      const firstLoad = server.stats.requests.filter((r) => !/\.(woff2?|ttf|otf)$/i.test(r.path));
      const bytes = firstLoad.reduce((n, r) => n + r.bytes, 0);
      const byKind = {};
      for (const r of firstLoad) {
        const k = path.extname(r.path) || '/';
        byKind[k] = (byKind[k] || 0) + r.bytes;
      }
      const timing = await page.evaluate(() => cityBricks.timing());
      figure(`first load: ${kib(bytes)} over the wire in ${firstLoad.length} requests, gzip where it helps, no fonts ` +
             `(${Object.entries(byKind).map(([k, n]) => `${k} ${kib(n)}`).join(', ')}); target < 2048 KiB: ` +
             `${bytes < 2 * 1024 * 1024 ? 'met' : 'MISSED'}`);
      // The two logo scenes hold the first 3 s by design; what counts is how
      // soon after them the board shows, with all its pictures.
      const afterLogos = timing.firstInGameDrawnMs - timing.firstFrameMs - 3000;
      figure(`navigation to first frame ${timing.firstFrameMs.toFixed(0)} ms; to first in-game frame ` +
             `${timing.firstInGameMs.toFixed(0)} ms, all its pictures drawn at ${timing.firstInGameDrawnMs.toFixed(0)} ms: ` +
             `${afterLogos.toFixed(0)} ms after the 3 s of logos; target < 1000 ms after them: ` +
             `${afterLogos < 1000 ? 'met' : 'MISSED'}`);
      check('nothing the page asked for is missing', !server.stats.requests.some((r) => r.status === 404),
            server.stats.requests.filter((r) => r.status === 404).map((r) => r.path).join(' '));

      // Letterbox and device pixels: the canvas has the window's device
      // pixels; the bars above and below the 9:16 picture are black.
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('game');
        return { w: c.width, h: c.height };
      });
      check('the canvas has the window\'s device pixels', canvas.w === VIEW.width * DPR && canvas.h === VIEW.height * DPR,
            `${canvas.w}x${canvas.h}`);

      await plainDrop(page, [0, 1, 2, 3, 4], 'mouse');
      await plainDrop(page, [2, 3, 4, 1, 0], 'mouse');
      await plainDrop(page, [4, 3, 1, 0, 2], 'mouse');
      await plainDrop(page, [1, 3, 0, 2, 4], 'touch');

      // Sound: the first click started Web Audio and the clips the game
      // asked for since arrived and decoded.
      const sound = await page.evaluate(() => cityBricks.audio());
      check('the first click starts the sound', sound.state === 'running' && sound.clips.length > 0, JSON.stringify(sound));

      // Reload: the same game comes back.
      const saved = await gameState(page);
      await page.reload();
      await waitForBoard(page);
      const resumed = await gameState(page);
      check('after a reload the same board resumes', JSON.stringify(resumed.board) === JSON.stringify(saved.board),
            `before ${JSON.stringify(saved.board)} after ${JSON.stringify(resumed.board)}`);
      check('after a reload the same brick waits in hand', resumed.hand === saved.hand,
            `before ${saved.hand} after ${resumed.hand}`);

      // Merges: drop where the brick meets its equal and time the frames
      // until the board rests again.
      const chainTimes = [];
      let merges = 0;
      for (let k = 0; k < 12 && merges < 6; ++k) {
        const s = await gameState(page);
        const columns = [0, 1, 2, 3, 4].filter((c) => landingCell(s.board, c) >= 0);
        if (!columns.length) break;
        const merging = columns.filter((c) => touchesEqual(s.board, landingCell(s.board, c), s.hand));
        const column = merging.length ? merging[0] : columns.sort((a, b) => landingCell(s.board, b) - landingCell(s.board, a))[0];
        await page.evaluate(() => cityBricks.record());
        const { before, after } = await drop(page, column, 'mouse');
        const times = await page.evaluate(() => cityBricks.recorded());
        const count = (b) => b.filter((v) => v !== 0).length;
        if (count(after.board) <= count(before.board)) {
          merges++;
          chainTimes.push(...times);
        }
        if (await page.evaluate(() => cityBricks.settled() && cityBricks.hand() === 0)) break;
      }
      check('bricks merge on the board', merges > 0, `${merges} merging drops`);

      // Leaving: the back key asks, "yes" saves and covers the page, and the
      // next touch starts the game again where it was.
      const beforeQuit = await gameState(page);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => cityBricks.popups().includes('Exit'), null, { timeout: 5000, polling: 30 });
      const yes = await page.evaluate(() => cityBricks.object('Exit/Yes Button'));
      await page.touchscreen.tap(yes.x, yes.y);
      const covered = await page.waitForFunction(
        // The question itself says the game is saved: the cover is what
        // shows once the game has stopped.
        () => !cityBricks.started() && cityBricks.drawList().some((d) => d.kind === 'text' && d.text.includes('saved')), null,
        { timeout: 5000, polling: 30 }).then(() => true, () => false);
      check('"yes" to leaving covers the page with the saved notice', covered);
      // Chromium now and then drops the first click that follows the tap
      // on "yes"; a player taps again, so the check allows three taps.
      for (let tries = 0; tries < 3; ++tries) {
        await page.mouse.click(VIEW.width / 2, VIEW.height / 2);
        const back = await page.waitForFunction(() => window.cityBricks && cityBricks.started && cityBricks.started(),
          null, { timeout: 4000, polling: 50 }).then(() => true, () => false);
        if (back) break;
      }
      await waitForBoard(page);
      const afterQuit = await gameState(page);
      check('the touch after leaving resumes the same game',
            JSON.stringify(afterQuit.board) === JSON.stringify(beforeQuit.board) && afterQuit.hand === beforeQuit.hand,
            `before ${JSON.stringify(beforeQuit.board)} after ${JSON.stringify(afterQuit.board)}`);
      if (chainTimes.length) {
        const med = median(chainTimes);
        figure(`script time per frame while merges run: median ${med.toFixed(2)} ms, 95th percentile ` +
               `${quantile(chainTimes, 0.95).toFixed(2)} ms over ${chainTimes.length} frames; target < 4 ms: ` +
               `${med < 4 ? 'met' : 'MISSED'}`);
      }
      const sounds = server.stats.requests.filter((r) => r.path.startsWith('/assets/sounds/'));
      figure(`sounds fetched after the first touch: ${sounds.length} (${kib(sounds.reduce((n, r) => n + r.bytes, 0))})`);

      // Offline: once the worker holds the page, it comes back without the network.
      const cached = await page.evaluate(() => Promise.race([
        cityBricks.offlineReady(), new Promise((r) => setTimeout(() => r('timeout'), 10000))]));
      if (check('the offline cache is filled', cached === true, String(cached))) {
        const boardBefore = (await gameState(page)).board;
        await context.setOffline(true);
        const errorsBefore = log.errors.length;
        await page.reload();
        await waitForBoard(page);
        await page.waitForFunction(() => cityBricks.spritesPending() === 0, null, { timeout: 10000 });
        const offlineState = await gameState(page);
        check('offline, the page reloads into the same game', JSON.stringify(offlineState.board) === JSON.stringify(boardBefore));
        check('offline, nothing fails to load', log.errors.length === errorsBefore, log.errors.slice(errorsBefore).join(' | '));
        await context.setOffline(false);
      }
      check('no console error on the way', log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- 2. The picture: frame 300 of a fresh game, fixed steps, fixed seed.
    {
      const { context, log } = await newContext(browser);
      const page = await context.newPage();
      await page.goto(url(`seed=${SEED}&fixed=1&hold=${HOLD_FRAME}&nosw=1`));
      await page.waitForFunction((n) => window.cityBricks && cityBricks.frames() >= n && cityBricks.spritesPending() === 0,
                                 HOLD_FRAME, { timeout: 30000 });
      // Two more displayed frames so every picture that just arrived is drawn.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      check('the held frame is the in-game scene', (await page.evaluate(() => cityBricks.scene())) === 'InGameScene');
      const shot = await page.screenshot({ scale: 'device' });
      fs.writeFileSync(path.join(outDir, 'ingame.png'), shot);
      // The bars above and below the 9:16 picture show the city's sky and ground.
      const bars = await barsAreFilled(page, shot);
      check('the picture is letterboxed where the game maps the screen, the bars filled by the city',
            bars.ok, JSON.stringify(bars));
      if (updateReference) {
        fs.mkdirSync(path.dirname(referencePath), { recursive: true });
        fs.writeFileSync(referencePath, shot);
        console.log(`wrote the reference picture ${referencePath}: look at it before keeping it`);
      } else if (!fs.existsSync(referencePath)) {
        check('a reference picture exists', false, `none at ${referencePath}; make one with CB_UPDATE_REFERENCE=1`);
      } else {
        const cmp = await comparePictures(page, shot, fs.readFileSync(referencePath));
        if (!cmp.sameSize) {
          check('the picture matches the reference', false, `sizes differ: ${cmp.size}`);
        } else {
          fs.writeFileSync(path.join(outDir, 'ingame-diff.png'), Buffer.from(cmp.diffPng, 'base64'));
          check('the picture matches the reference', cmp.offShare <= 0.005 && cmp.meanDiff <= 2,
                `${(cmp.offShare * 100).toFixed(3)}% of pixels off, mean difference ${cmp.meanDiff.toFixed(2)} ` +
                `(picture and differences in ${outDir})`);
        }
      }
      check('no console error in the picture run', log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- The daily-bonus reminder: with notifications allowed, the page holds
    //     the one the game scheduled as the bonus opened, due a day less
    //     twenty minutes on; the hint on the play screen counts the hours.
    {
      const { context, log } = await newContext(browser, { init: BONUS_DUE });
      await context.grantPermissions(['notifications']);
      const page = await context.newPage();
      await page.goto(url('nosw=1'));
      await page.waitForFunction(() => window.cityBricks && cityBricks.started() && cityBricks.reminder() !== null,
                                 null, { timeout: 20000, polling: 50 });
      const r = await page.evaluate(() => cityBricks.reminder());
      check('the page holds the daily-bonus reminder, due a day less twenty minutes on',
            r.title === 'Your daily bonus is ready!' && Math.abs(r.seconds - 85200) < 30, JSON.stringify(r));
      check('no console error with the reminder', log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- 3. A full localStorage: the game goes on in memory, says so once,
    //        and leaves no half-written frame behind.
    {
      const { context, log } = await newContext(browser, {
        init: () => {
          const set = Storage.prototype.setItem;
          let writes = 0;
          Storage.prototype.setItem = function (k, v) {
            if (String(k).startsWith('citybricks.') && ++writes > 2) throw new DOMException('full', 'QuotaExceededError');
            return set.call(this, k, v);
          };
        },
      });
      const page = await context.newPage();
      await page.goto(url(`seed=${SEED}&nosw=1`));
      await agreeToNotice(page);
      await waitForBoard(page);
      // Its storage keeps no launch count, so the page opens on the guided
      // first game, whose first drop goes down the middle column.
      await plainDrop(page, [2], 'mouse');
      const inMemory = await page.evaluate(() => cityBricks.storeInMemory());
      const notes = log.warnings.filter((w) => /localStorage/.test(w));
      check('with localStorage full the game keeps its saves in memory', inMemory);
      check('and says so exactly once', notes.length === 1, notes.join(' | ') || 'no warning');
      const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('citybricks.')).length);
      check('and rolls the refused frame back', stored === 0, `${stored} keys left in localStorage`);
      check('no console error with localStorage full', log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- 4. No localStorage at all (blocked by the browser's settings).
    {
      const { context, log } = await newContext(browser, {
        init: () => {
          Object.defineProperty(window, 'localStorage', {
            configurable: true,
            get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
          });
        },
      });
      const page = await context.newPage();
      await page.goto(url(`seed=${SEED}&nosw=1`));
      await agreeToNotice(page);
      await waitForBoard(page);
      // Its storage keeps no launch count, so the page opens on the guided
      // first game, whose first drop goes down the middle column.
      await plainDrop(page, [2], 'mouse');
      const notes = log.warnings.filter((w) => /localStorage/.test(w));
      check('with localStorage blocked the game plays from memory and says so once',
            (await page.evaluate(() => cityBricks.storeInMemory())) && notes.length === 1, notes.join(' | ') || 'no warning');
      check('no console error with localStorage blocked', log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- 5. The page's own text font: each language loads its own cut
    //        before the first frame, and the labels read in that language.
    for (const [locale, cut, score] of [['en-US', 'english', 'SCORE'], ['ko-KR', 'korean', '점수'], ['ja-JP', 'japanese', 'スコア']]) {
      const { context, log } = await newContext(browser, { locale });
      const page = await context.newPage();
      server.stats.reset();
      await page.goto(url(`seed=${SEED}&nosw=1`));
      await waitForBoard(page);
      const fonts = await page.evaluate(() => cityBricks.fonts());
      const fetched = server.stats.requests.filter((r) => /\.woff2$/.test(r.path));
      const want = [`text-${cut}-bold`, `text-${cut}-regular`];
      check(`${locale}: the page loads its own ${cut} text font, each file once`,
            JSON.stringify(fonts.loaded.slice().sort()) === JSON.stringify(want) && fonts.failed.length === 0 &&
            fetched.length === 2,
            `${JSON.stringify(fonts)}; fetched ${fetched.map((r) => `${r.path} ${kib(r.bytes)}`).join(', ')}`);
      const label = await page.evaluate(() => cityBricks.drawList().filter((d) => d.kind === 'text').map((d) => d.text));
      check(`${locale}: the score label reads "${score}"`, label.includes(score), label.slice(0, 8).join(' | '));
      check(`${locale}: no console error`, log.errors.length === 0, log.errors.join(' | '));
      await context.close();
    }

    // --- 6. Input and reads against the driver (play.mjs).
    await playTests({ browser, url, check, newContext, waitForBoard });

    // --- 7. Notification permission for the daily-bonus reminder (reminder.mjs).
    await reminderTests({ browser, url, check, newContext, waitForBoard });
  } catch (err) {
    check('the run completes', false, err && err.stack ? err.stack.split('\n').slice(0, 4).join(' ') : String(err));
  } finally {
    await browser.close();
    await server.close();
  }

  const failed = results.filter((r) => !r.ok).length;
  console.log('');
  for (const f of figures) console.log(`figure: ${f}`);
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

await main();
