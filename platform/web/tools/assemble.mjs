// Puts the page together: the module, the shell files and the host-built
// sprites and sounds, into one static folder any web server can serve.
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
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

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
fs.mkdirSync(path.join(out, 'assets', 'sounds'), { recursive: true });
fs.mkdirSync(path.join(out, 'assets', 'fonts'), { recursive: true });

for (const f of ['citybricks.js', 'citybricks.wasm']) {
  const src = path.join(opt.module, f);
  if (!fs.existsSync(src)) throw new Error(`${src} is missing: build citybricks_web first`);
  fs.copyFileSync(src, path.join(out, f));
}

const assetsDir = opt.assets ? path.resolve(opt.assets) : null;
const spriteDir = opt.sprites ? path.resolve(opt.sprites) : assetsDir && path.join(assetsDir, 'sprites');
const soundDir = opt.sounds ? path.resolve(opt.sounds) : assetsDir && path.join(assetsDir, 'sounds');
const spriteFiles = listFiles(spriteDir, '.png');
const soundFiles = listFiles(soundDir, '.wav');
for (const f of spriteFiles) fs.copyFileSync(path.join(spriteDir, f), path.join(out, 'assets', 'sprites', f));
for (const f of soundFiles) fs.copyFileSync(path.join(soundDir, f), path.join(out, 'assets', 'sounds', f));
const fontDir = opt.fonts ? path.resolve(opt.fonts) : null;
const fontFiles = listFiles(fontDir, '.woff2');
for (const f of fontFiles) fs.copyFileSync(path.join(fontDir, f), path.join(out, 'assets', 'fonts', f));
const manifest = {
  sprites: spriteFiles.map((f) => f.slice(0, -4)),
  sounds: soundFiles.map((f) => f.slice(0, -4)),
  fonts: fontFiles.map((f) => f.slice(0, -6)),
};

const shell = path.resolve(opt.shell);
let html = fs.readFileSync(path.join(shell, 'index.html'), 'utf8');
html = replaceBetween(html, '/*CB_ASSETS*/', '/*CB_ASSETS_END*/', JSON.stringify(manifest), 'index.html');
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

const core = ['./', 'index.html', 'style.css', 'citybricks.js', 'citybricks.wasm'];
let sw = fs.readFileSync(path.join(shell, 'sw.js'), 'utf8');
sw = sw.replace('/*CB_BUILD*/dev', build);
sw = replaceBetween(sw, '/*CB_CORE*/', '/*CB_CORE_END*/', JSON.stringify(core), 'sw.js');
fs.writeFileSync(path.join(out, 'sw.js'), sw);

let raw = 0, gz = 0;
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
console.log(`dist ${out}: build ${build}, ${manifest.sprites.length} sprites, ${manifest.sounds.length} sounds, ` +
            `text font KiB: ${fontText || 'none'}; page, module and largest font ${(raw / 1024).toFixed(0)} KiB (${(gz / 1024).toFixed(0)} KiB gzipped)`);
if (!manifest.sprites.length) console.log('note: no sprites in the page (the host build made none yet)');
if (!manifest.fonts.length) console.log('note: no text font in the page (tools/webfont made none)');
if (!manifest.sounds.length) console.log('note: no sounds in the page (the host build made none yet)');
