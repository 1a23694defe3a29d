// Fetching the game's files: paths checked against the assets folder, and every arriving
// byte counted for the loading bar.

export const ASSETS = 'assets/';

// Every address the page asked for, in order (the browser test reads it).
export const requested = [];

export class HttpError extends Error {
  constructor(url, status) {
    super(url + ': HTTP ' + status);
    this.status = status;
  }
}

// A path below the assets folder as the game's data names it; anything that could leave
// that folder is refused (null).
export function assetUrl(path) {
  if (typeof path !== 'string' || path === '' || path.startsWith('/') || path.includes('\\') ||
      path.includes(':') || path.split('/').some((s) => s === '..' || s === '.' || s === '')) {
    return null;
  }
  return ASSETS + path.split('/').map(encodeURIComponent).join('/');
}

// Bytes expected and arrived over the fetches now running; onChange redraws the bar.
export const progress = { total: 0, done: 0, active: 0, onChange: () => {} };

function begin(bytes) {
  progress.active += 1;
  progress.total += bytes;
  progress.onChange();
}
function end() {
  progress.active -= 1;
  if (progress.active === 0) {
    progress.total = 0;
    progress.done = 0;
  }
  progress.onChange();
}

// The body of a URL. `expected` is the size the manifest gives (0: learnt from the answer).
export async function fetchBytes(url, expected = 0) {
  requested.push(url);
  begin(expected);
  let counted = 0;
  try {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new HttpError(url, response.status);
    const length = Number(response.headers.get('content-length')) || 0;
    if (!expected && length) {
      expected = length;
      progress.total += length;
    }
    if (!response.body || !response.body.getReader) {
      const buffer = new Uint8Array(await response.arrayBuffer());
      counted = buffer.length;
      progress.done += counted;
      return buffer;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      counted += value.length;
      progress.done += value.length;
      progress.onChange();
    }
    const out = new Uint8Array(counted);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  } finally {
    // What was promised but did not arrive still counts as done for the bar.
    if (expected > counted) progress.done += expected - counted;
    end();
  }
}
