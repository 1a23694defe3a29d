// Sound through Web Audio: each clip fetched and decoded once, voices by the engine's
// numbers. The browser lets sound start only after the player touched the page.
import { assetUrl, fetchBytes } from './fetching.js';

// The sample rate the game's sounds are made at.
export const CLIP_RATE = 22050;

export function createSound(log) {
  let audio = null;
  let gestured = false;
  const clips = new Map(); // path -> Promise<AudioBuffer>
  const voices = new Map(); // voice -> {loop, gain, source, stopped}

  // Made at the player's first touch, not before: a context costs the page tens of
  // milliseconds to make, and the browser would keep one made earlier silent until then.
  // It runs at the rate the game's sounds are made at (tools/sounds): every clip is decoded
  // into the context's rate, and at the device's own 48 kHz a clip would take more than twice
  // the memory for nothing the player could hear.
  function context() {
    if (!audio && gestured) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      try {
        audio = new AC({ sampleRate: CLIP_RATE });
      } catch (e) {
        // A browser that makes contexts at its own rate only.
        audio = new AC();
      }
    }
    return audio;
  }
  // A clip's file, fetched in the queue behind the pictures unless it is to play now; kept
  // as it came (a Blob, held by the browser) until the clip is first played.
  const files = new Map(); // path -> Promise<Blob>
  function file(path, urgent) {
    const url = assetUrl(path);
    if (!url) return Promise.reject(new Error('no sound for "' + path + '"'));
    let promise = files.get(path);
    if (promise) {
      if (urgent) fetchBytes(url, { urgent: true, blob: true }).catch(() => {});
      return promise;
    }
    promise = fetchBytes(url, { urgent, blob: true });
    promise.catch(() => files.delete(path));
    files.set(path, promise);
    return promise;
  }
  // Decoded by the browser's own decoder when first played.
  function clip(path) {
    let promise = clips.get(path);
    if (promise) return promise;
    const ac = context();
    if (!ac) return Promise.reject(new Error('no sound for "' + path + '"'));
    promise = file(path, true)
      .then((blob) => blob.arrayBuffer())
      .then((data) => new Promise((resolve, reject) => ac.decodeAudioData(data, resolve, reject)));
    promise.then(() => files.delete(path), () => clips.delete(path));
    clips.set(path, promise);
    return promise;
  }
  function start(voice, v, path) {
    const ac = context();
    clip(path).then(
      (buffer) => {
        if (v.stopped) return;
        v.gain = ac.createGain();
        v.gain.gain.value = v.volume;
        v.source = ac.createBufferSource();
        v.source.buffer = buffer;
        v.source.loop = v.loop;
        v.source.connect(v.gain).connect(ac.destination);
        v.source.onended = () => { if (!v.loop) voices.delete(voice); };
        v.source.start();
      },
      (e) => {
        log(true, 'sound "' + path + '" could not be played: ' + e.message);
        voices.delete(voice);
      });
  }

  // Held (a first visit, until the first room is playable): no clip is fetched ahead and no
  // music at all, so that the bytes before the room are the ones the player waits for; a
  // one-shot played meanwhile is fetched as it plays. Let go, what was asked for comes.
  let held = false;
  const heldPrefetch = [];
  return {
    // A scene's clips, fetched behind everything the player waits for.
    prefetch(paths) {
      if (held) heldPrefetch.push(...paths);
      else paths.forEach((p) => file(p, false).catch(() => {}));
    },
    hold(on) {
      held = on;
      if (on) return;
      for (const [voice, v] of voices) {
        if (!v.path || v.stopped) continue;
        if (gestured) {
          start(voice, v, v.path);
          v.path = null;
        } else {
          file(v.path, false).catch(() => {});
        }
      }
      const paths = heldPrefetch.splice(0);
      paths.forEach((p) => file(p, false).catch(() => {}));
    },
    play(voice, path, loop, volume) {
      if (!window.AudioContext && !window.webkitAudioContext) return;
      // A one-shot asked for before the player first touched the page would burst out late.
      if (!loop && !gestured) return;
      const v = { loop, volume, gain: null, source: null, stopped: false, path: null };
      voices.set(voice, v);
      // Music asked for before the first touch starts with it (the browser would hold it
      // silent until then all the same); held, it starts once let go.
      if (!gestured || (held && loop)) {
        v.path = path;
        if (!held) file(path, true).catch(() => {});
        return;
      }
      start(voice, v, path);
    },
    stop(voice) {
      const v = voices.get(voice);
      if (!v) return;
      v.stopped = true;
      voices.delete(voice);
      if (v.source) try { v.source.stop(); } catch (e) { /* already ended */ }
    },
    setVolume(voice, volume) {
      const v = voices.get(voice);
      if (!v) return;
      v.volume = volume;
      if (v.gain) v.gain.gain.value = volume;
    },
    // A voice plays from its start until it ends or is stopped, waiting for its clip included.
    playing: (voice) => voices.has(voice),
    gesture() {
      const first = !gestured;
      gestured = true;
      const ac = context();
      if (ac && ac.state === 'suspended' && !document.hidden) ac.resume().catch(() => {});
      if (!first || !ac) return;
      for (const [voice, v] of voices) {
        if (held && v.loop) continue;
        if (v.path && !v.stopped) start(voice, v, v.path);
        v.path = null;
      }
    },
    setHidden(hidden) {
      if (!audio) return;
      if (hidden) audio.suspend().catch(() => {});
      else if (gestured) audio.resume().catch(() => {});
    },
    state: () => ({ context: audio ? audio.state : 'none', sampleRate: audio ? audio.sampleRate : null, gestured, voices: [...voices.keys()] }),
  };
}
