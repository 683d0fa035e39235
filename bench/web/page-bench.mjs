// Figures of the browser build in headless Chromium on loopback (SwiftShader WebGL 2):
//   - the bytes sent to the title screen and for the whole game (compressed, as the server
//     sends them, counted by the server; MB are 10^6 bytes), and the raw size of each file;
//   - the time from navigation to the first frame and to the title screen with its level
//     (a fresh browser each run);
//   - frames per second of level 1, autoplayed, on a 390x844 phone screen at pixel ratios
//     1, 2 and 3 (the drawing buffer is capped at 2).
//
//   node bench/web/page-bench.mjs BUILD_DIR      (also writes BUILD_DIR/web-bench.json)
import { statSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { serve } from "../../scripts/web-serve.mjs";
import { Browser, sleep } from "../../tests/web/browser.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const site = join(buildDir, "site");
const runs = Number(process.env.WEB_BENCH_RUNS || 3);
const levelSeconds = Number(process.env.WEB_BENCH_SECONDS || 15);
const mb = (n) => (n / 1e6).toFixed(3) + " MB";
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(site, 0);
const result = { toTitle: null, wholeGame: null, files: {}, firstFrameMs: [], titleMs: [], fps: [] };

async function withPage(fn, scale = 2) {
  const browser = await Browser.launch();
  try {
    return await fn(await browser.newPage({ width: 390, height: 844, scale }));
  } finally {
    await browser.close();
  }
}
const sum = (rs) => rs.reduce((n, r) => n + r.bytes, 0);
const TITLE = "window.sawfly && sawfly.titleAt !== null";

try {
  // A fresh visit: what is sent up to the title with its level, then everything the service
  // worker keeps.
  await withPage(async (page) => {
    const from = server.requests.length;
    await page.goto(server.url);
    await page.waitFor(TITLE, "the title screen", 180000, 10);
    const titleAt = await page.eval("performance.timeOrigin + sawfly.titleAt");
    const toTitle = server.requests.slice(from).filter((r) => r.at <= titleAt);
    result.toTitle = { bytes: sum(toTitle), requests: toTitle.length };
    await page.waitFor(`navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)`,
      "the service worker", 120000, 250);
    await sleep(3000);
    const all = server.requests.slice(from);
    result.wholeGame = { bytes: sum(all), requests: all.length };
    for (const r of all.filter((x) => x.status === 200)) {
      const name = r.path === "/" ? "index.html" : r.path.slice(1);
      result.files[name] = { sent: r.bytes, encoding: r.encoding, raw: statSync(join(site, name)).size };
    }
  });
  console.log("sent (compressed, as served; raw size beside):");
  for (const [name, f] of Object.entries(result.files))
    console.log(`  ${name.padEnd(30)} ${mb(f.sent).padStart(11)} ${(f.encoding || "-").padEnd(4)} ${mb(f.raw).padStart(11)} raw`);
  console.log(`to the title screen: ${mb(result.toTitle.bytes)} in ${result.toTitle.requests} requests`);
  console.log(`the whole game (twelve levels, service worker's copy): ${mb(result.wholeGame.bytes)} in ` +
    `${result.wholeGame.requests} requests`);

  // Navigation to the title screen's first frame, each in a fresh browser (nothing cached).
  for (let i = 0; i < runs; ++i) {
    const first = await withPage(async (page) => {
      await page.goto(server.url);
      await page.waitFor(TITLE, "the title screen", 180000, 10);
      return page.eval("[sawfly.firstFrameAt, sawfly.titleAt]");
    });
    result.firstFrameMs.push(Math.round(first[0]));
    result.titleMs.push(Math.round(first[1]));
  }
  console.log(`navigation to the first frame: median ${median(result.firstFrameMs)} ms ` +
    `(runs: ${result.firstFrameMs.join(", ")} ms); to the title screen with its level: median ` +
    `${median(result.titleMs)} ms (runs: ${result.titleMs.join(", ")} ms)`);

  // Level 1 autoplayed: frames counted over a stretch of play.
  for (const scale of [1, 2, 3]) {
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
    console.log(`level 1 autoplayed, 390x844 CSS px at pixel ratio ${scale} (drawing buffer ${r.width}x${r.height}): ` +
      `${r.fps} fps (${r.frames} frames in ${r.seconds.toFixed(1)} s; ${r.state}, ${r.cuts} cuts)`);
  }
} finally {
  await server.close();
}
writeFileSync(join(buildDir, "web-bench.json"), JSON.stringify(result, null, 2) + "\n");
