// The daily-bonus reminder in the browser: the page asks for notification
// permission only when the player taps the play screen's invitation or turns
// the settings' reminder switch on, never as it loads or as the game
// schedules the reminder; the answer is taken once; with permission granted
// the reminder the game hands over shows when it comes due while the page is
// in the background, and not in front; switched off, the page keeps none.

import { BONUS_DUE } from './past_first_game.mjs';

// Watches the page's side of notifications: how often permission was
// asked, the notifications shown, the long timers (the reminder is a day
// away) kept for the test to run, and the page put in the background on
// request. `answer`: the player's answer to the request (null: the
// browser's own Notification, permission left to the browser context).
const WATCH_NOTIFICATIONS = (answer) => {
  const long = new Map();
  const seen = window.__notify = {
    asked: 0, shown: [], hidden: false,
    timers: () => long.size,
    // Runs the one long timer there is, as if its day had passed (kept, so
    // a test can run it with the page in front and then in the background).
    runTimer: () => [...long.values()][0](),
  };
  const later = window.setTimeout, cancel = window.clearTimeout;
  let nextId = 1e9;
  window.setTimeout = function (fn, ms, ...rest) {
    if (typeof fn !== 'function' || !(ms > 3600 * 1000)) return later.call(window, fn, ms, ...rest);
    long.set(++nextId, fn);
    return nextId;
  };
  window.clearTimeout = function (id) {
    if (!long.delete(id)) cancel.call(window, id);
  };
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => seen.hidden });
  const Real = window.Notification;
  let permission = 'default';
  function Watched(title, options) {
    seen.shown.push({ title, body: options && options.body, tag: options && options.tag });
    if (answer === null && Real) return new Real(title, options);
  }
  Object.defineProperty(Watched, 'permission', {
    get: () => (answer === null ? Real.permission : permission),
  });
  Watched.requestPermission = function (callback) {
    seen.asked++;
    if (answer === null) return Real.requestPermission(callback);
    permission = answer;
    // As browsers do: the old callback and the promise both answer.
    if (typeof callback === 'function') callback(answer);
    return Promise.resolve(answer);
  };
  window.Notification = Watched;
};

const ASK_TEXT = 'Tap to get a reminder of the next bonus';
const NEXT_TEXT = /^Next bonus in \d+ h$/;

async function texts(page) {
  return page.evaluate(() => cityBricks.drawList().filter((d) => d.kind === 'text').map((d) => d.text));
}
// Waits until the play screen's hint reads as `want` (a text or a pattern).
async function hintReads(page, want, timeout = 3000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const all = await texts(page);
    const hit = all.find((t) => (typeof want === 'string' ? t === want : want.test(t)));
    if (hit) return hit;
    if (Date.now() > deadline) return null;
    await page.waitForTimeout(100);
  }
}
async function tapHint(page) {
  const at = await page.evaluate(() => cityBricks.object('BonusHint'));
  if (!at) throw new Error('the play screen has no bonus hint');
  await page.mouse.click(at.x, at.y);
  await page.waitForTimeout(400);
}
const seen = (page) => page.evaluate(() => ({
  asked: window.__notify.asked, shown: window.__notify.shown.length, timers: window.__notify.timers(),
}));

const SWITCH_ON = 'Reminders On', SWITCH_OFF = 'Reminders Off';
const BLOCKED = 'This browser blocks notifications. The next bonus still shows in the game.';

async function tapObject(page, path) {
  const at = await page.evaluate((p) => cityBricks.object(p), path);
  if (!at) throw new Error(`no ${path} on the screen`);
  await page.mouse.click(at.x, at.y);
  await page.waitForTimeout(400);
}

