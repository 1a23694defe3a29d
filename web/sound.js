// Sound through Web Audio: each clip fetched and decoded once, voices by the engine's
// numbers. The browser lets sound start only after the player touched the page.
import { assetUrl, fetchBytes } from './fetching.js';

export function createSound(log) {
  let audio = null;
  let gestured = false;
  const clips = new Map(); // path -> Promise<AudioBuffer>
  const voices = new Map(); // voice -> {loop, gain, source, stopped}

  function context() {
    if (!audio) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      audio = new AC();
    }
    return audio;
  }
  // Fetched in the queue behind the pictures, unless it is to play now.
  function clip(path, urgent = true) {
    let promise = clips.get(path);
    if (promise) {
      const url = assetUrl(path);
      if (urgent && url) fetchBytes(url, { urgent: true }).catch(() => {});
      return promise;
    }
    const url = assetUrl(path);
    const ac = context();
    if (!url || !ac) return Promise.reject(new Error('no sound for "' + path + '"'));
    promise = fetchBytes(url, { urgent })
      .then((bytes) => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then((data) => new Promise((resolve, reject) => ac.decodeAudioData(data, resolve, reject)));
    promise.catch(() => clips.delete(path));
    clips.set(path, promise);
    return promise;
  }

  return {
    // A scene's clips, fetched behind everything the player waits for.
    prefetch(paths) {
      paths.forEach((p) => clip(p, false).catch(() => {}));
    },
    play(voice, path, loop, volume) {
      const ac = context();
      // A one-shot asked for before the player first touched the page would burst out late.
      if (!ac || (!loop && !gestured)) return;
      const v = { loop, volume, gain: null, source: null, stopped: false };
      voices.set(voice, v);
      clip(path).then(
        (buffer) => {
          if (v.stopped) return;
          v.gain = ac.createGain();
          v.gain.gain.value = v.volume;
          v.source = ac.createBufferSource();
          v.source.buffer = buffer;
          v.source.loop = loop;
          v.source.connect(v.gain).connect(ac.destination);
          v.source.onended = () => { if (!v.loop) voices.delete(voice); };
          v.source.start();
        },
        (e) => {
          log(true, 'sound "' + path + '" could not be played: ' + e.message);
          voices.delete(voice);
        });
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
      gestured = true;
      const ac = context();
      if (ac && ac.state === 'suspended' && !document.hidden) ac.resume().catch(() => {});
    },
    setHidden(hidden) {
      if (!audio) return;
      if (hidden) audio.suspend().catch(() => {});
      else if (gestured) audio.resume().catch(() => {});
    },
    state: () => ({ context: audio ? audio.state : 'none', gestured, voices: [...voices.keys()] }),
  };
}
