// Puts the page together: the module, the sound maker, the shell files and
// the host-built sprites, into one static folder any web server can serve.
// Sprites go as WebP where cwebp is at hand (kept in a cache by content),
// else as PNG: lossless (the same pixels in about half the bytes), but the
// city backgrounds (opaque skies and skylines, a quarter of a megabyte
// each as PNG) at a quality where no one can tell them apart. Sounds
// are not shipped as files: the page makes them with the synthesiser
// (soundgen.wasm in a worker); the host's sound folder only names them.
//
//   node assemble.mjs --module DIR --shell DIR --out DIR
//                     [--assets DIR | --sprites DIR --sounds DIR] [--fonts DIR]
//
// --fonts names the folder of the page's text font (text-LANGUAGE-WEIGHT.woff2,
// made by tools/webfont); the page loads its language's two before it draws
// its first frame.
// --assets names a folder holding sprites/ and sounds/; --sprites and
// --sounds name the two folders one by one (and win over --assets).
// The list of sprites and sounds is written into index.html, so the page
// never asks for a file that is not there; the offline worker gets a cache
// name that changes with the contents.
import { spawnSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

// The page's own words before the game runs, from the game's language table.
const PAGE_TEXTS = { loading: '10001900', failed: '10001901', retry: '10001902', label: '10001903' };
function pageTexts() {
  const table = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'assets', 'tables',
                          'language_table.csv');
  const lines = fs.readFileSync(table, 'utf8').split(/\r?\n/);
  const head = lines[0].split(',');
  const byCode = {};
  for (const line of lines.slice(1)) {
    if (!line || line.startsWith('//')) continue;
    const cells = line.split(',').map((c) => c.replace(/<\/ comma>/g, ',').replace(/<\/ br>/g, '\n'));
    byCode[cells[0]] = cells;
  }
  const out = {};
  head.slice(1).forEach((language, i) => {
    out[language] = {};
    for (const [name, code] of Object.entries(PAGE_TEXTS)) {
      if (!byCode[code]) throw new Error(`language_table.csv has no row ${code} for the page`);
      out[language][name] = byCode[code][i + 1];
    }
  });
  return out;
}

function args() {
  const out = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) {
    if (!a[i].startsWith('--') || a[i + 1] === undefined) throw new Error(`bad argument ${a[i]}`);
    out[a[i].slice(2)] = a[i + 1];
  }
  for (const need of ['module', 'shell', 'out']) if (!out[need]) throw new Error(`--${need} is required`);
  return out;
}

function listFiles(dir, ext) {
  if (!dir || !fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((f) => f.endsWith(ext) && fs.statSync(path.join(dir, f)).isFile()).sort();
}

function replaceBetween(text, start, end, value, file) {
  const i = text.indexOf(start), j = text.indexOf(end);
  if (i < 0 || j < i) throw new Error(`${file}: markers ${start} ... ${end} not found`);
  return text.slice(0, i + start.length) + value + text.slice(j);
}

const opt = args();
const out = path.resolve(opt.out);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'assets', 'sprites'), { recursive: true });
fs.mkdirSync(path.join(out, 'assets', 'fonts'), { recursive: true });

for (const f of ['citybricks.js', 'citybricks.wasm']) {
  const src = path.join(opt.module, f);
  if (!fs.existsSync(src)) throw new Error(`${src} is missing: build citybricks_web first`);
  fs.copyFileSync(src, path.join(out, f));
}
// The sound maker: the synthesiser's module and the worker that runs it.
const worker = fileURLToPath(new URL('../js/sound_worker.js', import.meta.url));
const synthFiles = ['soundgen.js', 'soundgen.wasm'].map((f) => path.join(opt.module, f));
const haveSynth = synthFiles.every((f) => fs.existsSync(f));
if (haveSynth) {
  for (const f of synthFiles) fs.copyFileSync(f, path.join(out, path.basename(f)));
  fs.copyFileSync(worker, path.join(out, 'sound_worker.js'));
}

