// The service worker: keeps the game's files so that it starts and plays with no network.
// The site packer writes this build's name and its files into BUILD and FILES. Installing
// fetches them all into this build's cache; the entry page is asked of the network first
// (a new build shows as soon as there is one) and comes from the cache when there is none.
const BUILD = /*BUILD*/'dev';
const FILES = /*FILES*/[];
const CACHE = 'roomescape-' + BUILD;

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
    // A failed file fails the install, and the next start tries again.
    const lane = async () => {
      while (next < urls.length) {
        const url = urls[next++];
        const response = await fetch(url, { credentials: 'same-origin' });
        if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
        await cache.put(url, response);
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
