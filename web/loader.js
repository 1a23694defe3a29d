// The page's half of the game: fetches what a scene needs (and nothing more), shows the
// loading bar meanwhile, and serves the browser backend its canvas, storage, sound and input
// (Module.web, called from engine/backends/web/web_library.js).
import { HttpError, assetUrl, fetchBytes, idle, progress, requested, servedBelowAssets, setFiles, stopWaiting, unreachable, waitFor } from './fetching.js';
import { createPainter } from './drawing.js';
import { createSound } from './sound.js';

const canvas = document.getElementById('game');
const loading = document.getElementById('loading');
const loadingBar = document.getElementById('loading-bar');
const loadingText = document.getElementById('loading-text');
const choices = document.getElementById('choices');
const choicesList = document.getElementById('choices-list');

// --- the page's own words ---------------------------------------------------------------

// Every word the page shows, its title, description and the canvas's name, in the player's
// language, from the game's text table (the entry page carries them as a data block). Until
// the game has said which language it speaks, the browser's own is read as the game reads it.
const pageWords = (() => {
  try {
    return JSON.parse(document.getElementById('page-words').textContent);
  } catch (e) {
    return {};
  }
})();
let wordsIn = 'en';
function languageCodeOfTag(tag) {
  const parts = String(tag || '').toLowerCase().split(/[-_]/);
  if (parts[0] === 'ja' || parts[0] === 'ko') return parts[0];
  if (parts[0] === 'zh') {
    for (const p of parts.slice(1)) {
      if (p === 'hans') break;
      if (p === 'hant' || p === 'tw' || p === 'hk' || p === 'mo') return 'zh';
    }
  }
  return 'en';
}
// The page's words shown now; a word the table lacks keeps what the page says.
function word(key, otherwise) {
  return (pageWords[wordsIn] && pageWords[wordsIn][key]) || (pageWords.en && pageWords.en[key]) || otherwise;
}
function showPageWords(code) {
  wordsIn = pageWords[code] ? code : 'en';
  const set = (el, text) => { if (el && text && el.textContent !== text) el.textContent = text; };
  // Read aloud in its own language's voice (the game's drawing sets the same once it starts).
  document.documentElement.lang = { ja: 'ja', ko: 'ko', zh: 'zh-Hant' }[wordsIn] || 'en';
  document.title = word('title', document.title);
  const description = document.querySelector('meta[name="description"]');
  if (description) description.content = word('description', description.content);
  const game = document.getElementById('game');
  game.setAttribute('aria-label', word('canvas', game.getAttribute('aria-label')));
  set(document.querySelector('#turn p'), word('turn'));
  set(document.querySelector('#ended p'), word('thanks'));
  const bar = document.querySelector('#loading .bar');
  if (bar) bar.setAttribute('aria-label', word('loading', 'Loading').replace(/[…. ]+$/, ''));
}
showPageWords(languageCodeOfTag(navigator.language || (navigator.languages && navigator.languages[0])));

const api = {
  firstFrameMs: null,
  started: false,
  logs: [],
  // What the game knows now: scene, platform, flags, the stored keys.
  dump() {
    if (!api.started) return null;
    return JSON.parse(Module.UTF8ToString(Module._re_web_dump()));
  },
  // A test hook: {"do": "object", "name": ...}, {"do": "setFlag", ...}, {"do": "loadScene", ...}.
  command(line) {
    if (!api.started) return { error: 'not running' };
    return JSON.parse(Module.UTF8ToString(withString(JSON.stringify(line), (p) => Module._re_web_command(p))));
  },
  requested,
  // The sound side: whether the browser lets it play, and the voices now playing.
  audio: () => sound.state(),
  pictures: () => painter.pictureStats(),
  // Frames drawn on the canvas so far (a still screen draws none).
  get framesDrawn() { return painter.framesDrawn(); },
  // The last answer of the browser's store: a refused write is never taken for a save.
  storage: { persisted: null, lastError: null },
  // What the game waited for: the frames each scene change was held for its files, and the
  // frames held for pictures of a view not yet drawable.
  waited: { scenes: {}, viewFrames: 0 },
};
window.roomescape = api;

const sound = createSound(log);
const painter = createPainter(canvas, log, (ms) => {
  api.firstFrameMs = ms;
  showProgress();
  loadWholeList().catch(() => {});
}, () => { if (api.started) Module._re_web_redraw(); });
// A first visit (no worker keeps the game yet): until the first room is playable
// (`offlineFrom`, as for the worker) no sound is fetched ahead, no music at all and no advert
// banner's picture, and the first views come as lighter copies where the site has them, so the
// connection brings what the player waits for first.
if (!(navigator.serviceWorker && navigator.serviceWorker.controller)) {
  sound.hold(true);
  painter.holdForRoom(true);
}
function roomPlays(name) {
  const from = Array.isArray(manifest.offlineFrom) ? manifest.offlineFrom : [];
  if (from.length ? from.includes(name) : name !== (manifest.firstScene || 'splash')) {
    sound.hold(false);
    painter.holdForRoom(false);
  }
}

