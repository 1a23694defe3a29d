// The installed game's icons, drawn as PNG without any picture library: a door with its
// knob on the game's night blue. A maskable icon keeps the door within the middle circle that
// launchers' masks leave (the inner 80 %).
import zlib from 'node:zlib';

const CRC = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// RGBA pixels -> PNG file bytes.
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (width * 4 + 1)] = 0;
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export function iconPng(size, maskable) {
  const px = Buffer.alloc(size * size * 4);
  const set = (x, y, [r, g, b]) => {
    const i = (y * size + x) * 4;
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  };
  const night = [0x13, 0x20, 0x33];
  const wood = [0xc9, 0xa3, 0x6a];
  const frame = [0x6b, 0x4a, 0x2b];
  // The door's box in the unit square: smaller in a maskable icon's safe zone.
  const k = maskable ? 0.62 : 0.8;
  const dw = 0.55 * k;
  const dh = 0.8 * k;
  const x0 = 0.5 - dw / 2;
  const y0 = 0.5 - dh / 2;
  const f = 0.035 * k;
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const u = (x + 0.5) / size;
      const v = (y + 0.5) / size;
      let c = night;
      if (u >= x0 - f && u <= x0 + dw + f && v >= y0 - f && v <= y0 + dh) c = frame;
      if (u >= x0 && u <= x0 + dw && v >= y0 && v <= y0 + dh) c = wood;
      const kx = x0 + dw * 0.78;
      const ky = y0 + dh * 0.55;
      if (Math.hypot(u - kx, v - ky) < 0.045 * k) c = night;
      set(x, y, c);
    }
  }
  return encodePng(size, size, px);
}
