// Drawing the engine's list of a frame on the 2D canvas: pictures (fetched once),
// texts in the browser's own fonts, tinted rectangles. Canvas items are in the game's
// 1080 x 1920 units, mapped through the letterbox; screen items in the element's pixels.
import { assetBytes, assetUrl, fetchBytes, smallerAsset } from './fetching.js';

const CANVAS_W = 1080;
const CANVAS_H = 1920;
// From one line's centre to the next, in ems: the engine's layout uses the same.
const LINE_SPACING = 1.25;

// The width and height a picture's file holds (PNG, WebP), read from its first bytes, or null.
export function pictureSize(b) {
  const tag = (at) => String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]);
  const be32 = (at) => ((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]) >>> 0;
  if (b.length >= 24 && b[0] === 0x89 && tag(1) === 'PNG\r') return { w: be32(16), h: be32(20) };
  if (b.length < 30 || tag(0) !== 'RIFF' || tag(8) !== 'WEBP') return null;
  const chunk = tag(12);
  if (chunk === 'VP8 ') return { w: (b[26] | (b[27] << 8)) & 0x3fff, h: (b[28] | (b[29] << 8)) & 0x3fff };
  if (chunk === 'VP8L') {
    const bits = (b[21] | (b[22] << 8) | (b[23] << 16) | (b[24] << 24)) >>> 0;
    return { w: (bits & 0x3fff) + 1, h: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (chunk === 'VP8X') return { w: 1 + (b[24] | (b[25] << 8) | (b[26] << 16)), h: 1 + (b[27] | (b[28] << 8) | (b[29] << 16)) };
  return null;
}

// `layered: false` draws every call every frame (the tests compare the two ways).
export function createPainter(canvas, log, onFirstFrame, onArrived = () => {}, { layered = true, layerRestMs = 2000 } = {}) {
  const main = canvas.getContext('2d', { alpha: false });
  // Where the calls draw now: the canvas, or the layer below (what stays from frame to frame).
  let ctx = main;

  // Pictures stay as their fetched files (Blobs, held by the browser outside the page's own
  // memory); decoded, they are many times larger, so only the
  // recently drawn ones stay decoded (a phone has little memory for 125 room views): at most
  // four full screens' pixels at the screen's own resolution (8.3 million pixels, 32 MB, where
  // the screen shows the game at its full 1080 x 1920; their tinted copies included), the ones
  // drawn longest ago freed first, never one on the canvas now. A picture is decoded at the
  // size the screen shows it, never larger than its file: a phone that shows the game smaller
  // holds no pixels it cannot show.
  const SCREENS_KEPT = 4;
  const budget = () => Math.round(Math.max(2e6, SCREENS_KEPT * CANVAS_W * CANVAS_H * Math.min(1, box.scale) ** 2));
  const pictures = new Map(); // path -> {blob, size, image, scale, need, decoding, promise, lastDrawn}
  let decodedPixels = 0;
  let frame = 0;
  let failed = 0;
  // Pictures a frame wanted and did not have, since the last frameBegin.
  let missing = [];
  // While held (a first visit, until its first room plays) the connection brings what the
  // player waits for: the small pictures drawn in screen pixels (the house adverts' banners)
  // are not fetched (a full-screen advert, which shows nothing else, is fetched at once), and a
  // picture the site has a lighter copy of, made at the size the canvas shows it, comes as
  // that copy. Let go, the banners come, and the full pictures take the copies' places.
  let holding = false;
  const held = new Set();
  function holdForRoom(on) {
    holding = !!on;
    if (holding) return;
    for (const path of held) {
      loadPicture(path, false);
      pictures.get(path).wanted = true;
    }
    held.clear();
    for (const [path, entry] of pictures) if (entry.small) takeFull(path, entry);
  }
  // The canvas's pixels per game unit (the letterbox), known before the first frame is drawn.
  const canvasScale = () => Math.min(canvas.width / CANVAS_W, canvas.height / CANVAS_H);
  // Where a picture is fetched from now: its lighter copy while that shows it as well.
  function pictureSource(path) {
    const entry = pictures.get(path);
    const small = (entry ? entry.small : holding) ? smallerAsset(path) : null;
    if (small && (entry || canvasScale() <= small.scale + 1e-6)) return { url: small.url, bytes: small.bytes, small: true };
    return { url: assetUrl(path), bytes: assetBytes(path), small: false };
  }
  // The full picture in place of its lighter copy: a copy on the canvas now is decoded again
  // from it, any other copy is let go (decoded from the full file when next drawn).
  function takeFull(path, entry) {
    const url = assetUrl(path);
    if (!url || entry.swapping) return;
    entry.swapping = true;
    // After the copy (still on its way, it would land over the full file).
    Promise.resolve(entry.promise).catch(() => {})
      .then(() => fetchBytes(url, { urgent: false, blob: true }))
      .then((blob) => blob.slice(0, 32).arrayBuffer().then((head) => [blob, head]))
      // After a decode of the copy under way, whose picture would land over the swap.
      .then(([blob, head]) => Promise.resolve(entry.decoding).catch(() => {}).then(() => [blob, head]))
      .then(([blob, head]) => {
        const size = pictureSize(new Uint8Array(head));
        const shown = entry.image && entry.lastDrawn >= frame - 1;
        if (entry.image && !shown) freeImage(entry);
        entry.blob = blob;
        entry.size = size;
        entry.small = false;
        // How much of the file the screen shows is measured again against the full size.
        entry.need = 0;
        if (shown) decode(entry, path, true);
      })
      .catch(() => {}) // the copy stays
      .finally(() => { entry.swapping = false; });
  }

  // Fetched and decoded; `urgent` when a frame wants it now, otherwise in the background.
  function loadPicture(path, urgent = false) {
    let entry = pictures.get(path);
    if (entry) {
      // Still on its way: moved to the front of the queue (once here, it is not asked again).
      if (urgent && !entry.blob && !entry.arrived) {
        const url = entry.small ? smallerAsset(path)?.url : assetUrl(path);
        if (url) fetchBytes(url, { urgent: true, blob: true }).catch(() => {});
      }
      return entry.promise;
    }
    const source = pictureSource(path);
    entry = { blob: null, arrived: false, size: null, image: null, scale: 1, need: 0, decoding: null, promise: null, lastDrawn: frame, small: source.small };
    pictures.set(path, entry);
    const url = source.url;
    if (!url) {
      log(true, 'picture "' + path + '" is not a path below the assets folder');
      entry.promise = Promise.resolve();
      return entry.promise;
    }
    // As a Blob: the browser keeps the file's bytes, the page only what it decodes.
    entry.promise = fetchBytes(url, { urgent, blob: true })
      .then((blob) => {
        entry.arrived = true;
        return blob.slice(0, 32).arrayBuffer().then((head) => [blob, head]);
      })
      .then(([blob, head]) => {
        entry.blob = blob;
        entry.size = pictureSize(new Uint8Array(head));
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
  // The share of its file's pixels that a picture is decoded at: what the screen shows of it
  // where it was drawn (in sixteenths, rounded up), or, not drawn yet, as drawn one to one in
  // the game's units.
  function scaleFor(entry) {
    const shown = entry.need > 0 ? entry.need : Math.min(1, box.scale);
    return Math.min(1, Math.ceil(shown * 16 - 1e-6) / 16);
  }
  function decode(entry, path, sharper = false) {
    if (entry.image && !sharper) return Promise.resolve();
    if (!entry.decoding) {
      const scale = scaleFor(entry);
      entry.decoding = decodeBlob(entry.blob, entry.size, scale)
        .then((image) => {
          // A sharper copy for a picture now shown larger: the old one goes.
          if (entry.image) freeImage(entry);
          entry.image = image;
          entry.scale = entry.size ? scale : 1;
          // Decoded ahead, not drawn yet: the first to go when room is needed.
          if (!entry.wanted) entry.lastDrawn = -1;
          decodedPixels += image.width * image.height;
          // The layer may show the copy this one replaces (or the hole it fills).
          forgetLayer();
          evict();
          onArrived();
        })
        .catch((e) => log(true, 'picture "' + path + '" could not be decoded: ' + e.message))
        .finally(() => { entry.decoding = null; });
    }
    return entry.decoding;
  }
  function decodeBlob(blob, size, scale) {
    if (window.createImageBitmap && size && scale < 1) {
      return createImageBitmap(blob, { resizeWidth: Math.max(1, Math.ceil(size.w * scale)),
        resizeHeight: Math.max(1, Math.ceil(size.h * scale)), resizeQuality: 'high' });
    }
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
      if (decodedPixels >= budget()) return;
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
    if (decodedPixels <= budget()) return;
    const decoded = [...pictures.entries()].filter(([, e]) => e.image && e.blob && e.lastDrawn < frame - 1);
    const order = ([path, e]) => (soon.has(path) ? [1, -soon.get(path)] : [0, e.lastDrawn]);
    decoded.sort((p, q) => {
      const [a, b] = [order(p), order(q)];
      return a[0] - b[0] || a[1] - b[1];
    });
    for (const [, e] of decoded) {
      if (decodedPixels <= budget()) break;
      freeImage(e);
    }
  }
  // A decoded picture and its tinted copies let go (the file stays, to decode again).
  function freeImage(e) {
    decodedPixels -= e.image.width * e.image.height + (e.tintPixels || 0);
    if (e.image.close) e.image.close();
    e.image = null;
    e.tints = null;
    e.tintPixels = 0;
  }
  // A still screen draws no frames: what went out of sight before it is freed all the same, and
  // the layer of what stays (only memory while nothing is drawn) goes too.
  setInterval(() => {
    evict();
    if (layer.canvas && performance.now() - lastFrameAt >= layerRestMs) restLayer();
  }, 1000);
  // Which pictures are decoded and how many pixels they hold (the browser test reads it).
  function pictureStats() {
    const decoded = [];
    const sizes = {};
    const small = [];
    let tints = 0;
    for (const [path, e] of pictures) {
      if (e.image) {
        decoded.push(path);
        sizes[path] = [e.image.width, e.image.height];
      }
      if (e.tints) tints += e.tints.size;
      if (e.small) small.push(path);
    }
    return {
      tints, pictures: pictures.size, decoded: decoded.sort(), decodedPixels, budget: budget(), failed,
      soon: [...soon.keys()], framesMissing, sizes, small: small.sort(),
      layer: { items: layer.keys.length, composed: layer.composed, framesFrom: layer.framesFrom, kept: layer.canvas !== null } };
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

  // What stays the same from one frame to the next (a view's picture with what lies settled on
  // it, the bars) is drawn once into a layer the canvas's size and copied from there while it
  // stays so; only the calls after it are drawn each frame. The layer holds the first calls of
  // the frame, each unchanged since the frame before, drawn over black (`keys`: what each
  // call drew, `fit`: the letterbox and canvas it was drawn for).
  const layer = { canvas: null, ctx: null, keys: [], fit: '', composed: 0, framesFrom: 0 };
  let lastKeys = [];
  let keys = [];
  let calls = [];
  let onLayer = false;
  let looking = false;
  let fit = '';
  function forgetLayer() {
    layer.keys = [];
  }
  // A still screen draws no frames, and the layer then only holds memory (a canvas's worth of
  // pixels): it is let go after `layerRestMs` without a frame, and made again by the next.
  let lastFrameAt = 0;
  function restLayer() {
    forgetLayer();
    if (layer.canvas) {
      layer.canvas.width = 0;
      layer.canvas.height = 0;
    }
    layer.canvas = null;
    layer.ctx = null;
  }
  // A face that arrives draws the same texts otherwise.
  if (document.fonts && document.fonts.addEventListener) document.fonts.addEventListener('loadingdone', forgetLayer);
  // Draws one call of the frame: skipped while the layer holds it, into the layer while it is
  // unchanged since the frame before, on the canvas from the first that is neither.
  function item(kind, draw, args) {
    const key = JSON.stringify([kind, args]);
    const i = keys.length;
    keys.push(key);
    calls.push([draw, args]);
    if (onLayer) {
      if (i < layer.keys.length) {
        if (key === layer.keys[i]) {
          // What it shows is in the layer; the picture stays kept as drawn.
          looking = true;
          draw(...args);
          looking = false;
          return;
        }
        // The layer no longer holds: the canvas gets what the frame drew so far.
        forgetLayer();
        leaveLayer();
        for (const [d, a] of calls.slice(0, i)) d(...a);
      } else if (layered && key === lastKeys[i]) {
        if (ctx !== layer.ctx) {
          enterScreen();
          if (i === 0) composeLayer();
          ctx = layer.ctx;
        }
        const before = missing.length;
        draw(...args);
        // A picture still missing drew nothing: it is no part of the layer.
        if (missing.length === before) layer.keys.push(key);
        else leaveLayer();
        return;
      } else {
        leaveLayer();
      }
    }
    draw(...args);
  }
  // Starts the layer afresh, black, at the canvas's size.
  function composeLayer() {
    if (!layer.canvas) {
      layer.canvas = document.createElement('canvas');
      layer.ctx = layer.canvas.getContext('2d', { alpha: false });
    }
    if (layer.canvas.width !== canvas.width || layer.canvas.height !== canvas.height) {
      layer.canvas.width = canvas.width;
      layer.canvas.height = canvas.height;
    }
    const c = layer.ctx;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = '#000';
    c.fillRect(0, 0, canvas.width, canvas.height);
    layer.fit = fit;
    layer.composed += 1;
  }
  // From here on the calls draw on the canvas, over the layer's copy (which holds the black
  // beside the letterbox too) or over black.
  function leaveLayer() {
    onLayer = false;
    enterScreen();
    ctx = main;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    if (layer.keys.length > 0) {
      ctx.globalCompositeOperation = 'copy';
      ctx.drawImage(layer.canvas, 0, 0);
      ctx.globalCompositeOperation = 'source-over';
      layer.framesFrom += 1;
    } else {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
  }

  function frameBegin(scale, x, y) {
    missing = [];
    box.scale = scale;
    box.x = x;
    box.y = y;
    fit = [scale, x, y, canvas.width, canvas.height].join(',');
    if (layer.fit !== fit || !layered) forgetLayer();
    keys = [];
    calls = [];
    ctx = main;
    inCanvas = false;
    // The canvas is cleared, or the layer copied over it, when the first call draws on it.
    onLayer = true;
  }
  let drawnFrames = 0;
  // Frames drawn without a picture that was not decoded yet (a hole where it belongs).
  let framesMissing = 0;
  function frameEnd() {
    lastFrameAt = performance.now();
    if (onLayer && keys.length < layer.keys.length) {
      // The frame ended inside what the layer holds: the layer shows more than the frame.
      forgetLayer();
      leaveLayer();
      for (const [d, a] of calls) d(...a);
    } else if (onLayer) {
      leaveLayer();
    }
    enterScreen();
    lastKeys = keys;
    if (missing.length > 0) framesMissing += 1;
    frame += 1;
    // Pictures that went out of sight are freed at once when over the budget.
    evict();
    if (drawnFrames++ === 0) onFirstFrame(performance.now());
  }
  function drawPicture(screen, path, x, y, w, h, rot, r, g, b, a, preserve) {
    let entry = pictures.get(path);
    if (!entry && holding && screen && w * h < (canvas.width * canvas.height) / 4) {
      // A house advert's banner picture while the connection is kept for the first room: a
      // hole for now (nothing waits for it), fetched once the room plays.
      held.add(path);
      if (a > 0 && !looking) missing.push(path);
      return;
    }
    if (!entry || !entry.blob) {
      loadPicture(path, true);
      entry = pictures.get(path);
    }
    entry.lastDrawn = frame;
    entry.wanted = true;
    if (entry.size && entry.size.w > 0 && entry.size.h > 0) {
      // How many of the screen's pixels each of the file's pixels covers here.
      const px = screen ? 1 : box.scale;
      entry.need = Math.max(entry.need, Math.min(1, Math.max((w * px) / entry.size.w, (h * px) / entry.size.h)));
      if (entry.image && scaleFor(entry) > entry.scale + 1e-6) decode(entry, path, true);
    }
    if (!entry.image) {
      // Freed to make room, or not fetched yet: decoded for a later frame.
      if (a > 0 && !looking) missing.push(path);
      if (entry.blob) decode(entry, path);
      return;
    }
    if (a <= 0 || looking) return;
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
    if (a <= 0 || looking) return;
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
    // The same words in another face.
    forgetLayer();
  }
  // The text comes broken into lines by the engine; each line is drawn as it stands.
  function drawText(screen, text, x, y, w, h, rot, r, g, b, a, size, align, bold) {
    if (a <= 0 || size <= 0 || looking) return;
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
    main.save();
    main.font = (bold ? 'bold ' : '') + size + 'px ' + font;
    if ('fontKerning' in main) main.fontKerning = 'none';
    const width = main.measureText(text).width;
    main.restore();
    return width;
  }

  // What the first frame would otherwise do first, done while the code is still on its way:
  // the canvas's pixels made, and the game's regular face found and opened (the first scene
  // sets its words in it).
  function warm() {
    if (drawnFrames > 0) return;
    main.setTransform(1, 0, 0, 1, 0, 0);
    main.fillStyle = '#000';
    main.fillRect(0, 0, canvas.width, canvas.height);
    main.font = '32px ' + font;
    main.fillText('Aa', 0, 0);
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
    loadPicture, preparePicture, pictureStats, frameBegin, frameEnd,
    drawPicture: (...args) => item('picture', drawPicture, args),
    drawText: (...args) => item('text', drawText, args),
    drawRect: (...args) => item('rect', drawRect, args),
    setLanguage, measureLine, warm, forecast, holdForRoom, pictureSource,
    // What the game's frames wait for: never a picture held back.
    missingPaths: () => missing.filter((p) => !held.has(p)),
    framesDrawn: () => drawnFrames,
  };
}