// The overlay shows while the game waits for files (never for what streams in behind), after
// a short grace so that a wait the player would not notice does not flash it.
let waitingSince = null;
let overlayTimer = null;
let offlineWait = false;
function setWaiting(on) {
  if (on && waitingSince === null) {
    waitingSince = performance.now();
    clearTimeout(overlayTimer);
    overlayTimer = setTimeout(showProgress, 150);
  } else if (!on && waitingSince !== null) {
    waitingSince = null;
    offlineWait = false;
    stopWaiting();
  }
  showProgress();
}
function showProgress() {
  const waiting = waitingSince !== null && performance.now() - waitingSince >= 140;
  const busy = !api.started || waiting;
  loading.hidden = !busy;
  const text = offlineWait ? word('waiting', 'Waiting for the network…') : word('loading', 'Loading…');
  // Unchanged text is left alone (a new text would be painted again).
  if (!loading.classList.contains('failed') && loadingText.textContent !== text) loadingText.textContent = text;
  const fraction = progress.total > 0 ? Math.min(1, progress.done / progress.total) : 0;
  // Drawn by the compositor: the page is not laid out again as the bar grows.
  const scale = 'scaleX(' + fraction.toFixed(3) + ')';
  if (loadingBar.style.transform !== scale) loadingBar.style.transform = scale;
  const now = String(Math.round(fraction * 100));
  if (loadingBar.parentElement.getAttribute('aria-valuenow') !== now) loadingBar.parentElement.setAttribute('aria-valuenow', now);
}
progress.onChange = showProgress;

function log(error, text) {
  api.logs.push((error ? 'error: ' : '') + text);
  if (api.logs.length > 200) api.logs.shift();
  (error ? console.error : console.log)('roomescape: ' + text);
}

function withString(text, fn) {
  const size = Module.lengthBytesUTF8(text) + 1;
  const ptr = Module._malloc(size);
  Module.stringToUTF8(text, ptr, size);
  try {
    return fn(ptr);
  } finally {
    Module._free(ptr);
  }
}

// --- scenes -----------------------------------------------------------------------------

let manifest = { scenes: {} };
const scenes = new Map(); // name -> 'loading' | 'ready' | 'missing'

function putFile(path, bytes) {
  const ptr = Module._malloc(Math.max(1, bytes.length));
  Module.HEAPU8.set(bytes, ptr);
  const ok = withString('/assets/' + path, (p) => Module._re_web_put_file(p, ptr, bytes.length));
  Module._free(ptr);
  return ok === 1;
}

// The player's language as the game names it (told by the game as it starts): a picture
// that shows only in other languages is never fetched. Before the game has said, every
// picture counts.
let playerLanguage = null;
// The code the site's files name a language by.
const languageCode = (language) => ({ Japanese: 'ja', Korean: 'ko', ChineseTraditional: 'zh' }[language] || 'en');
function setLanguage(language) {
  playerLanguage = language;
  painter.setLanguage(language);
  showPageWords(languageCode(language));
  showProgress();
  if (offlineNote.element) showOfflineNote();
}
function shownToPlayer(p) {
  if (playerLanguage === null) return true;
  if (Array.isArray(p.languages)) return p.languages.includes(playerLanguage);
  if (Array.isArray(p.otherThan)) return !p.otherThan.includes(playerLanguage);
  return true;
}

// Where a scene's file is fetched from: once the game has said the player's language, the
// scene's form for it (its texts in that language alone, where the site has one), before that
// the whole file. The game reads either as the same scene.
function sceneSource(scene) {
  const code = playerLanguage === null ? null : languageCode(playerLanguage);
  const form = code !== null && scene.forLanguage && typeof scene.forLanguage === 'object' ? scene.forLanguage[code] : null;
  if (form && servedBelowAssets(form.url)) {
    return { url: form.url, bytes: form.bytes };
  }
  return { url: assetUrl(scene.file), bytes: scene.bytes };
}

// A scene's file, with the pictures of its first view decoded (the others stream in behind
// it, nearest first, from loadRest). urgent: the player is about to see it; counted: the
// player waits for it now (the loading bar counts its bytes).
function loadScene(name, urgent, counted = urgent) {
  const scene = manifest.scenes[name];
  const url = sceneSource(scene).url;
  const first = (scene.pictures || []).filter((p) => p.first && shownToPlayer(p));
  if (counted) countWait(name);
  const text = sceneBytes.has(name) ? Promise.resolve(sceneBytes.get(name))
    : fetchBytes(url, { urgent }).then((data) => { sceneBytes.set(name, data); return data; });
  // Fetched ahead, a picture stays as its file until the scene is asked for: decoded only then.
  const shown = first.map((p) => (urgent ? painter.preparePicture(p.path, true) : painter.loadPicture(p.path, false)));
  const tables = scene.text !== false || name !== (manifest.firstScene || 'splash') ? textFiles(urgent) : null;
  return Promise.all([text, tables, ...shown]).then(([data]) => data);
}

