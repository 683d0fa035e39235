// The browser build's copy of the content, made at build time (cmake/Web.cmake runs it):
// the JSON files with the whitespace between tokens taken out (the committed files stay as
// the author tool writes them; every number and string is kept byte for byte), and the
// fonts cut down to the glyphs the game's font atlas bakes.
//
//   node scripts/web-pack.mjs CONTENT_DIR BOOT_DIR SITE_DIR FONT...
//
// BOOT_DIR is what the page's package holds (build.json, the main scene, the templates, the
// fonts at the paths the game reads them from); SITE_DIR/content/ holds the level scenes,
// fetched by the page as the game asks for them.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";

const [contentDir, boot, site, ...fonts] = process.argv.slice(2);
if (!contentDir || !boot || !site) {
  console.error("usage: web-pack.mjs CONTENT_DIR BOOT_DIR SITE_DIR FONT...");
  process.exit(2);
}

// Whitespace between JSON tokens dropped; strings (escapes included) untouched.
function minifyJson(text) {
  const out = [];
  let start = 0, inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 92) ++i; // backslash: the next character is part of the string
      else if (c === 34) inString = false;
    } else if (c === 34) {
      inString = true;
    } else if (c === 32 || c === 10 || c === 13 || c === 9) {
      if (i > start) out.push(text.slice(start, i));
      start = i + 1;
    }
  }
  out.push(text.slice(start));
  return out.join("");
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(join(dir, e.name)) : e.name.endsWith(".json") ? [join(dir, e.name)] : []);
}

// Unchanged files keep their time, so later steps redo only what changed.
const kept = new Set();
function write(path, data) {
  kept.add(path);
  mkdirSync(dirname(path), { recursive: true });
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(data))) return;
  writeFileSync(path, data);
}


// Index 0 of the build list is the main scene, needed before the title; the levels after it
// are fetched when the game asks for them.
const build = JSON.parse(readFileSync(join(contentDir, "build.json"), "utf8"));
const levels = new Set((build.scenes || []).slice(1));
let before = 0, after = 0;
for (const file of filesUnder(contentDir)) {
  const name = relative(contentDir, file);
  const text = readFileSync(file, "utf8");
  const small = minifyJson(text);
  // The same document, or the build stops here rather than in a player's page.
  if (JSON.stringify(JSON.parse(small)) !== JSON.stringify(JSON.parse(text)))
    throw new Error(`${file}: the compact copy reads differently`);
  write(join(levels.has(name) ? join(site, "content") : join(boot, "content"), name), small);
  before += Buffer.byteLength(text);
  after += Buffer.byteLength(small);
}

// The atlas bakes Basic Latin and Latin-1 (src/backend/sdl/FontAtlas.cpp): those glyphs are
// kept, with their outlines and advances; hinting, layout tables and names go.
for (const font of fonts) {
  const out = join(boot, font);
  mkdirSync(dirname(out), { recursive: true });
  kept.add(out);
  const r = spawnSync(process.env.PYFTSUBSET || "pyftsubset", [font, "--unicodes=U+0020-007E,U+00A0-00FF",
    "--no-hinting", "--layout-features=", "--name-IDs=", "--drop-tables+=FFTM", `--output-file=${out}`],
    { encoding: "utf8" });
  if (r.error || r.status !== 0)
    throw new Error(`pyftsubset ${font}: ${r.error ? r.error.message : r.stderr} (scripts/bootstrap --web installs fonttools)`);
  before += statSync(font).size;
  after += statSync(out).size;
}
// Files of content that is gone go too.
for (const dir of [boot, join(site, "content")])
  if (existsSync(dir))
    for (const f of filesUnder(dir)) if (!kept.has(f) && !/\.(gz|br)$/.test(f)) rmSync(f);
console.log(`web-pack: content and fonts ${(before / 1e6).toFixed(2)} MB -> ${(after / 1e6).toFixed(2)} MB`);
