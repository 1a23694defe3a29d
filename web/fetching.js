// Fetching the game's files: paths checked against the site's list of files (each served under
// a name that carries its content's hash), a queue that lets what the player waits for go
// first, and the bytes of what the player waits for counted for the loading bar.

// Every address the page asked for, in order (the browser test reads it).
export const requested = [];

export class HttpError extends Error {
  constructor(url, status) {
    super(url + ': HTTP ' + status);
    this.status = status;
  }
}

// The site's files by the paths the game's data names them: {url, bytes}.
let files = {};
export function setFiles(list) {
  files = list && typeof list === 'object' ? list : {};
}

// A path below the assets folder as the game's data names it, to the address it is served
// at; anything that could leave that folder, or that the site does not have, is null.
export function assetUrl(path) {
  if (typeof path !== 'string' || path === '' || path.startsWith('/') || path.includes('\\') ||
      path.includes(':') || path.split('/').some((s) => s === '..' || s === '.' || s === '')) {
    return null;
  }
  const f = Object.prototype.hasOwnProperty.call(files, path) ? files[path] : null;
  return f && typeof f.url === 'string' ? f.url : null;
}
// Whether the list's other form of a file (a picture's lighter copy, a scene's form for one
// language) names an address below the site's assets folder.
export function servedBelowAssets(url) {
  return typeof url === 'string' && /^assets\/[^:\\]+$/.test(url) && !url.split('/').includes('..');
}
// A lighter copy of a picture, made at `scale` of its size for a phone's first view, or null.
export function smallerAsset(path) {
  const f = assetUrl(path) ? files[path] : null;
  const s = f && f.small && typeof f.small === 'object' ? f.small : null;
  if (!s || !servedBelowAssets(s.url)) return null;
  if (!(s.scale > 0 && s.scale < 1)) return null;
  return { url: s.url, bytes: typeof s.bytes === 'number' ? s.bytes : 0, scale: s.scale };
}
export function assetBytes(path) {
  const f = Object.prototype.hasOwnProperty.call(files, path) ? files[path] : null;
  return f && typeof f.bytes === 'number' ? f.bytes : 0;
}

// What the player waits for now (a scene's file, the pictures of the view they are about to
// see): bytes expected and arrived. onChange redraws the bar.
export const progress = { total: 0, done: 0, active: 0, onChange: () => {} };
const waited = new Map(); // url -> {expected, arrived}
export function waitFor(url, expected) {
  if (waited.has(url)) return;
  const w = { expected: Math.max(1, expected || 0), arrived: 0 };
  const job = jobs.get(url);
  if (job) w.arrived = job.arrived;
  waited.set(url, w);
  recount();
}
export function stopWaiting() {
  waited.clear();
  recount();
}
function recount() {
  let total = 0;
  let done = 0;
  let active = 0;
  for (const [url, w] of waited) {
    total += w.expected;
    const finished = !jobs.has(url) || jobs.get(url).finished;
    done += finished ? w.expected : Math.min(w.expected, w.arrived);
    if (!finished) active += 1;
  }
  progress.total = total;
  progress.done = done;
  progress.active = active;
  progress.onChange();
}

// The queue: at most LANES fetches at once (a phone's connection is shared best by few), the
// urgent ones first, the others in the order they were asked for.
const LANES = 4;
const jobs = new Map(); // url -> job
const queue = [];
let running = 0;

// No network and no service worker to answer from its cache: nothing is asked for (every
// refused request would be an error in the console), until the network is back.
export function unreachable() {
  return navigator.onLine === false && !(navigator.serviceWorker && navigator.serviceWorker.controller);
}
window.addEventListener('online', () => pump());

function pump() {
  while (running < LANES && queue.length > 0 && !unreachable()) {
    const job = queue.shift();
    running += 1;
    job.started = true;
    run(job).finally(() => {
      running -= 1;
      pump();
    });
  }
}

async function run(job) {
  try {
    const response = await fetch(job.url, { credentials: 'same-origin' });
    if (!response.ok) throw new HttpError(job.url, response.status);
    let out;
    if (job.blob && !waited.has(job.url)) {
      // Nobody watches it come: the browser keeps the body, the page holds no copy of it.
      out = await response.blob();
    } else if (!response.body || !response.body.getReader) {
      out = new Uint8Array(await response.arrayBuffer());
    } else {
      const reader = response.body.getReader();
      const parts = [];
      let counted = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        counted += value.length;
        job.arrived = counted;
        const w = waited.get(job.url);
        if (w) {
          w.arrived = counted;
          recount();
        }
      }
      if (job.blob) {
        out = new Blob(parts, { type: response.headers.get('content-type') || '' });
      } else {
        out = new Uint8Array(counted);
        let at = 0;
        for (const part of parts) {
          out.set(part, at);
          at += part.length;
        }
      }
    }
    job.finished = true;
    job.resolve(out);
  } catch (e) {
    job.reject(e);
  } finally {
    jobs.delete(job.url);
    if (waited.has(job.url)) recount();
  }
}

// Nothing fetched or waiting to be.
export const idle = () => jobs.size === 0;

// The files the entry page carries for the first frame (address -> base64), each handed out
// once (then let go; asked for again, it comes from the network).
const carried = (() => {
  const block = document.getElementById('first-files');
  try {
    const files = block ? JSON.parse(block.textContent) : {};
    return files && typeof files === 'object' ? files : {};
  } catch (e) {
    return {};
  }
})();
function takeCarried(url) {
  const text = atob(carried[url]);
  delete carried[url];
  const out = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
  return out;
}

// The body of a URL, fetched once at a time however often it is asked for. `urgent` puts it
// before everything not yet started (and moves it there if it already waits in the queue).
// `blob`: the body as a Blob (kept by the browser outside the page's memory) instead of bytes;
// a URL is fetched as the first caller asked.
export function fetchBytes(url, { urgent = false, blob = false } = {}) {
  if (typeof carried[url] === 'string') {
    requested.push(url);
    const bytes = takeCarried(url);
    return Promise.resolve(blob ? new Blob([bytes]) : bytes);
  }
  let job = jobs.get(url);
  if (job) {
    if (urgent && !job.started) {
      const at = queue.indexOf(job);
      if (at > 0) {
        queue.splice(at, 1);
        queue.unshift(job);
      }
    }
    return job.promise;
  }
  requested.push(url);
  job = { url, blob, started: false, finished: false, arrived: 0 };
  job.promise = new Promise((resolve, reject) => {
    job.resolve = resolve;
    job.reject = reject;
  });
  jobs.set(url, job);
  if (urgent) queue.unshift(job);
  else queue.push(job);
  pump();
  return job.promise;
}