// The bar counts what the player now waits for of a scene: its file and first view.
function countWait(name) {
  const scene = manifest.scenes[name];
  const source = sceneSource(scene);
  waitFor(source.url, source.bytes);
  for (const p of scene.pictures || []) {
    if (!p.first || !shownToPlayer(p) || !assetUrl(p.path)) continue;
    const source = painter.pictureSource(p.path);
    waitFor(source.url, source.small ? source.bytes : p.bytes);
  }
}

// The text layout's tables (the code does not carry them), once, for every scene that sets text.
let textFetch = null;
let textHere = false;
function textFiles(urgent) {
  const files = (Array.isArray(manifest.textFiles) ? manifest.textFiles : []).filter((f) => assetUrl(f.file));
  if (textHere) return textFetch;
  if (urgent) {
    // Asked for ahead, behind other files: now first.
    for (const f of files) {
      waitFor(assetUrl(f.file), f.bytes);
      if (textFetch) fetchBytes(assetUrl(f.file), { urgent: true });
    }
  }
  if (!textFetch) {
    textFetch = Promise.all(files.map((f) => fetchBytes(assetUrl(f.file), { urgent }).then((data) => ({ file: f.file, data }))))
      .then((got) => {
        if (api.started) got.forEach((f) => putFile(f.file, f.data));
        else textPending = got;
        textHere = true;
      }, (e) => {
        textFetch = null;
        throw e;
      });
  }
  return textFetch;
}
let textPending = null;
function loadRest(name) {
  const scene = manifest.scenes[name];
  for (const p of scene.pictures || []) if (!p.first && shownToPlayer(p)) painter.loadPicture(p.path, false);
}

// The scenes that may come next: their files and first views, fetched behind what shows.
// The scenes the game has named as coming (expectScene) while this one shows: where it has,
// only those of the scenes that may follow are fetched ahead (the splash of a player who has
// answered the consent question names the title).
const named = new Set();
let readyScene = null;
function prefetchNext(name) {
  // A scene already left (its start was slow to come round, on a busy phone) names nothing
  // any more: what follows the one that shows now is fetched when that one has started.
  if (name !== readyScene) return;
  const list = (manifest.next && manifest.next[name]) || [];
  const coming = list.filter((n) => named.has(n));
  for (const next of coming.length ? coming : list) {
    if (!manifest.scenes[next] || scenes.has(next) || prefetched.has(next)) continue;
    prefetched.set(next, loadScene(next, false).catch(() => null));
  }
}
const prefetched = new Map(); // name -> Promise<bytes | null>
const sceneBytes = new Map(); // name -> the scene file, until the engine has it

// Once the scene takes input (its fade over): the rest of it, then what may follow. Until
// then the connection is left to what the player is about to see.
function sceneStarted(name) {
  const go = () => {
    roomPlays(name);
    loadRest(name);
    prefetchNext(name);
    sound.prefetch((manifest.scenes[name].sounds || []).map((c) => c.path));
  };
  const check = () => {
    const d = api.started ? api.dump() : null;
    if (d && d.scene === name && (d.fading === true || d.waitingForScene)) setTimeout(check, 200);
    else if (!wholeListHere) loadWholeList().then(check, () => setTimeout(check, 2000));
    else go();
  };
  setTimeout(check, 0);
}

function networkBack() {
  if (offlineWait) {
    offlineWait = false;
    if (api.started) Module._re_web_online(navigator.onLine === false ? 0 : 1);
  }
}

