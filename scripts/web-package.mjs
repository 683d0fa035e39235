// The page's last build step (cmake/Web.cmake runs it after the link): the page and its
// manifest from web/, the icons, the service worker with this build's version and files,
// and a gzip and a brotli copy beside every file that compresses.
//
//   node scripts/web-package.mjs WEB_SRC_DIR SITE_DIR ICON_DIR
//
// ICON_DIR is the icon theme folder sawfly-icons draws (hicolor/NxN/apps/sawfly.png), the
// same pictures as the desktop's. The version is a hash of everything the page loads, so a
// new build has a new one and the service worker takes it.
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { promisify } from "node:util";
import { brotliCompress, constants, gzip } from "node:zlib";

const [srcDir, site, iconDir] = process.argv.slice(2);
if (!srcDir || !site || !iconDir) {
  console.error("usage: web-package.mjs WEB_SRC_DIR SITE_DIR ICON_DIR");
  process.exit(2);
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(join(dir, e.name)) : [join(dir, e.name)]);
}

// ---- icons
mkdirSync(join(site, "icons"), { recursive: true });
for (const size of [256, 512])
  copyFileSync(join(iconDir, "hicolor", `${size}x${size}`, "apps", "sawfly.png"), join(site, "icons", `sawfly-${size}.png`));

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
