// Page-side helpers: the game's picture read back from its canvas, and positions in it.
// The game's screen has its origin at the bottom-left in drawing-buffer pixels; the page's
// touches are in CSS pixels from the top-left.

// Installs window.sawflyPixels in the page: `probe(spec)` returns what the checks need
// without shipping the whole picture out of the page.
export const pixelHelpers = `
window.sawflyPixels = function (spec) {
  const c = Module.canvas, W = c.width, H = c.height;
  const t = document.createElement("canvas");
  t.width = W; t.height = H;
  const g = t.getContext("2d");
  g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, W, H).data;
  // (x, y) with y up from the bottom row, as the game's screen has it.
  const at = (x, y) => { const i = ((H - 1 - y) * W + x) * 4; return [d[i], d[i + 1], d[i + 2]]; };
  const out = { width: W, height: H, samples: {}, lit: {}, colours: 0 };
  for (const [name, [x, y]] of Object.entries(spec.samples || {})) out.samples[name] = at(x, y);
  for (const [name, r] of Object.entries(spec.rects || {})) {
    let lit = 0, all = 0;
    for (let y = Math.max(0, Math.floor(r[1])); y < Math.min(H, r[1] + r[3]); ++y)
      for (let x = Math.max(0, Math.floor(r[0])); x < Math.min(W, r[0] + r[2]); ++x) {
        const p = at(x, y); ++all;
        lit += p[0] > 235 && p[1] > 235 && p[2] > 235;
      }
    out.lit[name] = { lit, all };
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