function sceneReady(name) {
  offlineNoteScene(name);
  if (name !== readyScene) named.clear();
  readyScene = name;
  if (!wholeListHere) {
    // Only the first scene's part of the list is here: the rest of it first.
    setWaiting(true);
    loadWholeList().catch(() => {
      offlineWait = true;
      if (api.started) Module._re_web_online(0);
      showProgress();
    });
    return false;
  }
  const scene = manifest.scenes[name];
  // A scene the manifest does not know: the engine refuses it and says why.
  if (!scene || !assetUrl(scene.file)) return true;
  const state = scenes.get(name);
  if (state === 'ready' || state === 'missing') {
    if (state === 'ready' && !started.has(name)) {
      started.add(name);
      sceneStarted(name);
    }
    return true;
  }
  waitedFor.add(name);
  api.waited.scenes[name] = (api.waited.scenes[name] || 0) + 1;
  if (state === 'loading') {
    // Expected and on its way: now waited for.
    countWait(name);
    setWaiting(true);
    return false;
  }
  scenes.set(name, 'loading');
  setWaiting(true);
  if (unreachable()) {
    // Known to be offline: say so and wait for the network rather than fail a request.
    offlineWait = true;
    if (api.started) Module._re_web_online(0);
    showProgress();
    retryLater(() => scenes.delete(name));
    return false;
  }
  fetchScene(name, true);
  return false;
}
const waitedFor = new Set(); // scenes the game waits for now
// What was fetched ahead is taken as it is; the rest is asked for now, first.
function fetchScene(name, counted) {
  const scene = manifest.scenes[name];
  loadScene(name, true, counted).then(
    (data) => {
      scenes.set(name, putFile(scene.file, data) ? 'ready' : 'missing');
      sceneBytes.delete(name);
      if (!waitedFor.delete(name)) return;
      networkBack();
      setWaiting(false);
    },
    (e) => {
      // Only expected: asked for again when the game waits for it.
      if (!waitedFor.has(name)) {
        scenes.delete(name);
        return;
      }
      // Gone from the server: let the engine report it. Otherwise the network is away: the
      // game shows it, waits and tries again.
      if (e instanceof HttpError && e.status >= 400 && e.status < 500) {
        log(true, 'scene "' + name + '" could not be fetched: ' + e.message);
        scenes.set(name, 'missing');
        waitedFor.delete(name);
        setWaiting(false);
        return;
      }
      offlineWait = true;
      if (api.started) Module._re_web_online(0);
      showProgress();
      retryLater(() => scenes.delete(name));
    });
}
// The game tells the scene that comes next as the one before begins to fade out: its file is
// handed over (the game reads it during the fade) and its first view decoded meanwhile, so
// that the change at the fade's end waits for nothing. Nothing shows for it unless the game
// comes to wait for it.
function expectScene(name) {
  named.add(name);
  const scene = wholeListHere ? manifest.scenes[name] : null;
  if (!scene || !assetUrl(scene.file) || scenes.has(name) || unreachable()) return;
  scenes.set(name, 'loading');
  fetchScene(name, false);
}
const started = new Set();
let retryTimer = null;
let retryAction = null;
function retryLater(action) {
  retryAction = action;
  clearTimeout(retryTimer);
  retryTimer = setTimeout(() => { retryAction = null; action(); }, 2000);
}
window.addEventListener('online', () => {
  if (!retryAction) return;
  clearTimeout(retryTimer);
  const action = retryAction;
  retryAction = null;
  action();
});

// While the first frames of a scene draw pictures that are not here yet, the game holds (no
// time passes) and the overlay shows how far they are.
function viewWaiting() {
  const missing = painter.missingPaths();
  if (missing.length === 0) {
    setWaiting(false);
    return false;
  }
  setWaiting(true);
  api.waited.viewFrames += 1;
  for (const p of missing) {
    const source = painter.pictureSource(p);
    if (source.url) waitFor(source.url, source.bytes);
  }
  return true;
}

// --- platform ---------------------------------------------------------------------------

const android = /Android/i.test(navigator.userAgent);
function systemInfo() {
  return {
    language: navigator.language || (navigator.languages && navigator.languages[0]) || '',
    userAgent: navigator.userAgent,
    android,
    online: navigator.onLine !== false,
    fullScreen: !!document.fullscreenElement,
  };
}
function storageGet(key) {
  try {
    const text = window.localStorage.getItem(key);
    return text === null ? { status: 0, text: null } : { status: 1, text };
  } catch (e) {
    return { status: -1, text: (e && e.name) || String(e) };
  }
}
function storageSet(key, text) {
  try {
    window.localStorage.setItem(key, text);
    api.storage.lastError = null;
    return null;
  } catch (e) {
    const reason = ((e && e.name) || 'Error') + (e && e.message ? ': ' + e.message : '');
    api.storage.lastError = reason;
    return reason;
  }
}
// Progress is worth keeping: ask the browser not to clear this site's storage when space runs
// short (it may say no; the store then still reports each refused write as a failure).
if (navigator.storage && navigator.storage.persist) {
  navigator.storage.persisted()
    .then((already) => already || navigator.storage.persist())
    .then((granted) => { api.storage.persisted = !!granted; }, () => { api.storage.persisted = false; });
}
function openPage(url) {
  if (!/^https?:\/\//i.test(url)) return false;
  window.open(url, '_blank', 'noopener,noreferrer');
  return true;
}
function setFullScreen(on) {
  const el = document.documentElement;
  if (on && !document.fullscreenElement && el.requestFullscreen) el.requestFullscreen().catch(() => {});
  if (!on && document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
}
function quit() {
  document.getElementById('ended').hidden = false;
  sound.setHidden(true);
}
// Options are [text, picture path or ""]; the list's pictures come as they scroll into sight.
// It opens with the chosen row in sight, or while the first is chosen the marked one (the
// player's own region), which the keys then start on.
function openChoices(options, current, marked = -1) {
  choicesList.textContent = '';
  options.forEach(([text, picture], i) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    const url = picture ? assetUrl(picture) : null;
    if (url) {
      const img = document.createElement('img');
      img.src = url;
      img.alt = '';
      img.loading = 'lazy';
      img.decoding = 'async';
      button.appendChild(img);
    }
    button.appendChild(document.createTextNode(text));
    if (i === current) button.setAttribute('aria-current', 'true');
    if (i === marked) {
      // Marked in words too, beside the name (and read with it).
      button.classList.add('own');
      const tag = document.createElement('span');
      tag.className = 'own-tag';
      tag.textContent = word('ownRegion', 'Your region');
      button.appendChild(tag);
    }
    button.addEventListener('click', (e) => {
      e.stopPropagation();
      closeChoices(i);
    });
    item.appendChild(button);
    choicesList.appendChild(item);
  });
  choices.hidden = false;
  const shown = choicesList.children[current === 0 && marked >= 0 && marked < options.length ? marked : current];
  if (shown) {
    shown.firstChild.focus({ preventScroll: true });
    shown.scrollIntoView({ block: 'center' });
  }
}
function closeChoices(index) {
  choices.hidden = true;
  if (document.activeElement && choices.contains(document.activeElement)) document.activeElement.blur();
  if (api.started) Module._re_web_choose(index);
}
choices.addEventListener('click', () => closeChoices(-1));
followFinger(choicesList);

// The list follows the finger and stops where it lifts: a fast swipe does not carry it on
// past what the player saw (the browser's own scrolling would). A press that moved is no tap.
function followFinger(list) {
  let from = null;
  let dragged = false;
  list.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || !e.isPrimary) return;
    from = { id: e.pointerId, y: e.clientY, top: list.scrollTop };
    dragged = false;
  });
  list.addEventListener('pointermove', (e) => {
    if (!from || e.pointerId !== from.id) return;
    if (!dragged && Math.abs(e.clientY - from.y) < 10) return;
    if (!dragged && list.setPointerCapture) try { list.setPointerCapture(e.pointerId); } catch (x) { /* gone */ }
    dragged = true;
    list.scrollTop = from.top - (e.clientY - from.y);
  });
  const end = (e) => { if (from && e.pointerId === from.id) from = null; };
  list.addEventListener('pointerup', end);
  list.addEventListener('pointercancel', end);
  list.addEventListener('click', (e) => {
    if (!dragged) return;
    dragged = false;
    e.stopPropagation();
    e.preventDefault();
  }, true);
}

