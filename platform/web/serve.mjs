// A small static server for the page: loopback only, gzip for clients that
// take it, the right type for .wasm. Node's own modules only.
//
//   node serve.mjs [DIR] [--port N] [--host 127.0.0.1]
//
// Port 0 (the default) picks a free one; the address is printed. The browser
// test imports startServer and reads the byte counts of what it sent.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.wav': 'audio/wav',
  '.csv': 'text/csv; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};
// Already compressed: gzip would only cost time.
const NO_GZIP = new Set(['.png', '.jpg', '.jpeg', '.webp', '.woff2']);

export function startServer({ root, port = 0, host = '127.0.0.1', log = false } = {}) {
  const base = path.resolve(root);
  const gzipCache = new Map();  // path -> {mtimeMs, data}
  const stats = { requests: [], reset() { this.requests = []; } };

  const server = http.createServer((req, res) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const file = path.join(base, urlPath);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        stats.requests.push({ path: urlPath, status: 404, bytes: 9, encoding: null });
        if (log) console.log(`404 ${urlPath}`);
        return;
      }
      const ext = path.extname(file).toLowerCase();
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Last-Modified': st.mtime.toUTCString(),
      };
      if (req.headers['if-modified-since'] && new Date(req.headers['if-modified-since']) >= new Date(st.mtime.toUTCString())) {
        res.writeHead(304, headers).end();
        stats.requests.push({ path: urlPath, status: 304, bytes: 0, encoding: null });
        return;
      }
      let data = fs.readFileSync(file);
      let encoding = null;
      if (!NO_GZIP.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let hit = gzipCache.get(file);
        if (!hit || hit.mtimeMs !== st.mtimeMs) {
          hit = { mtimeMs: st.mtimeMs, data: zlib.gzipSync(data, { level: 9 }) };
          gzipCache.set(file, hit);
        }
        data = hit.data;
        encoding = 'gzip';
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = data.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : data);
      stats.requests.push({ path: urlPath, status: 200, bytes: data.length, encoding });
      if (log) console.log(`200 ${urlPath} ${data.length}${encoding ? ' gzip' : ''}`);
    });
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const addr = server.address();
      resolve({ server, port: addr.port, url: `http://${host}:${addr.port}/`, stats, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let root = null, port = 0, host = '127.0.0.1', log = false;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--log') log = true;
    else root = args[i];
  }
  if (!root) root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build-web', 'dist');
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`no page in ${root}: run platform/web/build.sh first`);
    process.exit(1);
  }
  const s = await startServer({ root, port, host, log });
  console.log(`City Bricks: ${s.url}  (serving ${path.resolve(root)}; Ctrl-C stops)`);
}
