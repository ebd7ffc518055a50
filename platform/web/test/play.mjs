// The browser's input and read side against the driver: a resumed game reads
// the same through the page's hook as through citybricks-sim; flicks from one
// pad to another that lift within one frame drop where they lift; the
// keyboard plays; a popup opens and is answered by touch.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const simPath = process.env.CB_SIM ||
  path.resolve(here, '..', '..', '..', 'build', 'platform', 'headless', 'citybricks-sim');

// A game in progress as a device holds it: two bricks on the bottom row,
// a 4 in hand, 32 in every preview slot, the last drop in column 3.
const RESUMED = [
  ['STAGE_LAUNCH_COUNTER_KEY', 'string', '5'], ['NOTICE_POPUP_KEY', 'int', '1'], ['GAME_PLAYING_STATUS', 'int', '1'],
  ['MKV25', 'string', '2'], ['MKV26', 'string', '8'], ['PVK0', 'string', '4'],
  ['PVK1', 'string', '32'], ['PVK2', 'string', '32'], ['PVK3', 'string', '32'], ['PVK4', 'string', '32'],
  ['LAST_TOUCHPOS_KEY', 'int', '3'],
];

// What citybricks-sim prints for the same saved game.
function driverReads(prefs) {
  const script = prefs.map(([k, t, v]) => `pref set ${k} ${t} ${v}`).join('\n') +
    '\nboot\nsettle 10\nprint queue\nprint hand\nprint board\n';
  const r = spawnSync(simPath, [], { input: script, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`citybricks-sim failed (${r.status}): ${r.stdout} ${r.stderr}`);
  const lines = r.stdout.trim().split('\n');
  const queue = lines.find((l) => l.startsWith('queue ')).split(' ').slice(1).map(Number);
  const handLine = lines.find((l) => l.startsWith('hand ')).split(' ');
  const rows = lines.slice(lines.findIndex((l) => l.startsWith('hand ')) + 1, lines.length).slice(0, 6);
  return {
    queue, hand: Number(handLine[1]), column: Number(handLine[3]),
    board: rows.join(' ').split(' ').map(Number),
  };
}

async function lay(page, prefs) {
  await page.evaluate((prefs) => {
    localStorage.clear();
    const code = { int: 'i:', float: 'f:', string: 's:' };
    for (const [k, t, v] of prefs) localStorage.setItem('citybricks.' + k, code[t] + v);
  }, prefs);
}

function landingCell(board, column) {
  for (let row = 5; row >= 1; --row) if (board[row * 5 + column] === 0) return row * 5 + column;
  return -1;
}
function touchesEqual(board, cell, value) {
  const col = cell % 5;
  return (col > 0 && board[cell - 1] === value) || (col < 4 && board[cell + 1] === value) ||
         (cell + 5 < 30 && board[cell + 5] === value);
}
const read = (page) => page.evaluate(() => ({
  board: cityBricks.board(), hand: cityBricks.hand(), column: cityBricks.handColumn(), queue: cityBricks.queue(),
  frames: cityBricks.frames(),
}));
async function waitForChange(page, before) {
  await page.waitForFunction(
    ({ f0, b0 }) => cityBricks.frames() > f0 + 2 && cityBricks.settled() && cityBricks.hand() > 0 &&
                    JSON.stringify(cityBricks.board()) !== b0,
    { f0: before.frames, b0: JSON.stringify(before.board) }, { timeout: 10000, polling: 20 });
}
// A column where the brick in hand simply stays where it lands.
function plainColumns(s) {
  return [0, 1, 2, 3, 4].filter((c) => {
    const cell = landingCell(s.board, c);
    return cell >= 0 && !touchesEqual(s.board, cell, s.hand);
  });
}

// Touches dispatched in one task: no animation frame can run between them.
async function flick(page, from, to) {
  await page.evaluate(({ from, to }) => {
    const canvas = document.getElementById('game');
    const pads = cityBricks.pads();
    const a = pads[from], b = pads[to];
    const touch = (x, y) => new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y });
    const send = (type, t, list) => canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, touches: list, targetTouches: list, changedTouches: [t],
    }));
    const t0 = touch(a.x, a.y), tm = touch((a.x + b.x) / 2, (a.y + b.y) / 2), t1 = touch(b.x, b.y);
    send('touchstart', t0, [t0]);
    send('touchmove', tm, [tm]);
    send('touchmove', t1, [t1]);
    send('touchend', t1, []);
  }, { from, to });
}