// --- input and page events --------------------------------------------------------------

// Where the game would be smaller than this on the screen (CSS pixels across), a note asks to
// turn the phone upright; the game goes on behind it.
const SMALLEST_GAME_WIDTH = 240;
// The canvas holds at most two of its pixels per CSS pixel. A phone's denser screen (three)
// would show the game's 1080-pixel art at 1170 pixels across, no more detail than it has, and
// its pixels and the pictures decoded for them would cost more than twice the memory (the
// room about 110 MB by chromium's measure instead of 80); the browser scales the canvas up to
// the screen, so the game looks as on a phone of two.
const MAX_PIXEL_RATIO = 2;
const turn = document.getElementById('turn');
function resize() {
  const across = Math.min(window.innerWidth / 1080, window.innerHeight / 1920) * 1080;
  turn.hidden = !(window.innerWidth > window.innerHeight && across < SMALLEST_GAME_WIDTH);
  if (!turn.hidden) placeTurnNote(across);
  const dpr = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  const w = Math.max(1, Math.round(window.innerWidth * dpr));
  const h = Math.max(1, Math.round(window.innerHeight * dpr));
  // Only a change touches the page's layout.
  if (canvas.style.width !== window.innerWidth + 'px') canvas.style.width = window.innerWidth + 'px';
  if (canvas.style.height !== window.innerHeight + 'px') canvas.style.height = window.innerHeight + 'px';
  if (canvas.width !== w) canvas.width = w;
  if (canvas.height !== h) canvas.height = h;
  if (api.started) Module._re_web_resize(w, h);
}
// The note lies in the bar left of the game (the game is centred, its height filling the
// screen), so it covers nothing of it.
function placeTurnNote(across) {
  const bar = Math.floor((window.innerWidth - across) / 2) + 'px';
  if (turn.style.width !== bar) turn.style.width = bar;
}
let pointerId = null;
function pointer(phase, e) {
  if (!api.started) return;
  const rect = canvas.getBoundingClientRect();
  const x = ((e.clientX - rect.left) * canvas.width) / Math.max(1, rect.width);
  const y = ((e.clientY - rect.top) * canvas.height) / Math.max(1, rect.height);
  Module._re_web_pointer(phase, x, y);
}
canvas.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  if (!e.isPrimary || pointerId !== null) return;
  pointerId = e.pointerId;
  if (canvas.setPointerCapture) try { canvas.setPointerCapture(e.pointerId); } catch (x) { /* gone */ }
  pointer(0, e);
});
canvas.addEventListener('pointermove', (e) => {
  if (e.pointerId === pointerId) pointer(1, e);
});
canvas.addEventListener('pointerup', (e) => {
  e.preventDefault();
  sound.gesture();
  if (e.pointerId !== pointerId) return;
  pointerId = null;
  pointer(2, e);
});
canvas.addEventListener('pointercancel', (e) => {
  if (e.pointerId !== pointerId) return;
  pointerId = null;
  pointer(3, e);
});
// No scrolling, zooming or text selection while playing.
for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu']) {
  canvas.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); if (type === 'touchend') sound.gesture(); }, { passive: false });
}
window.addEventListener('keydown', (e) => {
  sound.gesture();
  if (!choices.hidden) choicesKey(e);
  else gameKey(e);
});
// A row is chosen when its key goes down, never by the lift of the key that opened the list.
window.addEventListener('keyup', (e) => { if (!choices.hidden && (e.key === ' ' || e.key === 'Enter')) e.preventDefault(); });
window.addEventListener('resize', resize);
window.addEventListener('orientationchange', resize);
// A page the player leaves while it shows (a reload, a closed tab, another address) is left on
// purpose, as a desktop window is closed: the game is not paused on the way out, so it leaves no
// resume snapshot to offer. A page hidden first (another app, another tab) pauses, and if the
// browser then ends it in the background, its next start offers to resume it.
let leaving = false;
window.addEventListener('pagehide', () => { if (document.visibilityState === 'visible') leaving = true; });
window.addEventListener('pageshow', () => { leaving = false; });
document.addEventListener('visibilitychange', () => {
  sound.setHidden(document.hidden);
  if (!api.started || leaving) return;
  Module._re_web_hidden(document.hidden ? 1 : 0);
});
window.addEventListener('online', () => { if (api.started) Module._re_web_online(1); });
window.addEventListener('offline', () => { if (api.started) Module._re_web_online(0); });
if (android) {
  // The back gesture leaves the page unless a history entry of ours is there to take it.
  // Chrome skips entries made before the player touched the page, so it is laid on the first
  // touch, and again after each back.
  const trap = () => history.pushState({ roomescape: true }, '');
  canvas.addEventListener('pointerup', () => {
    if (!history.state || !history.state.roomescape) trap();
  });
  window.addEventListener('popstate', () => {
    if (api.started) Module._re_web_back();
    trap();
  });
}