const assetsDir = opt.assets ? path.resolve(opt.assets) : null;
const spriteDir = opt.sprites ? path.resolve(opt.sprites) : assetsDir && path.join(assetsDir, 'sprites');
const soundDir = opt.sounds ? path.resolve(opt.sounds) : assetsDir && path.join(assetsDir, 'sounds');
// The app's icons are painted with the sprites but are no sprite of the game.
const APP_ICONS = [['app_icon.svg', 'any', 'image/svg+xml'], ['app_icon_192.png', '192x192', 'image/png']];
const spriteFiles = listFiles(spriteDir, '.png').filter((f) => !f.startsWith('app_icon'));
const soundFiles = haveSynth ? listFiles(soundDir, '.wav') : [];

// WebP of every sprite, made once per picture.
const LOSSLESS = ['-lossless', '-z', '9'];  // see-through pixels may change colour: they show nothing
const BACKGROUND = ['-q', '75', '-m', '6', '-sharp_yuv'];
// The streets beside the game show only on wide windows, past the game's
// edges, and soft: half their size is enough.
const SIDE = ['-q', '75', '-m', '6', '-sharp_yuv', '-resize', '540', '960'];
const cwebp = spawnSync('cwebp', ['-version']).status === 0;
const cache = path.join(path.dirname(out), 'webp-cache');
fs.mkdirSync(cache, { recursive: true });
async function toWebp(files) {
  const jobs = files.map((f) => {
    const src = path.join(spriteDir, f);
    const how = /_bg_side\.png$/.test(f) ? SIDE : /_bg\.png$/.test(f) ? BACKGROUND : LOSSLESS;
    const key = createHash('sha256').update(how.join(' ')).update(fs.readFileSync(src)).digest('hex').slice(0, 24);
    return { src, how, cached: path.join(cache, key + '.webp'), dst: path.join(out, 'assets', 'sprites', f.slice(0, -4) + '.webp') };
  });
  // Each picture not cached yet, once (two sprites may be the same picture),
  // the largest first, so no long one is left to run alone at the end.
  const todo = [...new Map(jobs.filter((j) => !fs.existsSync(j.cached)).map((j) => [j.cached, j])).values()]
    .sort((a, b) => fs.statSync(b.src).size - fs.statSync(a.src).size);
  const width = Math.max(1, Number(process.env.CB_JOBS) || 4);
  let failed = false;
  async function run(job) {
    const tmp = job.cached + '.part';
    const code = await new Promise((done) => {
      const p = spawn('cwebp', ['-quiet', ...job.how, job.src, '-o', tmp], { stdio: 'inherit' });
      p.on('close', done);
      p.on('error', () => done(1));
    });
    if (code === 0) fs.renameSync(tmp, job.cached);
    else failed = true;
  }
  // `width` encoders at once, each taking the next picture as soon as it is done.
  let next = 0;
  async function worker() {
    while (next < todo.length) await run(todo[next++]);
  }
  await Promise.all(Array.from({ length: Math.min(width, todo.length) }, worker));
  if (failed) return false;
  for (const j of jobs) fs.copyFileSync(j.cached, j.dst);
  return true;
}
let spriteExt = 'png';
if (cwebp && spriteFiles.length && await toWebp(spriteFiles)) {
  spriteExt = 'webp';
} else {
  if (!cwebp) console.log('note: no cwebp (apt-get install webp): sprites go as PNG');
  for (const f of spriteFiles) fs.copyFileSync(path.join(spriteDir, f), path.join(out, 'assets', 'sprites', f));
}
const fontDir = opt.fonts ? path.resolve(opt.fonts) : null;
const fontFiles = listFiles(fontDir, '.woff2');
for (const f of fontFiles) fs.copyFileSync(path.join(fontDir, f), path.join(out, 'assets', 'fonts', f));
const manifest = {
  sprites: spriteFiles.map((f) => f.slice(0, -4)),
  spriteExt,
  sounds: soundFiles.map((f) => f.slice(0, -4)),
  fonts: fontFiles.map((f) => f.slice(0, -6)),
};

