// The page's last build step (cmake/Web.cmake runs it after the link): the page and its
// manifest from web/, the icons, the service worker with this build's version and files,
// and a gzip and a brotli copy beside every file that compresses.
//
//   node scripts/web-package.mjs WEB_SRC_DIR SITE_DIR [ICON_DIR]
//
// ICON_DIR holds sawfly-256.png and sawfly-512.png when the build draws them; without it the
// icons are drawn here. The version is a hash of everything the page loads, so a new build
// has a new one and the service worker takes it.
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { promisify } from "node:util";
import { brotliCompress, constants, deflateSync, gzip } from "node:zlib";

const [srcDir, site, iconDir] = process.argv.slice(2);
if (!srcDir || !site) {
  console.error("usage: web-package.mjs WEB_SRC_DIR SITE_DIR [ICON_DIR]");
  process.exit(2);
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(join(dir, e.name)) : [join(dir, e.name)]);
}

// ---- icons
mkdirSync(join(site, "icons"), { recursive: true });
for (const size of [256, 512]) {
  const name = `sawfly-${size}.png`;
  if (iconDir && existsSync(join(iconDir, name))) copyFileSync(join(iconDir, name), join(site, "icons", name));
  else writeFileSync(join(site, "icons", name), png(size, drawIcon(size)));
}

// ---- the version and the service worker's list
copyFileSync(join(srcDir, "manifest.webmanifest"), join(site, "manifest.webmanifest"));
const pageTemplate = readFileSync(join(srcDir, "index.html"), "utf8");
const workerTemplate = readFileSync(join(srcDir, "sw.js"), "utf8");
const shipped = ["sawfly.js", "sawfly.wasm", "sawfly.data", "manifest.webmanifest",
  ...filesUnder(join(site, "icons")).map((f) => relative(site, f)),
  ...filesUnder(join(site, "content")).filter((f) => f.endsWith(".json")).map((f) => relative(site, f))].sort();
const hash = createHash("sha256").update(pageTemplate).update(workerTemplate);
for (const f of shipped) hash.update(f).update(readFileSync(join(site, f)));
const version = hash.digest("hex").slice(0, 12);
// The page, the manifest and the icons under their plain names (the browser asks for them so);
// the rest under the version.
const plain = new Set(["manifest.webmanifest", ...shipped.filter((f) => f.startsWith("icons/"))]);
const files = ["index.html", ...shipped.map((f) => (plain.has(f) ? f : `${f}?v=${version}`))];
writeFileSync(join(site, "index.html"), pageTemplate.replaceAll("__SAWFLY_VERSION__", version));
writeFileSync(join(site, "sw.js"),
  `const VERSION = ${JSON.stringify(version)};\nconst FILES = ${JSON.stringify(files, null, 1)};\n\n${workerTemplate}`);
writeFileSync(join(site, "version.txt"), version + "\n");

// ---- compressed copies, made again only for files newer than their copies (on the
// thread pool: brotli at its best takes a while for the levels)
const gzipAsync = promisify(gzip), brotliAsync = promisify(brotliCompress);
let raw = 0, gz = 0, br = 0;
const jobs = [];
for (const f of filesUnder(site)) {
  if (/\.(gz|br)$/.test(f)) {
    if (!existsSync(f.slice(0, -3))) rmSync(f); // its file is gone
    continue;
  }
  if (/\.png$/.test(f)) continue; // compressed already
  const body = readFileSync(f);
  raw += body.length;
  const mtime = statSync(f).mtimeMs;
  const make = async (copy, compress) => {
    if (!existsSync(copy) || statSync(copy).mtimeMs < mtime) writeFileSync(copy, await compress(body));
    return statSync(copy).size;
  };
  jobs.push(make(f + ".gz", (b) => gzipAsync(b, { level: 9 })).then((n) => (gz += n)));
  jobs.push(make(f + ".br", (b) => brotliAsync(b, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length } })).then((n) => (br += n)));
}
await Promise.all(jobs);
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log(`web-package: build ${version}: ${mb(raw)} raw, ${mb(gz)} gzip, ${mb(br)} brotli`);

// ---- the icon: a saw blade under the drone's rope, against the evening sky
function drawIcon(size) {
  const px = Buffer.alloc(size * size * 4);
  const s = size / 256, n = 4; // 4x4 samples a pixel
  const teeth = 14, c = [128, 170];
  const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
  const shade = (x, y) => {
    // in the 256-unit square, y down
    const inRounded = (x0, y0, x1, y1, r) => {
      const dx = Math.max(x0 + r - x, 0, x - (x1 - r)), dy = Math.max(y0 + r - y, 0, y - (y1 - r));
      return dx * dx + dy * dy <= r * r && x >= x0 && x <= x1 && y >= y0 && y <= y1;
    };
    if (!inRounded(8, 8, 248, 248, 52)) return null;
    let col = mix([255, 189, 143], [242, 118, 95], (y - 8) / 240);
    const dx = x - c[0], dy = y - c[1], d = Math.hypot(dx, dy);
    const a = (Math.atan2(dy, dx) + 2 * Math.PI) % ((2 * Math.PI) / teeth) / ((2 * Math.PI) / teeth);
    const rim = 44 + 12 * a; // hooked teeth
    if (Math.abs(x - 128) <= 4 && y >= 78 && y <= c[1]) col = [43, 46, 56];
    if (d <= rim) col = mix([235, 240, 245], [163, 173, 189], (dy + 56) / 112);
    if (d <= 30 && d >= 24) col = [163, 173, 189];
    if (d <= 12) col = [43, 46, 56];
    if (inRounded(92, 50, 164, 88, 16) || (Math.abs(y - 66) <= 6 && x >= 46 && x <= 210)) col = [43, 46, 56];
    if ((Math.abs(x - 50) <= 4 || Math.abs(x - 206) <= 4) && y >= 46 && y <= 66) col = [43, 46, 56];
    if (inRounded(16, 40, 84, 52, 6) || inRounded(172, 40, 240, 52, 6)) col = mix(col, [240, 243, 250], 0.85);
    return col;
  };
  for (let y = 0; y < size; ++y)
    for (let x = 0; x < size; ++x) {
      let r = 0, g = 0, b = 0, hits = 0;
      for (let j = 0; j < n; ++j)
        for (let i = 0; i < n; ++i) {
          const col = shade((x + (i + 0.5) / n) / s, (y + (j + 0.5) / n) / s);
          if (!col) continue;
          r += col[0]; g += col[1]; b += col[2]; ++hits;
        }
      const o = (y * size + x) * 4;
      if (hits) [px[o], px[o + 1], px[o + 2]] = [r / hits, g / hits, b / hits].map(Math.round);
      px[o + 3] = Math.round((255 * hits) / (n * n));
    }
  return px;
}

// RGBA rows as a PNG.
function png(size, rgba) {
  const crcTable = Array.from({ length: 256 }, (_, k) => {
    let c = k;
    for (let i = 0; i < 8; ++i) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const byte of buf) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, "latin1");
    body.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits a channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}