// --- keyboard and screen reader ----------------------------------------------------------

// The game's own focus path, as on the desktop: the page only hands over the keys (Tab and
// Shift-Tab, the arrows, Enter and Space; Escape is the back key) and the engine moves the
// focus, draws its ring and taps what it holds.
const FOCUS_KEYS = { Tab: 0, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, Enter: 6, ' ': 6, Spacebar: 6 };
function gameKey(e) {
  if (!api.started || e.altKey || e.ctrlKey || e.metaKey) return;
  if (e.key === 'Escape') {
    e.preventDefault();
    Module._re_web_back();
    return;
  }
  const code = FOCUS_KEYS[e.key];
  if (code === undefined) return;
  // Tab stays in the game (the page has nothing else to focus), and a held key taps once.
  e.preventDefault();
  if (e.repeat && code === 6) return;
  Module._re_web_key(code === 0 && e.shiftKey ? 1 : code);
}

// The page's list of options by keys: the arrows (and Tab) move between its rows, Home and End
// go to its ends, a letter goes to the next row that begins with it, Enter or Space chooses
// and Escape closes the list.
function choicesKey(e) {
  const rows = [...choicesList.querySelectorAll('button')];
  if (rows.length === 0 || e.altKey || e.ctrlKey || e.metaKey) return;
  const at = rows.indexOf(document.activeElement);
  const go = (i) => {
    e.preventDefault();
    const row = rows[Math.max(0, Math.min(rows.length - 1, i))];
    row.focus({ preventScroll: true });
    row.scrollIntoView({ block: 'nearest' });
  };
  if (e.key === 'Escape') {
    e.preventDefault();
    closeChoices(-1);
  } else if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    if (at >= 0 && !e.repeat) closeChoices(at);
  } else if (e.key === 'ArrowDown' || (e.key === 'Tab' && !e.shiftKey)) {
    go(at < 0 ? 0 : (at + 1) % rows.length);
  } else if (e.key === 'ArrowUp' || (e.key === 'Tab' && e.shiftKey)) {
    go(at <= 0 ? rows.length - 1 : at - 1);
  } else if (e.key === 'Home') {
    go(0);
  } else if (e.key === 'End') {
    go(rows.length - 1);
  } else if (e.key.length === 1 && /\p{L}/u.test(e.key)) {
    const letter = e.key.toLocaleLowerCase();
    for (let k = 1; k <= rows.length; k++) {
      const i = ((at < 0 ? -1 : at) + k) % rows.length;
      if (rows[i].textContent.trim().toLocaleLowerCase().startsWith(letter)) {
        go(i);
        break;
      }
    }
  }
}

// The polite live region: what the game says comes into sight (a view's caption, an open
// window's text, the focused control's name), in the player's language. The last lines are
// kept for a look from the tests.
const spoken = document.getElementById('spoken');
api.spoken = [];
function speak(text) {
  if (spoken) spoken.textContent = text;
  api.spoken.push(text);
  if (api.spoken.length > 100) api.spoken.shift();
}

// --- start ------------------------------------------------------------------------------

