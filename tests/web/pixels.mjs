import { inflateSync } from "node:zlib";

// Page-side helpers: the game's picture read back from its canvas, and positions in it.
// The game's screen has its origin at the bottom-left in drawing-buffer pixels; the page's
// touches are in CSS pixels from the top-left.

// Installs window.sawflyPixels in the page: `sawflyPixels(want)` returns what the checks need
// without shipping the whole picture out of the page. The drawing buffer is not kept once
// shown: call it in the frame that drew it (sawfly.afterFrame).
export const pixelHelpers = `
window.sawflyPixels = function (want) {
  const c = Module.canvas, W = c.width, H = c.height;
  const t = document.createElement("canvas");
  t.width = W; t.height = H;
  const g = t.getContext("2d");
  g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, W, H).data;
  // (x, y) with y up from the bottom row, as the game's screen has it.
  const at = (x, y) => { const i = ((H - 1 - y) * W + x) * 4; return [d[i], d[i + 1], d[i + 2]]; };
  const out = { width: W, height: H, samples: {}, lit: {}, colours: 0 };
  for (const [name, [x, y]] of Object.entries(want.samples || {})) out.samples[name] = at(x, y);
  for (const [name, r] of Object.entries(want.rects || {})) {
    let lit = 0, all = 0;
    for (let y = Math.max(0, Math.floor(r[1])); y < Math.min(H, r[1] + r[3]); ++y)
      for (let x = Math.max(0, Math.floor(r[0])); x < Math.min(W, r[0] + r[2]); ++x) {
        const p = at(x, y); ++all;
        lit += p[0] > 235 && p[1] > 235 && p[2] > 235;
      }
    out.lit[name] = { lit, all };
  }
  // The white pixels' left and right ends across the whole width of a band of rows, outside
  // the rects to leave out (x, y, width, height).
  if (want.columns) {
    let left = W, right = -1;
    const skip = (x, y) => (want.columns.exclude || []).some((r) => x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3]);
    for (let y = Math.max(0, want.columns.rows[0]); y < Math.min(H, want.columns.rows[1]); ++y)
      for (let x = 0; x < W; ++x) {
        if (skip(x, y)) continue;
        const p = at(x, y);
        if (p[0] > 235 && p[1] > 235 && p[2] > 235) { left = Math.min(left, x); right = Math.max(right, x); }
      }
    out.ink = right >= 0 ? { left, right } : null;
  }
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add(d[i] | (d[i + 1] << 8) | (d[i + 2] << 16));
  out.colours = seen.size;
  return out;
};
`;

export function diff(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

// The sky's colour at a row, as the desktop picture test works it out: _Bottom at the
// bottom row blending to _Top at the top one.
export function skyAt(layout, y) {
  const H = layout.screen[1];
  const v = y / (H - 1);
  const c = [0, 1, 2].map((i) => layout.skyBottom[i] + (layout.skyTop[i] - layout.skyBottom[i]) * v);
  return c.map((x) => Math.round(Math.min(1, Math.max(0, x)) * 255));
}

// CSS pixels (top-left origin) of a point of the game's screen (bottom-left origin).
export function toCss(layout, css, x, y) {
  const [W, H] = layout.screen;
  return [(x * css.width) / W, ((H - y) * css.height) / H];
}

// A PNG as the browser's screenshots write it (8-bit RGB or RGBA, not interlaced), as
// { width, height, at(x, y) } with y up from the bottom row like the game's screen.
export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === "IDAT") idat.push(body);
    else if (kind === "IEND") break;
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG kind not read here (depth ${depth}, type ${type})`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = out.subarray(y * stride, (y + 1) * stride), up = y ? out.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = up ? up[i] : 0, c = up && i >= channels ? up[i - channels] : 0;
      let p = src[i];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = p & 255;
    }
  }
  return {
    width, height,
    at(x, y) {
      const i = (height - 1 - y) * stride + x * channels;
      return [out[i], out[i + 1], out[i + 2]];
    },
  };
}