const shell = path.resolve(opt.shell);
let html = fs.readFileSync(path.join(shell, 'index.html'), 'utf8');
html = replaceBetween(html, '/*CB_ASSETS*/', '/*CB_ASSETS_END*/', JSON.stringify(manifest), 'index.html');
html = replaceBetween(html, '/*CB_PAGE_TEXT*/', '/*CB_PAGE_TEXT_END*/', JSON.stringify(pageTexts()), 'index.html');
// The installable app: its name, how it opens, and its icons (painted by the
// host build): one drawing for every size, and a small PNG where a browser
// wants a picture (the home screen of some phones, older page icons).
fs.mkdirSync(path.join(out, 'assets', 'icons'), { recursive: true });
const appIcons = [];
for (const [file, sizes, type] of APP_ICONS) {
  if (!spriteDir || !fs.existsSync(path.join(spriteDir, file))) continue;
  fs.copyFileSync(path.join(spriteDir, file), path.join(out, 'assets', 'icons', file));
  appIcons.push({ src: `assets/icons/${file}`, sizes, type, purpose: 'any' });
}
fs.writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify({
  name: 'City Bricks', short_name: 'City Bricks', start_url: './', scope: './', display: 'standalone',
  orientation: 'portrait', background_color: '#000000', theme_color: '#000000', icons: appIcons,
}, null, 2) + '\n');
fs.writeFileSync(path.join(out, 'index.html'), html);
fs.copyFileSync(path.join(shell, 'style.css'), path.join(out, 'style.css'));

// The build's name: a digest of everything the page serves.
const digest = createHash('sha256');
const all = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else all.push(p);
  }
})(out);
for (const p of all) digest.update(path.relative(out, p)).update(fs.readFileSync(p));
const build = digest.digest('hex').slice(0, 12);

const core = ['./', 'index.html', 'style.css', 'citybricks.js', 'citybricks.wasm', 'manifest.webmanifest'];
if (haveSynth) core.push('sound_worker.js', 'soundgen.js', 'soundgen.wasm');
let sw = fs.readFileSync(path.join(shell, 'sw.js'), 'utf8');
sw = sw.replace('/*CB_BUILD*/dev', build);
sw = replaceBetween(sw, '/*CB_CORE*/', '/*CB_CORE_END*/', JSON.stringify(core), 'sw.js');
fs.writeFileSync(path.join(out, 'sw.js'), sw);

let raw = 0, gz = 0, total = 0;
for (const f of ['index.html', 'style.css', 'citybricks.js', 'citybricks.wasm']) {
  const data = fs.readFileSync(path.join(out, f));
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
}
// A first visit loads the font of one language: count the largest.
const fontBytes = {};
for (const f of fontFiles) {
  const lang = f.split('-')[1] || f;
  fontBytes[lang] = (fontBytes[lang] || 0) + fs.statSync(path.join(out, 'assets', 'fonts', f)).size;
}
const fontText = Object.keys(fontBytes).sort().map((l) => `${l} ${(fontBytes[l] / 1024).toFixed(0)}`).join(', ');
const maxFont = Math.max(0, ...Object.values(fontBytes));
raw += maxFont;
gz += maxFont;  // woff2 is compressed already
for (const p of all) {
  const data = fs.readFileSync(p);
  total += Math.min(data.length, zlib.gzipSync(data, { level: 9 }).length);
}
console.log(`dist ${out}: build ${build}, ${manifest.sprites.length} sprites (${spriteExt}), ` +
            `${manifest.sounds.length} sounds (made in the page), text font KiB: ${fontText || 'none'}; page, module ` +
            `and largest font ${(raw / 1024).toFixed(0)} KiB (${(gz / 1024).toFixed(0)} KiB gzipped); everything ` +
            `${(total / 1024).toFixed(0)} KiB gzipped`);
if (!manifest.sprites.length) console.log('note: no sprites in the page (the host build made none yet)');
if (!manifest.fonts.length) console.log('note: no text font in the page (tools/webfont made none)');
if (!manifest.sounds.length) console.log('note: no sounds in the page (no sound maker, or the host build named none)');