function fail(message) {
  log(true, message);
  loadingText.textContent = message;
  loading.classList.add('failed');
}

// The code is compiled while it arrives (where the server names it application/wasm).
requested.push('roomescape.wasm');
const wasm = (WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch('roomescape.wasm', { credentials: 'same-origin' }))
  : Promise.reject(new Error('no streaming')))
  .catch(() => fetchBytes('roomescape.wasm', { urgent: true }).then((bytes) => WebAssembly.compile(bytes)));
// The whole list once the code is in: the first frame does not wait for it, and it is here
// before anything after that frame asks.
wasm.then(() => loadWholeList().catch(() => {}), () => {});
// The list of files: the first scene's part of it lies in the entry page, so that the first
// frame waits for no list; the whole list is fetched once that frame is drawn.
function checkedManifest(m) {
  if (!m || typeof m !== 'object' || typeof m.scenes !== 'object' || typeof m.files !== 'object') throw new Error('game.json is not the game\'s list of files');
  return m;
}
function firstPart() {
  const block = document.getElementById('first-scene');
  if (!block) return null;
  try {
    return checkedManifest(JSON.parse(block.textContent));
  } catch (e) {
    log(true, 'the entry page\'s first scene: ' + e.message);
    return null;
  }
}
let wholeList = null; // the promise of game.json
let wholeListHere = false;
let wholeListFailedAt = -Infinity;
function loadWholeList() {
  // Known to be offline: nothing is asked for until the network is back.
  if (!wholeList && unreachable()) return Promise.reject(new Error('offline'));
  if (!wholeList && performance.now() - wholeListFailedAt > 2000) {
    wholeList = fetch('game.json', { credentials: 'same-origin' })
      .then((r) => { if (!r.ok) throw new HttpError('game.json', r.status); return r.json(); })
      .then((m) => {
        manifest = checkedManifest(m);
        setFiles(m.files);
        wholeListHere = true;
        return m;
      });
    wholeList.catch((e) => {
      log(false, 'game.json: ' + e.message + '; tried again');
      wholeList = null;
      wholeListFailedAt = performance.now();
    });
  }
  return wholeList || Promise.reject(new Error('game.json is not here yet'));
}
const part = firstPart();
const firstScene = (part ? Promise.resolve(part) : loadWholeList())
  .then((m) => {
    if (part) {
      manifest = m;
      setFiles(m.files);
    }
    const first = m.firstScene || 'splash';
    if (!m.scenes[first]) throw new Error('the game data has no scene "' + first + '"');
    // The files the game reads as it starts (its settings), with the first scene.
    const startFiles = (Array.isArray(m.startFiles) ? m.startFiles : []).filter((f) => assetUrl(f.file)).map((f) =>
      fetchBytes(assetUrl(f.file), { urgent: true }).then((data) => ({ file: f.file, data }), (e) => {
        log(true, f.file + ' could not be fetched: ' + e.message);
        return null;
      }));
    return Promise.all([loadScene(first, true), ...startFiles])
      .then(([data, ...files]) => ({ name: first, data, files: files.filter(Boolean) }));
  });
let runtimeReady;
const runtime = new Promise((resolve) => { runtimeReady = resolve; });
// One tab owns the save: the first to take the site's store lock, which it holds until the page
// goes (closed, reloaded, navigated away). Another tab finds it held and keeps nothing; without
// Web Locks (a page not served securely) the game's generation check alone guards the save.
let ownsStore = -1;
const storeOwner = new Promise((resolve) => {
  if (!navigator.locks || !navigator.locks.request) { resolve(-1); return; }
  navigator.locks.request('roomescape.store', { ifAvailable: true }, (lock) => {
    resolve(lock ? 1 : 0);
    return lock ? new Promise(() => {}) : undefined;
  }).catch(() => resolve(-1));
}).then((owner) => { ownsStore = owner; });

window.Module = {
  web: {
    storageGet, storageSet, storeOwner: () => ownsStore, systemInfo, openPage, setFullScreen, quit, log, sceneReady, expectScene, viewWaiting,
    audioPlay: sound.play,
    audioStop: sound.stop,
    audioVolume: sound.setVolume,
    audioPlaying: sound.playing,
    frameBegin: painter.frameBegin,
    frameEnd: painter.frameEnd,
    forecast: painter.forecast,
    drawPicture: painter.drawPicture,
    drawText: painter.drawText,
    drawRect: painter.drawRect,
    setLanguage,
    openChoices,
    speak,
  },
  canvas,
  noInitialRun: true,
  print: (t) => log(false, t),
  printErr: (t) => log(true, t),
  onAbort: (what) => fail(word('stopped', 'The game stopped') + ': ' + what),
  instantiateWasm(imports, receive) {
    wasm
      .then((module) => nextTask().then(() => WebAssembly.instantiate(module, imports)))
      .then((instance) => receive(instance), (e) => fail(word('failed', 'The game could not be loaded') + ': ' + e.message));
    return {};
  },
  onRuntimeInitialized: () => runtimeReady(),
};