export async function reminderTests({ browser, url, check, newContext, waitForBoard }) {
  // A page with today's bonus due and notifications watched (`answer`: what
  // the player says when asked; null keeps the browser's own Notification),
  // opened until the board is up and the reminder is scheduled.
  async function openWatched(answer, { granted = false } = {}) {
    const { context, log } = await newContext(browser, { init: BONUS_DUE });
    if (granted) await context.grantPermissions(['notifications']);
    await context.addInitScript(WATCH_NOTIFICATIONS, answer);
    const page = await context.newPage();
    await page.goto(url('nosw=1'));
    await waitForBoard(page);
    await page.waitForFunction(() => cityBricks.reminder() !== null, null, { timeout: 10000, polling: 50 });
    return { context, log, page };
  }
  // --- The settings' reminder switch: off until allowed; switched on it
  //     asks once; the answer yes turns it on, no leaves it off and says why.
  for (const { answer, what } of [{ answer: 'granted', what: 'allowed' }, { answer: 'denied', what: 'refused' }]) {
    const { context, log, page } = await openWatched(answer);
    await tapObject(page, 'SettingsButton');
    let all = await texts(page);
    let s = await seen(page);
    check(`reminder switch ${what}: off before the player has allowed notifications, nothing asked`,
          all.includes(SWITCH_OFF) && !all.includes(BLOCKED) && s.asked === 0, JSON.stringify({ all, s }));
    await tapObject(page, 'Settings/Reminder Button');
    all = await texts(page);
    s = await seen(page);
    check(`reminder switch ${what}: switched on it asks once`, s.asked === 1, JSON.stringify(s));
    if (answer === 'granted') {
      check('reminder switch allowed: the answer yes shows it on, and the page holds the reminder',
            all.includes(SWITCH_ON) && s.timers === 1, JSON.stringify({ all, s }));
      await tapObject(page, 'Settings/Reminder Button');
      all = await texts(page);
      s = await seen(page);
      check('reminder switch allowed: switched off, the page keeps no reminder',
            all.includes(SWITCH_OFF) && s.timers === 0 && s.asked === 1, JSON.stringify({ all, s }));
      await tapObject(page, 'Settings/Reminder Button');
      all = await texts(page);
      s = await seen(page);
      check('reminder switch allowed: on again, the reminder is back without asking again',
            all.includes(SWITCH_ON) && s.timers === 1 && s.asked === 1, JSON.stringify({ all, s }));
    } else {
      check('reminder switch refused: the answer no shows it off, with the line that says why',
            all.includes(SWITCH_OFF) && all.includes(BLOCKED), JSON.stringify(all));
      await tapObject(page, 'Settings/Reminder Button');
      all = await texts(page);
      s = await seen(page);
      check('reminder switch refused: pressed again it stays off and asks no more',
            all.includes(SWITCH_OFF) && s.asked === 1, JSON.stringify({ all, s }));
      await tapObject(page, 'Settings/Confirm Button');
      const hint = await hintReads(page, NEXT_TEXT);
      check('reminder switch refused: the play screen still tells the time to the next bonus', hint !== null,
            JSON.stringify(await texts(page)));
    }
    check(`reminder switch ${what}: no console error`, log.errors.length === 0, log.errors.join(' | '));
    await context.close();
  }

  // --- The player answers the request, yes or no.
  const answers = [{ answer: 'granted', what: 'allowed' }, { answer: 'denied', what: 'refused' }];
  for (const { answer, what } of answers) {
    // The bonus opens over the board; the player claims it.
    const { context, log, page } = await openWatched(answer);
    let s = await seen(page);
    check(`reminder ${what}: no permission asked as the page loads and the reminder is scheduled`, s.asked === 0,
          JSON.stringify(s));
    const invite = await hintReads(page, ASK_TEXT);
    check(`reminder ${what}: the play screen invites a tap for the reminder`, invite !== null,
          JSON.stringify(await texts(page)));

    await tapHint(page);
    s = await seen(page);
    check(`reminder ${what}: a tap on the invitation asks once`, s.asked === 1, JSON.stringify(s));
    const hint = await hintReads(page, NEXT_TEXT);
    check(`reminder ${what}: once answered the hint tells the time to the next bonus`, hint !== null,
          JSON.stringify(await texts(page)));
    await tapHint(page);
    s = await seen(page);
    check(`reminder ${what}: an answer given is not asked again`, s.asked === 1, JSON.stringify(s));
    check(`reminder ${what}: the page holds the one reminder`, s.timers === 1, JSON.stringify(s));
    check(`reminder ${what}: no console error`, log.errors.length === 0, log.errors.join(' | '));
    await context.close();
  }

  // --- Permission granted beforehand (the browser's own Notification):
  //     nothing is asked, and the reminder shows only in the background.
  {
    const { context, log, page } = await openWatched(null, { granted: true });
    const hint = await hintReads(page, NEXT_TEXT);
    check('reminder granted: the hint tells the time to the next bonus, with no invitation', hint !== null,
          JSON.stringify(await texts(page)));
    let s = await seen(page);
    check('reminder granted: no permission asked', s.asked === 0, JSON.stringify(s));
    check('reminder granted: the page holds the one reminder', s.timers === 1, JSON.stringify(s));
    // Due with the page in front: the game says so itself, no notification.
    await page.evaluate(() => { window.__notify.hidden = false; window.__notify.runTimer(); });
    s = await seen(page);
    check('reminder granted: none shows while the page is in front', s.shown === 0, JSON.stringify(s));
    // Due with the page in the background: it shows, with the game's words.
    await page.evaluate(() => { window.__notify.hidden = true; window.__notify.runTimer(); });
    const shown = await page.evaluate(() => window.__notify.shown);
    check('reminder granted: it shows in the background with its title and text',
          shown.length === 1 && shown[0].title === 'Your daily bonus is ready!' &&
          shown[0].body === "Come back and collect today's free items." && shown[0].tag === 'Tovalin',
          JSON.stringify(shown));
    check('reminder granted: no console error', log.errors.length === 0, log.errors.join(' | '));
    await context.close();
  }
}