// Waits a moment for a notice that opens after a delay, then taps the
// confirm, no or close button of each open popup, the last opened first.
// Returns the names of the popups answered.
export async function answerPopups(page, waitMs = 400) {
  const answered = [];
  const start = await page.evaluate(() => cityBricks.frames());
  await page.waitForFunction((f0) => cityBricks.frames() > f0 + 12 || cityBricks.popups().length > 0,
                             start, { timeout: waitMs * 10, polling: 20 }).catch(() => {});
  await page.waitForTimeout(waitMs);
  for (let guard = 0; guard < 6; guard++) {
    const open = await page.evaluate(() => cityBricks.popups());
    if (!open.length) break;
    const name = open[open.length - 1];
    const at = await page.evaluate((name) => ['Confirm Button', 'No Button', 'Close Button']
      .map((b) => cityBricks.object(name + '/' + b)).find((p) => p) || null, name);
    if (!at) throw new Error(`popup ${name} shows no confirm, no or close button`);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction((n) => !cityBricks.popups().includes(n), name, { timeout: 3000 });
    answered.push(name);
  }
  return answered;
}

export async function playTests({ browser, url, check, newContext, waitForBoard }) {
  // --- the read model against the driver, on a resumed game
  {
    const { context, log } = await newContext(browser);
    const page = await context.newPage();
    await page.goto(url('seed=3&nosw=1'));
    await page.waitForFunction(() => window.cityBricks && cityBricks.started() && cityBricks.settled(),
                               null, { timeout: 20000, polling: 50 });
    // A new game opens its city's target notice; a touch on its button closes it.
    const answered = await answerPopups(page);
    check('a new game\'s notice opens and is answered by touch', answered.includes('City_Target') &&
          (await page.evaluate(() => cityBricks.popups().length)) === 0, `answered ${answered.join(', ') || 'nothing'}`);
    await lay(page, RESUMED);
    await page.reload();
    await waitForBoard(page);
    const shown = await read(page);
    let driver = null;
    try {
      driver = driverReads(RESUMED);
    } catch (err) {
      check('the driver reads the resumed game', false, String(err));
    }
    if (driver) {
      check('resumed: the page and the driver read the same queue',
            JSON.stringify(shown.queue) === JSON.stringify(driver.queue) &&
            JSON.stringify(shown.queue) === '[32,32,32,32]', `page ${shown.queue} driver ${driver.queue}`);
      check('resumed: the same brick in hand over the same column',
            shown.hand === driver.hand && shown.column === driver.column && shown.hand === 4,
            `page ${shown.hand} col ${shown.column}, driver ${driver.hand} col ${driver.column}`);
      check('resumed: the same board', JSON.stringify(shown.board) === JSON.stringify(driver.board),
            `page ${shown.board} driver ${driver.board}`);
    }

    // --- flicks to another pad that lift within one frame
    const flicks = [[0, 2], [4, 1], [2, 4], [3, 0]];
    let landed = 0, tried = 0;
    const misses = [];
    for (const [from, pref] of flicks) {
      const s = await read(page);
      const plain = plainColumns(s).filter((c) => c !== from);
      if (!plain.length) break;
      const to = plain.includes(pref) ? pref : plain[0];
      const cell = landingCell(s.board, to);
      tried++;
      await flick(page, from, to);
      try {
        await waitForChange(page, s);
        const after = await read(page);
        if (after.board[cell] === s.hand) landed++;
        else misses.push(`${from}->${to}: ${after.board}`);
      } catch (err) {
        misses.push(`${from}->${to}: nothing dropped`);
      }
    }
    check('a flick to another pad lifted within one frame drops in the pad lifted over',
          tried > 0 && landed === tried, `${landed} of ${tried}; ${misses.join(' | ')}`);

    // --- the keyboard: Left and Right move from where the brick is, Space, Enter and Down drop
    const keyDrops = [['ArrowLeft', 'Space'], ['ArrowRight', 'Enter'], ['ArrowLeft', 'ArrowDown']];
    let keyed = 0;
    const keyMisses = [];
    for (const [move, dropKey] of keyDrops) {
      const s = await read(page);
      const want = Math.max(0, Math.min(4, s.column + (move === 'ArrowLeft' ? -1 : 1)));
      await page.keyboard.press(move);
      await page.waitForFunction((w) => cityBricks.handColumn() === w, want, { timeout: 3000 }).catch(() => {});
      const moved = await read(page);
      if (moved.column !== want) {
        keyMisses.push(`${move} from ${s.column}: at ${moved.column}`);
        continue;
      }
      const cell = landingCell(moved.board, want);
      await page.keyboard.press(dropKey);
      try {
        await waitForChange(page, moved);
        const after = await read(page);
        // The brick landed in its column: that cell filled, or it merged away from it.
        const filled = after.board.filter((v) => v).length >= moved.board.filter((v) => v).length;
        if (cell >= 0 && (after.board[cell] !== 0 || !filled)) keyed++;
        else keyMisses.push(`${dropKey} in ${want}: ${after.board}`);
      } catch (err) {
        keyMisses.push(`${dropKey} in ${want}: nothing dropped`);
      }
    }
    check('the keyboard moves the brick from its column and drops it there', keyed === keyDrops.length,
          keyMisses.join(' | '));
    check('no console error while playing by touch and keys', log.errors.length === 0, log.errors.join(' | '));
    await context.close();
  }
}

export const simAvailable = () => fs.existsSync(simPath);