// The game starts in a task of its own, apart from the compile's end and the code's own start.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
Promise.all([firstScene, runtime, storeOwner])
  .then(([scene]) => nextTask().then(() => scene))
  .then((scene) => {
    if (!putFile(manifest.scenes[scene.name].file, scene.data)) throw new Error('the first scene could not be stored');
    for (const f of [...scene.files, ...(textPending || [])]) {
      if (!putFile(f.file, f.data)) log(true, f.file + ' could not be stored');
    }
    textPending = null;
    scenes.set(scene.name, 'ready');
    readyScene = scene.name;
    Module.callMain([]);
    api.started = true;
    // The first frame in the next task, apart from the scene's start.
    setTimeout(() => Module._re_web_frame(performance.now()), 0);
    started.add(scene.name);
    sceneStarted(scene.name);
    stopWaiting();
    resize();
    showProgress();
  })
  .catch((e) => fail(word('failed', 'The game could not be loaded') + ': ' + e.message));

resize();
setTimeout(painter.warm, 0);
const script = document.createElement('script');
script.src = 'roomescape.js';
// The scenes that show it (`offlineNote` in web/next-scenes.json: the title) tell the player
// how far the game is kept for playing offline, and when it is, in the game's language: from
// the worker's word ({offline: {done, total}} in bytes) or, on a later start, from the worker
// that is already there. Its words are the page's own (page.offline* in the text table).
const offlineNote = { scene: null, done: 0, total: 0, element: null };
function showOfflineNote() {
  const on = offlineNote.total > 0 && Array.isArray(manifest.offlineNote) && manifest.offlineNote.includes(offlineNote.scene);
  if (!on && !offlineNote.element) return;
  if (!offlineNote.element) {
    offlineNote.element = document.createElement('p');
    offlineNote.element.id = 'offline-note';
    offlineNote.element.setAttribute('role', 'status');
    document.body.appendChild(offlineNote.element);
  }
  const kept = offlineNote.done >= offlineNote.total;
  const text = kept
    ? word('offlineReady', 'Ready to play offline')
    : word('offlineKeeping', 'Keeping the game for offline play: {n} %')
        .replace('{n}', String(Math.floor((100 * offlineNote.done) / offlineNote.total)));
  if (offlineNote.element.textContent !== text) offlineNote.element.textContent = text;
  offlineNote.element.hidden = !on;
  // Where the game's own canvas line lies (the letterboxed 1080 x 1920): between the title's
  // last button and the banner at its foot, in a size the canvas's 30 pixels make.
  const scale = Math.min(window.innerWidth / 1080, window.innerHeight / 1920);
  const top = Math.round((window.innerHeight - 1920 * scale) / 2 + OFFLINE_NOTE_Y * scale) + 'px';
  const size = Math.max(11, Math.round(30 * scale)) + 'px';
  if (offlineNote.element.style.top !== top) offlineNote.element.style.top = top;
  if (offlineNote.element.style.fontSize !== size) offlineNote.element.style.fontSize = size;
}
const OFFLINE_NOTE_Y = 1765;
window.addEventListener('resize', () => { if (offlineNote.element) showOfflineNote(); });
function offlineNoteScene(name) {
  offlineNote.scene = name;
  showOfflineNote();
}
function offlineKept(done, total) {
  offlineNote.done = done;
  offlineNote.total = total;
  showOfflineNote();
}
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.addEventListener('message', (e) => {
    const o = e.data && e.data.offline;
    if (o && o.total > 0) offlineKept(o.done, o.total);
  });
  // A worker already active has kept a whole build: the game plays with no network.
  navigator.serviceWorker.getRegistration().then((r) => {
    if (r && r.active && !r.installing && offlineNote.total === 0) offlineKept(1, 1);
  }, () => {});
}
api.offlineNote = () => ({ ...offlineNote, element: undefined, text: offlineNote.element && !offlineNote.element.hidden ? offlineNote.element.textContent : null });

// The service worker keeps the game for playing offline; it fetches its files once the first
// room is playable, so it never competes with what the player waits for.
function registerWorker() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch((e) => log(false, 'no offline play: ' + e.message));
}
api.registerWorker = registerWorker;
let idleChecks = 0;
const workerWatch = setInterval(() => {
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    // Kept before: the browser looks for a newer worker by itself.
    clearInterval(workerWatch);
    registerWorker();
    return;
  }
  const d = api.started ? api.dump() : null;
  const from = Array.isArray(manifest.offlineFrom) ? manifest.offlineFrom : [];
  const due = d && !d.waitingForScene && (from.length ? from.includes(d.scene) : d.scene !== (manifest.firstScene || 'splash'));
  idleChecks = due && idle() ? idleChecks + 1 : 0;
  if (idleChecks >= 2) {
    clearInterval(workerWatch);
    registerWorker();
  }
}, 1000);
script.onerror = () => fail(word('failed', 'The game could not be loaded') + ': roomescape.js is missing');
document.body.appendChild(script);
