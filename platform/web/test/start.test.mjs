// The browser page before and around the game: when the script or the module
// does not arrive, the page says which file failed and offers to try again,
// and trying again once the network is back starts the game. The page is an
// installable app (manifest with icons, a real page icon), speaks the
// player's language and labels the game for screen readers.
//
//   node start.test.mjs          (run.sh builds first)
//   CB_WEB_DIST=DIR              the page to test (default build-web/dist)
//   CB_CHROMIUM=PATH             the browser (default /usr/bin/chromium)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { launchArgs } from './chromium.mjs';
import { startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(process.env.CB_WEB_DIST || path.join(here, '..', '..', '..', 'build-web', 'dist'));

let failures = 0;
function check(name, ok, detail = '') {
  if (!ok) failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
}

// What the page shows in place of the game.
async function shown(page) {
  return page.evaluate(() => {
    const s = document.getElementById('status'), r = document.getElementById('retry');
    return { status: s ? s.textContent : '', retry: !!r && !r.hidden && r.offsetWidth > 0, retryText: r ? r.textContent : '' };
  });
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) {
    console.error(`no page in ${dist}: run platform/web/build.sh first`);
    process.exit(2);
  }
  const server = await startServer({ root: dist });
  const browser = await chromium.launch({
    executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true, args: launchArgs(),
  });
  try {
    // A file that does not arrive, in each language: the page names it and offers to try again.
    const cases = [
      { file: 'citybricks.wasm', locale: 'en-US', lang: 'en', words: 'could not be loaded' },
      { file: 'citybricks.js', locale: 'ko-KR', lang: 'ko', words: '불러오지 못했어요' },
      { file: 'citybricks.wasm', locale: 'ja-JP', lang: 'ja', words: '読み込めませんでした' },
    ];
    for (const c of cases) {
      const context = await browser.newContext({ viewport: { width: 360, height: 640 }, locale: c.locale });
      // A player who agreed to the notice of the first start: the game's start is what counts here.
      await context.addInitScript(() => {
        try { localStorage.setItem('citybricks.NOTICE_POPUP_KEY', 'i:1'); } catch (e) { /* no storage: the notice shows */ }
      });
      const page = await context.newPage();
      let blocked = true;
      await page.route(new RegExp(c.file.replace('.', '\\.') + '$'), (route) => (blocked ? route.abort() : route.continue()));
      await page.goto(`${server.url}?nosw=1`);
      await page.waitForFunction(() => { const r = document.getElementById('retry'); return r && !r.hidden; }, null,
                                 { timeout: 15000 }).catch(() => {});
      const s = await shown(page);
      check(`${c.locale}: without ${c.file} the page says what failed`, s.status.includes(c.file) && s.status.includes(c.words),
            JSON.stringify(s.status));
      check(`${c.locale}: and offers to try again`, s.retry, JSON.stringify(s.retryText));
      check(`${c.locale}: the page's language is ${c.lang}`, (await page.evaluate(() => document.documentElement.lang)) === c.lang);
      if (c.file === 'citybricks.wasm') {
        // Test scripts poll the hook while the page loads: before there is a
        // module it must answer as for a game not shown yet, never throw.
        const early = await page.evaluate(() => {
          if (!window.cityBricks) return 'no hook';
          try {
            return { popups: cityBricks.popups(), scene: cityBricks.scene(), object: cityBricks.object('NoticePopup'),
                     board: cityBricks.board().length, started: cityBricks.started() };
          } catch (e) { return 'threw: ' + e.message; }
        });
        check('before the module has loaded the page hook answers as for no game yet',
              typeof early === 'object' && early.popups.length === 0 && early.scene === '' && early.object === null &&
              early.board === 0 && early.started === false, JSON.stringify(early));
      }
      // The network is back: trying again starts the game.
      blocked = false;
      await page.click('#retry');
      const started = await page.waitForFunction(() => window.cityBricks && cityBricks.started(), null, { timeout: 20000 })
        .then(() => true, () => false);
      check(`${c.locale}: trying again once ${c.file} arrives starts the game`, started);
      if (started) {
        const after = await shown(page);
        check(`${c.locale}: and the failure notice is gone`, !after.retry && !after.status.includes(c.file), JSON.stringify(after));
      }
      await context.close();
    }

    // Installable: a manifest with icons that load, and a real page icon.
    {
      const context = await browser.newContext({ viewport: { width: 360, height: 640 }, locale: 'ko-KR' });
      const page = await context.newPage();
      await page.goto(`${server.url}?nosw=1`);
      const head = await page.evaluate(() => ({
        manifest: (document.querySelector('link[rel="manifest"]') || {}).href || '',
        icon: (document.querySelector('link[rel="icon"]') || {}).href || '',
        label: document.getElementById('game').getAttribute('aria-label') || '',
        role: document.getElementById('game').getAttribute('role') || '',
      }));
      const manifest = head.manifest ? await (await fetch(head.manifest)).json().catch(() => null) : null;
      check('the page links a web app manifest', !!manifest && manifest.display === 'standalone' && !!manifest.start_url,
            JSON.stringify(manifest));
      // Each icon is what it says: a PNG of its named size, or a drawing for any size.
      const icons = (manifest && manifest.icons) || [];
      const good = [];
      for (const icon of icons) {
        const r = await fetch(new URL(icon.src, head.manifest));
        const bytes = Buffer.from(await r.arrayBuffer());
        const png = bytes.subarray(1, 4).toString() === 'PNG';
        const ok = r.ok && (png ? icon.type === 'image/png' && bytes.readUInt32BE(16) === Number(icon.sizes.split('x')[0])
                                : icon.type === 'image/svg+xml' && icon.sizes === 'any' && /<svg[\s>]/.test(bytes.toString()));
        if (ok) good.push(icon.sizes);
      }
      check('its icons are a drawing for any size and a 192 PNG', good.includes('any') && good.includes('192x192'),
            good.join(' '));
      const favicon = head.icon.startsWith('http') ? await fetch(head.icon) : null;
      check('the page icon is a real picture', !!favicon && favicon.ok && (favicon.headers.get('content-type') || '').startsWith('image/'),
            head.icon);
      check('the game is labelled for screen readers in the page language', head.label.includes('City Bricks') && /[가-힣]/.test(head.label),
            `${head.role}: ${head.label}`);
      await context.close();
    }
    // The browser's own verdict, in an ordinary (not private) profile.
    {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cb-start-'));
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true, args: launchArgs(),
        viewport: { width: 360, height: 640 },
      });
      try {
        const page = context.pages()[0] || await context.newPage();
        await page.goto(`${server.url}?nosw=1`);
        await page.waitForFunction(() => window.cityBricks && cityBricks.started(), null, { timeout: 20000 }).catch(() => {});
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        check('the browser finds the page installable', installabilityErrors.length === 0,
              installabilityErrors.map((e) => e.errorId).join(', '));
      } finally {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `start: ${failures} failed` : 'start: all passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
