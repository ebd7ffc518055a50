// Keeps the game playable offline: the page's own files are cached when the
// worker installs, pictures and sounds as they are first fetched. A new
// build has a new cache name and drops the old one.
const CACHE = 'citybricks-/*CB_BUILD*/dev';
const CORE = /*CB_CORE*/['./', 'index.html', 'style.css', 'citybricks.js', 'citybricks.wasm']/*CB_CORE_END*/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('citybricks-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page sends what it loaded before this worker took over.
self.addEventListener('message', (event) => {
  const urls = (event.data && event.data.keep) || [];
  const reply = event.ports && event.ports[0];
  event.waitUntil(
    caches.open(CACHE)
      .then((c) => Promise.all(urls.map((u) => c.match(u).then((hit) => hit || c.add(u)))))
      .then(() => reply && reply.postMessage({ ok: true }),
            (err) => reply && reply.postMessage({ ok: false, error: String(err) })));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((c) =>
      c.match(req, { ignoreSearch: true }).then((hit) => {
        if (hit) return hit;
        return fetch(req).then((res) => {
          if (res.ok && res.type === 'basic') c.put(req, res.clone());
          return res;
        });
      })));
});
