// Drawing the engine's list of a frame on the 2D canvas: pictures (fetched once),
// texts in the browser's own fonts, tinted rectangles. Canvas items are in the game's
// 1080 x 1920 units, mapped through the letterbox; screen items in the element's pixels.
import { assetUrl, fetchBytes } from './fetching.js';

const CANVAS_W = 1080;
const CANVAS_H = 1920;
// From one line's centre to the next, in ems: the engine's layout uses the same.
const LINE_SPACING = 1.25;

export function createPainter(canvas, log, onFirstFrame, onArrived = () => {}) {
  const ctx = canvas.getContext('2d', { alpha: false });

  // Pictures stay as their fetched files; decoded, they are many times larger, so only the
  // recently drawn ones stay decoded (a phone has little memory for 125 room views): at most
  // 8 million pixels (32 MB, four full-screen views; their tinted copies included), the ones
  // drawn longest ago freed first, never one on the canvas now.
  const DECODED_PIXEL_BUDGET = 8 * 1024 * 1024;
  const pictures = new Map(); // path -> {blob, image, decoding, promise, lastDrawn}
  let decodedPixels = 0;
  let frame = 0;
  let failed = 0;
  // Pictures a frame wanted and did not have, since the last frameBegin.
  let missing = [];

  // Fetched and decoded; `urgent` when a frame wants it now, otherwise in the background.
  function loadPicture(path, urgent = false) {
    let entry = pictures.get(path);
    if (entry) {
      if (urgent && !entry.blob) {
        const url = assetUrl(path);
        if (url) fetchBytes(url, { urgent: true }).catch(() => {});
      }
      return entry.promise;
    }
    entry = { blob: null, image: null, decoding: null, promise: null, lastDrawn: frame };
    pictures.set(path, entry);
    const url = assetUrl(path);
    if (!url) {
      log(true, 'picture "' + path + '" is not a path below the assets folder');
      entry.promise = Promise.resolve();
      return entry.promise;
    }
    const type = /\.jpe?g$/i.test(path) ? 'image/jpeg' : /\.webp$/i.test(path) ? 'image/webp' : 'image/png';
    entry.promise = fetchBytes(url, { urgent })
      .then((data) => {
        entry.blob = new Blob([data], { type });
        // Decoded when first drawn (its view slides in), unless a scene waits for it or the
        // game forecasts it.
        if (urgent || entry.wanted) return decode(entry, path);
        if (soon.has(path)) decodeAhead();
        return undefined;
      })
      .catch((e) => {
        // Gone from the server is a fault of the site; a lost connection is not (the page
        // shows the network is away, and a later frame tries again).
        if (e && e.status) log(true, 'picture "' + path + '" could not be loaded: ' + e.message);
        failed += 1;
        setTimeout(() => pictures.delete(path), 2000);
      });
    return entry.promise;
  }
  function decode(entry, path) {
    if (entry.image) return Promise.resolve();
    if (!entry.decoding) {
      entry.decoding = decodeBlob(entry.blob)
        .then((image) => {
          entry.image = image;
          // Decoded ahead, not drawn yet: the first to go when room is needed.
          if (!entry.wanted) entry.lastDrawn = -1;
          decodedPixels += image.width * image.height;
          evict();
          onArrived();
        })
        .catch((e) => log(true, 'picture "' + path + '" could not be decoded: ' + e.message))
        .finally(() => { entry.decoding = null; });
    }
    return entry.decoding;
  }
  function decodeBlob(blob) {
    if (window.createImageBitmap) return createImageBitmap(blob);
    return new Promise((resolve, reject) => {
      const img = new Image();
      const src = URL.createObjectURL(blob);
      img.onload = () => { URL.revokeObjectURL(src); resolve(img); };
      img.onerror = () => { URL.revokeObjectURL(src); reject(new Error('not a picture')); };
      img.src = src;
    });
  }
  // What the scene may show next, likeliest first (the game's forecast): path -> rank.
  let soon = new Map();
  // Decoded ahead since the last forecast: each at most once, so that what the budget cannot
  // hold is not decoded and freed over and over.
  let aheadTried = new Set();
  let aheadBusy = false;
  function forecast(paths) {
    soon = new Map();
    for (const p of Array.isArray(paths) ? paths : []) if (typeof p === 'string' && !soon.has(p)) soon.set(p, soon.size);
    aheadTried = new Set();
    decodeAhead();
  }
  // One picture at a time, the likeliest first, while the budget has room; only what is here
  // already (the scene's pictures stream in behind what shows, nearest first).
  function decodeAhead() {
    if (aheadBusy) return;
    for (const path of soon.keys()) {
      if (decodedPixels >= DECODED_PIXEL_BUDGET) return;
      const e = pictures.get(path);
      if (!e || !e.blob || e.image || aheadTried.has(path)) continue;
      aheadTried.add(path);
      aheadBusy = true;
      decode(e, path).finally(() => {
        aheadBusy = false;
        decodeAhead();
      });
      return;
    }
  }
  // Frees decoded pictures until the budget holds them, never one that the canvas shows now
  // (the last frame drawn): first what no forecast names, drawn longest ago first, then the
  // forecast's least likely.
  function evict() {
    if (decodedPixels <= DECODED_PIXEL_BUDGET) return;
    const decoded = [...pictures.entries()].filter(([, e]) => e.image && e.blob && e.lastDrawn < frame - 1);
    const order = ([path, e]) => (soon.has(path) ? [1, -soon.get(path)] : [0, e.lastDrawn]);
    decoded.sort((p, q) => {
      const [a, b] = [order(p), order(q)];
      return a[0] - b[0] || a[1] - b[1];
    });
    for (const [, e] of decoded) {
      if (decodedPixels <= DECODED_PIXEL_BUDGET) break;
      decodedPixels -= e.image.width * e.image.height + (e.tintPixels || 0);
      if (e.image.close) e.image.close();
      e.image = null;
      e.tints = null;
      e.tintPixels = 0;
    }
  }
  // A still screen draws no frames: what went out of sight before it is freed all the same.
  setInterval(evict, 1000);
  // Which pictures are decoded and how many pixels they hold (the browser test reads it).
  function pictureStats() {
    const decoded = [];
    let tints = 0;
    for (const [path, e] of pictures) {
      if (e.image) decoded.push(path);
      if (e.tints) tints += e.tints.size;
    }
    return {
      tints, pictures: pictures.size, decoded: decoded.sort(), decodedPixels, budget: DECODED_PIXEL_BUDGET, failed,
      soon: [...soon.keys()], framesMissing };
  }

  const box = { scale: 1, x: 0, y: 0 };
  let inCanvas = false;
  function rgba(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + Math.min(1, Math.max(0, a)) + ')';
  }
  function enterCanvas() {
    if (inCanvas) return;
    ctx.save();
    ctx.beginPath();
    ctx.rect(box.x, box.y, CANVAS_W * box.scale, CANVAS_H * box.scale);
    ctx.clip();
    ctx.setTransform(box.scale, 0, 0, box.scale, box.x, box.y);
    inCanvas = true;
  }
  function enterScreen() {
    if (!inCanvas) return;
    ctx.restore();
    inCanvas = false;
  }
  // Turns the drawing about the rectangle's centre; returns the rectangle in turned units.
  function place(x, y, w, h, rot) {
    ctx.save();
    ctx.translate(x + w / 2, y + h / 2);
    if (rot) ctx.rotate((rot * Math.PI) / 180);
    return { x: -w / 2, y: -h / 2 };
  }

  function frameBegin(scale, x, y) {
    missing = [];
    box.scale = scale;
    box.x = x;
    box.y = y;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    enterCanvas();
  }
  let drawnFrames = 0;
  // Frames drawn without a picture that was not decoded yet (a hole where it belongs).
  let framesMissing = 0;
  function frameEnd() {
    enterScreen();
    if (missing.length > 0) framesMissing += 1;
    frame += 1;
    // Pictures that went out of sight are freed at once when over the budget.
    evict();
    if (drawnFrames++ === 0) onFirstFrame(performance.now());
  }
  function drawPicture(screen, path, x, y, w, h, rot, r, g, b, a, preserve) {
    let entry = pictures.get(path);
    if (!entry || !entry.blob) {
      loadPicture(path, true);
      entry = pictures.get(path);
    }
    entry.lastDrawn = frame;
    entry.wanted = true;
    if (!entry.image) {
      // Freed to make room, or not fetched yet: decoded for a later frame.
      if (a > 0) missing.push(path);
      if (entry.blob) decode(entry, path);
      return;
    }
    if (a <= 0) return;
    // The house advertisements' pictures lie in screen pixels, like their banners.
    if (screen) enterScreen();
    else enterCanvas();
    const img = entry.image;
    if (preserve && img.width > 0 && img.height > 0) {
      const s = Math.min(w / img.width, h / img.height);
      x += (w - img.width * s) / 2;
      y += (h - img.height * s) / 2;
      w = img.width * s;
      h = img.height * s;
    }
    const at = place(x, y, w, h, rot);
    ctx.globalAlpha = Math.min(1, a);
    ctx.drawImage(tinted(entry, r, g, b), at.x, at.y, w, h);
    ctx.restore();
    ctx.globalAlpha = 1;
  }
  // A picture multiplied by a colour (a greyed button), made once per colour and kept.
  function tinted(entry, r, g, b) {
    if (r >= 0.999 && g >= 0.999 && b >= 0.999) return entry.image;
    const key = rgba(r, g, b, 1);
    entry.tints = entry.tints || new Map();
    let out = entry.tints.get(key);
    if (out) return out;
    out = document.createElement('canvas');
    out.width = entry.image.width;
    out.height = entry.image.height;
    const c = out.getContext('2d');
    c.drawImage(entry.image, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = key;
    c.fillRect(0, 0, out.width, out.height);
    // Multiplying filled the transparent parts too; the picture's own alpha cuts them out.
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(entry.image, 0, 0);
    // Tinted copies count against the budget like the picture itself.
    if (entry.tints.size > 16) {
      decodedPixels -= entry.tintPixels || 0;
      entry.tintPixels = 0;
      entry.tints.clear();
    }
    entry.tints.set(key, out);
    entry.tintPixels = (entry.tintPixels || 0) + out.width * out.height;
    decodedPixels += out.width * out.height;
    return out;
  }
  function drawRect(screen, x, y, w, h, r, g, b, a) {
    if (a <= 0) return;
    if (screen) enterScreen();
    else enterCanvas();
    ctx.fillStyle = rgba(r, g, b, a);
    ctx.fillRect(x, y, w, h);
  }

  // Noto Sans CJK first, in the face of the player's language: the engine lays every text out
  // with its widths, so the lines fit whichever backend draws them. The page's `lang` follows,
  // for the browser's own choice of glyphs and for screen readers.
  const FACES = {
    Japanese: ['ja', '"Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic"'],
    Korean: ['ko', '"Noto Sans CJK KR", "Apple SD Gothic Neo", "Malgun Gothic"'],
    ChineseTraditional: ['zh-Hant', '"Noto Sans CJK TC", "PingFang TC", "Microsoft JhengHei"'],
    ChineseSimplified: ['en', '"Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei"'],
  };
  let font = FACES.Japanese[1] + ', "Noto Sans", sans-serif';
  function setLanguage(language) {
    const [lang, faces] = FACES[language] || ['en', FACES.Japanese[1]];
    font = faces + ', "Noto Sans", sans-serif';
    document.documentElement.lang = lang;
  }
  // The text comes broken into lines by the engine; each line is drawn as it stands.
  function drawText(screen, text, x, y, w, h, rot, r, g, b, a, size, align, bold) {
    if (a <= 0 || size <= 0) return;
    if (screen) enterScreen();
    else enterCanvas();
    ctx.font = (bold ? 'bold ' : '') + size + 'px ' + font;
    if ('fontKerning' in ctx) ctx.fontKerning = 'none';
    const lines = text.split('\n');
    const lineHeight = size * LINE_SPACING;
    const at = place(x, y, w, h, rot);
    ctx.fillStyle = rgba(r, g, b, a);
    ctx.textBaseline = 'middle';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    const tx = align === 0 ? at.x : align === 2 ? at.x + w : 0;
    let ty = -((lines.length - 1) * lineHeight) / 2;
    for (const line of lines) {
      ctx.fillText(line, tx, ty);
      ty += lineHeight;
    }
    ctx.restore();
  }
  // How wide a line is in the browser's own font (the browser test compares it with the
  // engine's widths).
  function measureLine(text, size, bold) {
    ctx.save();
    ctx.font = (bold ? 'bold ' : '') + size + 'px ' + font;
    if ('fontKerning' in ctx) ctx.fontKerning = 'none';
    const width = ctx.measureText(text).width;
    ctx.restore();
    return width;
  }

  // What the first frame would otherwise do first, done while the code is still on its way:
  // the canvas's pixels made, and the game's faces (regular and bold) found and opened.
  function warm() {
    if (drawnFrames > 0) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    for (const bold of [false, true]) {
      ctx.font = (bold ? 'bold ' : '') + '32px ' + font;
      ctx.fillText('Aa\u3042\u4e00', 0, 0);
    }
  }

  // Fetches a picture and decodes it, for a scene that waits for it.
  function preparePicture(path, urgent) {
    const p = loadPicture(path, urgent);
    const entry = pictures.get(path);
    if (!entry) return p;
    entry.wanted = true;
    return p.then(() => (entry.blob ? decode(entry, path) : undefined));
  }
  return {
    loadPicture, preparePicture, pictureStats, frameBegin, frameEnd, drawPicture, drawText, drawRect,
    setLanguage, measureLine, warm, forecast,
    missingPaths: () => missing,
    framesDrawn: () => drawnFrames,
  };
}
