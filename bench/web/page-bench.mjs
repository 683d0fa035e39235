// Figures of the browser build: what the page downloads (raw and gzip), the time from
// navigation to the title screen in headless Chromium on loopback, and the frame rate of
// a level in the page (SwiftShader WebGL 2, autoplayed).
//
//   node bench/web/page-bench.mjs BUILD_DIR      (also writes BUILD_DIR/web-bench.json)
import { readFile, writeFile } from "node:fs/promises";
import { basename, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../../scripts/web-serve.mjs";
import { Browser, sleep } from "../../tests/web/browser.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const runs = Number(process.env.WEB_BENCH_RUNS || 3);
const levelSeconds = Number(process.env.WEB_BENCH_SECONDS || 15);
const BUDGET_GZIP = 10 * 1024 * 1024;
const mb = (n) => (n < 100 * 1024 ? (n / 1024).toFixed(1) + " kB" : (n / 1024 / 1024).toFixed(2) + " MB");
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(buildDir, 0);
const result = { files: {}, raw: 0, gzip: 0, titleMs: [], firstFrameMs: [], fps: null };

async function withPage(fn, scale = 2) {
  const browser = await Browser.launch();
  try {
    return await fn(await browser.newPage({ width: 390, height: 844, scale }));
  } finally {
    await browser.close();
  }
}

try {
  // Everything the page asks for, as the page asks for it.
  const loaded = await withPage(async (page) => {
    await page.goto(server.url);
    await page.waitFor("window.sawfly && sawfly.frames >= 1", "the first frame", 180000);
    return [...page.bytes.values()].map((r) => r.url).filter((u) => u.startsWith(server.url));
  });
  for (const url of new Set(loaded)) {
    const path = new URL(url).pathname;
    const name = path === "/" ? "index.html" : basename(path);
    const body = await readFile(join(buildDir, name));
    const gz = gzipSync(body, { level: 9 }).length;
    result.files[name] = { raw: body.length, gzip: gz };
    result.raw += body.length;
    result.gzip += gz;
  }
  console.log("download (everything the page loads):");
  for (const [name, f] of Object.entries(result.files))
    console.log(`  ${name.padEnd(14)} ${mb(f.raw).padStart(10)} raw ${mb(f.gzip).padStart(10)} gzip`);
  console.log(`  ${"total".padEnd(14)} ${mb(result.raw).padStart(10)} raw ${mb(result.gzip).padStart(10)} gzip` +
    `  (budget ${mb(BUDGET_GZIP)} gzip: ${result.gzip <= BUDGET_GZIP ? "within" : "OVER"})`);

  // Navigation to the title screen, each in a fresh browser (nothing cached, no saves).
  for (let i = 0; i < runs; ++i) {
    const [first, title] = await withPage(async (page) => {
      await page.goto(server.url);
      await page.waitFor("window.sawfly && sawfly.frames >= 1 && sawfly.layout().titleShown === true",
        "the title screen", 180000, 10);
      return page.eval("[sawfly.firstFrameAt, performance.now()]");
    });
    result.firstFrameMs.push(Math.round(first));
    result.titleMs.push(Math.round(title));
  }
  console.log(`navigation to the first frame of the title screen: median ${median(result.firstFrameMs)} ms ` +
    `(runs: ${result.firstFrameMs.join(", ")} ms)`);

  // A level autoplayed in the page: frames counted over a stretch of play, on a phone's
  // screen at pixel ratio 2 and at 1 (a quarter of the pixels).
  result.fps = [];
  for (const scale of [2, 1]) {
    const r = await withPage(async (page) => {
      await page.goto(server.url + "?autoplay&seed=1");
      await page.waitFor(`window.sawfly && sawfly.frames >= 1 && sawfly.state().state === "PLAYING"`, "play", 180000);
      await sleep(2000);
      const [f0, t0] = await page.eval("[sawfly.frames, performance.now()]");
      await sleep(levelSeconds * 1000);
      const [f1, t1, s, w, h] = await page.eval(
        "[sawfly.frames, performance.now(), sawfly.state(), Module.canvas.width, Module.canvas.height]");
      return { scale, width: w, height: h, fps: Math.round(((f1 - f0) * 10000) / (t1 - t0)) / 10, frames: f1 - f0,
        seconds: Math.round(t1 - t0) / 1000, state: s.state, cuts: s.cuts };
    }, scale);
    result.fps.push(r);
    console.log(`level 1 autoplayed, 390x844 CSS px at pixel ratio ${scale} (${r.width}x${r.height}): ${r.fps} fps ` +
      `(${r.frames} frames in ${r.seconds.toFixed(1)} s; ${r.state}, ${r.cuts} cuts)`);
  }
} finally {
  await server.close();
}
await writeFile(join(buildDir, "web-bench.json"), JSON.stringify(result, null, 2) + "\n");
process.exit(result.gzip <= BUDGET_GZIP ? 0 : 1);
