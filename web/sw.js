// The service worker: keeps the game's files so that it starts and plays with no network.
// The site packer writes this build's name and its files into BUILD and FILES. Installing
// fetches them all into this build's cache; the entry page is asked of the network first
// (a new build shows as soon as there is one) and comes from the cache when there is none.
const BUILD = /*BUILD*/'dev';
// In the order they are kept: the page's code, then scene by scene from the first along the
// scenes that may follow, then the rest; BYTES the size of each.
const FILES = /*FILES*/[];
const BYTES = /*BYTES*/[];
const CACHE = 'roomescape-' + BUILD;

// How far the keeping is, to every page of the game (also one the worker does not control
// yet): {offline: {done, total}} in bytes, at most every quarter second, and done === total
// once the game would start and play with no network.
let told = 0;
async function tell(done, total, now) {
  const time = Date.now();
  if (!now && time - told < 250) return;
  told = time;
  for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    client.postMessage({ offline: { done, total } });
  }
}
const totalBytes = () => BYTES.reduce((a, b) => a + b, 0);

// Files fetched at once while installing: each goes into the cache as it arrives, so that the
// worker never holds more than these few (all of them at once would sit in the page's
// renderer until the last one came, beside the game it is keeping).
const LANES = 3;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const base = self.registration.scope;
    const urls = ['./', ...FILES].map((f) => new URL(f, base).href);
    let next = 0;
    let done = 0;
    const total = totalBytes();
    // A failed file fails the install, and the next start tries again.
    const lane = async () => {
      while (next < urls.length) {
        const i = next++;
        const response = await fetch(urls[i], { credentials: 'same-origin' });
        if (!response.ok) throw new Error(urls[i] + ': HTTP ' + response.status);
        await cache.put(urls[i], response);
        // The entry page (first) is not among FILES' sizes.
        done += i > 0 ? BYTES[i - 1] || 0 : 0;
        tell(Math.min(done, total - 1), total, false);
      }
    };
    await Promise.all(Array.from({ length: LANES }, lane));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('roomescape-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
    await tell(totalBytes(), totalBytes(), true);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const entry = request.mode === 'navigate' || url.pathname.endsWith('/') || url.pathname.endsWith('/index.html');
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (entry) {
      try {
        const fresh = await fetch(request);
        if (fresh.ok) await cache.put('./', fresh.clone());
        return fresh;
      } catch {
        const kept = await cache.match('./');
        if (kept) return kept;
        throw new Error('offline and the game was never kept');
      }
    }
    // Content-hashed names never change: the kept copy is the file.
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    return fetch(request);
  })());
});
