// The browser build in headless Chromium on a phone's screen (390x844 CSS px), as a player
// meets it:
//   - a first visit: the bytes sent (counted by the server, as sent) are printed and within
//     budget; the title screen shows the sky and the title (in the frame the game drew and in
//     the page's screenshot); the manifest makes the page installable and the service worker
//     keeps the whole build;
//   - a tap changes the theme and starts the sound, a touch swipe starts the level, a drag
//     steers; a real second tab hides the page, which stops game time and pauses the level;
//     the pause panel offers no QUIT and no keyboard words; RESUME and the pause button are
//     tapped;
//   - the autoplayer plays level 1 while the test taps the panels: the claimed reward is the
//     saved total (more than 0), NEXT LEVEL saves the next level; a reload reads both back;
//   - at pixel ratio 3 the drawing buffer is capped at twice the CSS size and the title lies
//     inside the screen; with the network gone a reload plays from the service worker's copy,
//     with the saves; a new build on the server is the one the next visit gets;
//   - a damaged save is moved aside; the mouse is a finger.
// Any error or warning in the console fails it, and so does any line of the game's log that
// is not on the short list of expected lines below.
//
//   node tests/web/page-test.mjs BUILD_DIR [OUT_DIR]     (screenshots land in OUT_DIR)
//   SAWFLY_DESKTOP=build/sawfly: the desktop program whose --dump-state the page's matches
import { spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { mkdir, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve } from "../../scripts/web-serve.mjs";
import { Browser, sleep } from "./browser.mjs";
import { decodePng, diff, pixelHelpers, skyAt, toCss } from "./pixels.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const site = join(buildDir, "site");
const outDir = resolve(process.argv[3] || join(buildDir, "web-test"));
await mkdir(outDir, { recursive: true });

// The download's budgets: what a fresh visit may be sent in its first 15 s, and the whole
// game (every level), compressed as served.
const FIRST_VISIT_BUDGET = 1.5e6;
const FIRST_VISIT_SECONDS = 15;
const WHOLE_GAME_BUDGET = 3e6;

// The game's log lines that play is expected to write; any other line fails the test. Its
// diagnostics of play (the rig's speeds, a slice skipped ...) are debug lines, which reach
// the log only with ?debug, so none is expected.
const EXPECTED_LOG = [];

// The keys of --dump-state, in its order, from the desktop program when there is one
// (SAWFLY_DESKTOP); without it, the keys every dump has.
const CORE_KEYS = ["state", "phase", "level", "score", "total", "lives", "energy", "cuts", "pickups", "frames", "seconds"];
function desktopDumpKeys() {
  const bin = process.env.SAWFLY_DESKTOP;
  if (!bin || !existsSync(bin)) return null;
  const dir = mkdtempSync(join(tmpdir(), "sawfly-dump-"));
  try {
    const file = join(dir, "state.json");
    const r = spawnSync(bin, ["--headless", "--frames", "1", "--data-dir", dir, "--dump-state", file],
      { encoding: "utf8", timeout: 120000 });
    if (r.status !== 0) throw new Error(`${bin} --dump-state: status ${r.status} ${r.stderr}`);
    const j = JSON.parse(readFileSync(file, "utf8"));
    return { keys: Object.keys(j), pickups: Object.keys(j.pickups) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
const desktopDump = desktopDumpKeys();

let failures = 0;
function check(what, ok, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  if (!ok) failures++;
  return ok;
}
function step(what) {
  console.log(`-- ${what} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
}
const mb = (n) => (n / 1e6).toFixed(3) + " MB";

const server = await serve(site, 0);
const browser = await Browser.launch();
let page;
const started = Date.now();
const gameLog = []; // every page's game log, gathered before each navigation
const spare = mkdtempSync(join(tmpdir(), "sawfly-newbuild-"));

async function frames() {
  return page.eval("sawfly.frames");
}
async function waitFrames(n, what = `${n} frames`) {
  const target = (await frames()) + n;
  await page.waitFor(`sawfly.frames >= ${target}`, what, 60000, 20);
}
async function layout() {
  return page.eval("sawfly.layout()");
}
async function state() {
  return page.eval("sawfly.state()");
}
async function cssSize() {
  return page.eval("({ width: Module.canvas.clientWidth, height: Module.canvas.clientHeight })");
}
// The picture of the frame the game draws next, read in that frame.
async function pixels(want) {
  return page.eval(`sawfly.afterFrame(() => sawflyPixels(${JSON.stringify(want)}))`);
}
// The sound's Web Audio context, and how many of its voices play.
async function audio() {
  return page.eval(`(() => {
    const c = AL.currentCtx;
    return { state: c ? c.audioCtx.state : "none", time: c ? c.audioCtx.currentTime : 0,
             playing: c ? Object.values(c.sources).filter((s) => s.state === 0x1012).length : 0 };
  })()`);
}
async function shot(name) {
  const file = join(outDir, name);
  const png = await page.screenshot();
  await writeFile(file, png);
  console.log(`   screenshot ${file}`);
  return png;
}
async function keepLog() {
  if (!page) return;
  const lines = await page.eval("window.sawfly ? sawfly.log.splice(0) : []").catch(() => []);
  gameLog.push(...lines);
}
// The title screen with the level behind it (the loading cover gone).
async function openTitle(url, { reload = false } = {}) {
  await keepLog();
  if (reload) await page.reload();
  else await page.goto(url);
  await page.waitFor("window.sawfly && sawfly.titleAt !== null && sawfly.frames >= 10 && " +
    "sawfly.layout().titleShown === true && sawfly.layout().loadingShown === false", "the title screen", 180000);
  await page.eval(pixelHelpers);
}
// A finger on the game's screen (bottom-left origin, drawing-buffer pixels).
async function touch(type, L, css, x, y) {
  const [cx, cy] = toCss(L, css, x, y);
  await page.touch(type, cx, cy);
}
// A tap on the button of that name, through the page's touch events.
async function tap(name, what = name) {
  const L = await layout();
  const b = L.buttons.find((x) => x.name === name);
  if (!b) throw new Error(`${what}: no button ${name} to tap (buttons: ${L.buttons.map((x) => x.name).join(" ")})`);
  const css = await cssSize();
  const [x, y] = [b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2];
  await touch("touchStart", L, css, x, y);
  await waitFrames(2);
  await touch("touchEnd", L, css, x, y);
  await waitFrames(3);
}
async function newPage(scale) {
  page = await browser.newPage({ width: 390, height: 844, scale });
}
async function closePage() {
  await keepLog();
  const p = page;
  page = null;
  failuresFrom(p);
  await p.close();
}
const consoleProblems = [];
function failuresFrom(p) {
  consoleProblems.push(...p.errors, ...p.warnings);
}

try {
  step("the server: the copy each client takes, ETags, cache headers");
  const version = readFileSync(join(site, "version.txt"), "utf8").trim();
  const ask = async (path, headers) => {
    const r = await fetch(server.url + path, { headers });
    const body = Buffer.from(await r.arrayBuffer());
    return { status: r.status, encoding: r.headers.get("content-encoding"), etag: r.headers.get("etag"),
      cache: r.headers.get("cache-control"), vary: r.headers.get("vary"), bytes: body.length };
  };
  const wasm = `sawfly.wasm?v=${version}`;
  const cases = [
    ["br, gzip", "br"], ["gzip, deflate", "gzip"], ["br;q=0, gzip", "gzip"], ["identity", null]];
  for (const [accept, want] of cases) {
    const r = await ask(wasm, { "accept-encoding": accept });
    check(`Accept-Encoding "${accept}" gets ${want || "the plain file"}`, r.status === 200 && r.encoding === want &&
      r.vary === "Accept-Encoding", JSON.stringify(r));
  }
  const first = await ask(wasm, { "accept-encoding": "br" });
  const again = await ask(wasm, { "accept-encoding": "br", "if-none-match": first.etag });
  check("a known ETag gets 304 with no body", again.status === 304 && again.bytes === 0, JSON.stringify(again));
  check("the build's versioned files may be kept for good, the page is checked each time",
    /immutable/.test(first.cache) && (await ask("", {})).cache === "no-cache" &&
      (await ask("sawfly.wasm?v=stale", {})).cache === "no-cache", first.cache);
  check("nothing outside the site folder", (await ask("..%2f..%2fCMakeCache.txt", {})).status === 404);
  server.requests.length = 0;

  await newPage(2);

  step("a first visit: the download");
  const visitStart = Date.now();
  await openTitle(server.url);
  const titleMs = Date.now() - visitStart;
  let L = await layout();
  const css = await cssSize();
  const [W, H] = L.screen;
  check("the canvas fills the portrait screen", css.width === 390 && css.height === 844, `${css.width}x${css.height} CSS px`);
  check("the drawing buffer has the pixel ratio", W === 780 && H === 1688, `${W}x${H}`);
  check("no saved progress on a first visit", L.prefs.CurrentLevel <= 1 && L.prefs.CurrentScore === 0,
    JSON.stringify(L.prefs));
  check("the page is this build", (await page.eval("sawfly.version")) === version);
  // The service worker keeps every file of the build (its list is in sw.js).
  const files = await page.waitFor(`navigator.serviceWorker.ready.then(async (r) => {
      const keys = await caches.keys();
      const cache = await caches.open("sawfly-" + sawfly.version);
      const kept = (await cache.keys()).length;
      return navigator.serviceWorker.controller && kept > 10 ? { keys, kept } : null;
    })`, "the service worker's copy", 120000, 500);
  const listed = (readFileSync(join(site, "sw.js"), "utf8").match(/^const FILES = (\[[^\]]*\]);$/m) || [])[1];
  const wanted = listed ? JSON.parse(listed).length : -1;
  check("the service worker keeps the whole build", files.kept === wanted && files.keys.length === 1,
    `${files.kept} of ${wanted} files in ${files.keys.join(" ")}`);
  const remaining = FIRST_VISIT_SECONDS * 1000 - (Date.now() - visitStart);
  if (remaining > 0) await sleep(remaining);
  const titleAt = await page.eval("performance.timeOrigin + sawfly.titleAt");
  const firstVisit = server.requests.filter((r) => r.at <= visitStart + FIRST_VISIT_SECONDS * 1000);
  const sent = firstVisit.reduce((n, r) => n + r.bytes, 0);
  const toTitle = firstVisit.filter((r) => r.at <= titleAt).reduce((n, r) => n + r.bytes, 0);
  const encodings = [...new Set(firstVisit.filter((r) => r.bytes > 0).map((r) => r.encoding || "none"))].join(" ");
  console.log(`   the first ${FIRST_VISIT_SECONDS} s: ${firstVisit.length} requests, ${mb(sent)} sent (${encodings}); ` +
    `${mb(toTitle)} of it before the title, which came after ${(titleMs / 1000).toFixed(1)} s`);
  for (const r of firstVisit) console.log(`     ${r.status} ${(r.encoding || "-").padEnd(4)} ${String(r.bytes).padStart(8)} ${r.path}`);
  check(`at most ${mb(FIRST_VISIT_BUDGET)} sent in the first ${FIRST_VISIT_SECONDS} s`, sent <= FIRST_VISIT_BUDGET, mb(sent));
  const levels = firstVisit.filter((r) => r.path.startsWith("/content/scenes/level") && r.status === 200);
  const levelFiles = readdirSync(join(site, "content", "scenes")).filter((f) => f.endsWith(".json")).length;
  check("the whole game is sent, compressed, within budget", levels.length === levelFiles && sent <= WHOLE_GAME_BUDGET,
    `${levels.length} of ${levelFiles} levels, ${mb(sent)}`);
  check("the program and the levels go out compressed",
    firstVisit.filter((r) => /\.(wasm|data|js|json)$/.test(r.path) && r.bytes > 0).every((r) => r.encoding === "br"),
    encodings);

  step("the title screen");
  const manifest = await page.send("Page.getAppManifest");
  const m = manifest.manifest || {};
  check("the manifest reads without errors: standalone, portrait, icons", manifest.errors.length === 0 &&
    m.display === "kStandalone" && m.orientation === "PORTRAIT" && (m.icons || []).some((i) => i.sizes === "512x512"),
    JSON.stringify({ errors: manifest.errors, display: m.display, orientation: m.orientation, icons: (m.icons || []).length }));
  const installable = await page.send("Page.getInstallabilityErrors");
  check("the browser can install the page", installable.installabilityErrors.length === 0,
    JSON.stringify(installable.installabilityErrors));
  const rows = [H - 1, H - Math.floor(H / 10), H - Math.floor(H / 5)];
  const samples = Object.fromEntries(rows.map((y) => [`sky${y}`, [2, y]]));
  let px = await pixels({ samples, rects: { title: L.title } });
  check("the picture is not flat", px.colours > 100, `${px.colours} colours`);
  for (const y of rows) {
    const want = skyAt(L, y), got = px.samples[`sky${y}`];
    check(`sky at row ${y}`, diff(want, got) <= 12, `got ${got}, sky ${want}`);
  }
  check("the title sits in the upper half", L.title && L.title[1] > H / 2, JSON.stringify(L.title));
  check("white title strokes inside the title's rect", px.lit.title.lit > 200, `${px.lit.title.lit} px`);
  check("no in-game HUD on the title screen", L.hudShown === false);
  // The same checks on the page's screenshot: the canvas is what the page shows, at its
  // full size, with nothing over it.
  const png = decodePng(await shot("title-ratio2.png"));
  check("the screenshot has the drawing buffer's size", png.width === W && png.height === H, `${png.width}x${png.height}`);
  for (const y of rows) {
    const want = skyAt(L, y), got = png.at(2, y);
    check(`screenshot: sky at row ${y}`, diff(want, got) <= 12, `got ${got}, sky ${want}`);
  }
  let litShot = 0;
  for (let y = Math.max(0, Math.floor(L.title[1])); y < Math.min(H, L.title[1] + L.title[3]); ++y)
    for (let x = Math.max(0, Math.floor(L.title[0])); x < Math.min(W, L.title[0] + L.title[2]); ++x) {
      const [r, g, b] = png.at(x, y);
      litShot += r > 235 && g > 235 && b > 235;
    }
  check("screenshot: white title strokes inside the title's rect", litShot > 200, `${litShot} px`);

  const soundBefore = await audio();
  step("a tap on the theme control");
  const themeBefore = L.prefs.ThemeColor;
  await tap("Theme");
  await waitFrames(3);
  L = await layout();
  const theme = L.prefs.ThemeColor;
  check("the theme changes and is saved", theme !== themeBefore, `${themeBefore} -> ${theme}`);
  check("still on the title screen", L.titleShown === true);
  const sound = await audio();
  await sleep(500);
  const later = await audio();
  check("the first touch starts the sound (Web Audio)", later.state === "running" && later.time > sound.time &&
    later.playing > 0, `before the touch ${soundBefore.state}; after it ${later.state}, ${later.playing} voices`);

  step("a touch swipe up the screen");
  const from = [W * 0.5, H * 0.3];
  await touch("touchStart", L, css, from[0], from[1]);
  await waitFrames(1);
  for (let i = 1; i <= 6; ++i) {
    await touch("touchMove", L, css, from[0], from[1] + H * 0.04 * i);
    await waitFrames(1);
  }
  await touch("touchEnd", L, css, from[0], from[1] + H * 0.24);
  await waitFrames(10);
  let S = await state();
  L = await layout();
  check("the swipe starts the level", S.state === "PLAYING", `state ${S.state}`);
  check("the in-game HUD shows, the title has gone", L.hudShown === true && L.titleShown === false);
  await shot("playing.png");

  step("a touch drag steers the drone");
  // Level 1 is short: the drone is read as soon as it has moved (a slow machine's frames
  // are long), and the phase is told with each reading.
  const drone = async () => {
    const [l, s] = [await layout(), await state()];
    return { x: l.droneX, phase: s.phase, text: `x ${l.droneX.toFixed(2)} in ${s.phase}` };
  };
  const until = async (cond, what) => {
    await page.waitFor(`(() => { const x = sawfly.layout().droneX; return ${cond}; })()`, what, 30000, 20).catch(() => {});
    return drone();
  };
  await touch("touchStart", L, css, W * 0.5, H * 0.5);
  await waitFrames(3);
  const centre = await drone();
  await touch("touchMove", L, css, W * 0.1, H * 0.5);
  const left = await until(`x < ${centre.x - 1.5}`, "the drone going left");
  for (let i = 1; i <= 8; ++i) {
    await touch("touchMove", L, css, W * (0.1 + 0.1 * i), H * 0.5);
    await waitFrames(1);
  }
  const right = await until(`x > ${centre.x + 1.5}`, "the drone going right");
  await shot("steered-right.png");
  await touch("touchEnd", L, css, W * 0.9, H * 0.5);
  check("a finger at the left takes the drone left", left.x < centre.x - 1.5, `${centre.text} -> ${left.text}`);
  check("a finger at the right takes it right", right.x > centre.x + 1.5, `${left.text} -> ${right.text}`);
  S = await state();
  check("the level still runs", S.state === "PLAYING", S.state);

  step("another tab in front, then this one again");
  const other = await browser.send("Target.createTarget", { url: "about:blank", newWindow: false, background: false });
  await page.waitFor(`document.visibilityState === "hidden"`, "the page hidden behind the other tab", 10000);
  const hiddenAt = await state();
  await sleep(1500);
  const stillHidden = await state();
  check("no game time passes while hidden", stillHidden.seconds === hiddenAt.seconds,
    `${hiddenAt.seconds} s -> ${stillHidden.seconds} s`);
  await browser.send("Target.closeTarget", { targetId: other.targetId });
  await page.waitFor(`document.visibilityState === "visible"`, "the page in front again", 10000);
  await waitFrames(3);
  S = await state();
  L = await layout();
  check("back on the page, the level waits paused", S.state === "PAUSE" && L.pauseShown === true,
    `state ${S.state}, pause panel ${L.pauseShown}`);
  await shot("paused.png");
  const words = L.texts.map((t) => t.text);
  check("the pause panel offers no QUIT", !L.buttons.some((b) => b.name === "QuitButton") && !words.includes("QUIT"),
    L.buttons.map((b) => b.name).join(" "));
  check("no keyboard words on a touch screen", !words.some((w) => /\b(esc|key|keyboard|press)\b/i.test(w)), words.join(" | "));
  await tap("ResumeButton", "RESUME");
  S = await state();
  check("RESUME, tapped, resumes the level", S.state === "PLAYING", S.state);
  await tap("PauseButton", "the pause button");
  S = await state();
  check("the pause button, tapped, pauses", S.state === "PAUSE" && (await layout()).pauseShown === true, S.state);
  await tap("ResumeButton", "RESUME");
  check("RESUME again", (await state()).state === "PLAYING");
  await closePage();

  step("the autoplayer plays level 1; the panels are tapped");
  // From here on the screen has pixel ratio 1: a quarter of the pixels for the software
  // rasteriser, so that a slow machine plays the level in fewer minutes. The phone vibrates
  // through navigator.vibrate where the browser has one: the calls are counted.
  await newPage(1);
  await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
    window.sawflyVibrations = [];
    if (navigator.vibrate) {
      const vibrate = navigator.vibrate.bind(navigator);
      navigator.vibrate = (p) => { window.sawflyVibrations.push(p); return vibrate(p); };
    }` });
  await openTitle(server.url + "?autoplay&seed=3");
  await page.eval("Module._sawfly_autoplay_leaves_panels(0)");
  // The player has touched the page (a browser vibrates only then); the autoplayer's own
  // touches are the game's, not the page's.
  await page.send("Runtime.evaluate", { expression: "0", userGesture: true });
  L = await layout();
  check("the theme survived the reload", L.prefs.ThemeColor === theme, `${L.prefs.ThemeColor}`);
  const levelBefore = L.prefs.CurrentLevel, totalBefore = L.prefs.CurrentScore;
  await page.waitFor(`sawfly.state().state === "PLAYING"`, "the autoplayer's swipe", 30000);
  const t0 = (await state()).seconds;
  await page.waitFor(`sawfly.state().seconds >= ${t0 + 20} || sawfly.state().state === "GAMEOVER"`,
    "20 s of autoplay", 240000, 250);
  S = await state();
  if (desktopDump) {
    check("the page's state has the keys of the desktop's --dump-state, in its order",
      JSON.stringify(Object.keys(S)) === JSON.stringify(desktopDump.keys) &&
        JSON.stringify(Object.keys(S.pickups)) === JSON.stringify(desktopDump.pickups),
      `page: ${Object.keys(S).join(" ")}; desktop: ${desktopDump.keys.join(" ")}`);
  } else {
    check("the page's state has the keys every --dump-state has (no desktop program to compare with)",
      CORE_KEYS.every((k) => k in S), Object.keys(S).join(" "));
  }
  check("cuts within 20 s of autoplay", S.cuts > 0, JSON.stringify(S));
  await shot("autoplay.png");
  // A lost level is tried again through its panel, twice at most.
  let won = null;
  for (let attempt = 0; attempt < 3 && !won; ++attempt) {
    await page.waitFor(`sawfly.state().state === "GAMEOVER" && sawfly.layout().buttons.some((b) =>
      b.name === "TakeRewardButton" || b.name === "RetryButton")`, "the level's end panel", 420000, 250);
    S = await state();
    if (S.outcome === "won") won = S;
    else {
      console.log(`   the autoplayer lost (${S.outcome}); TRY AGAIN`);
      await tap("RetryButton", "TRY AGAIN");
      await page.waitFor(`sawfly.state().state === "PLAYING"`, "the retried level", 120000);
    }
  }
  if (check("the autoplayer wins level 1", !!won, JSON.stringify(S))) {
    await shot("level-complete.png");
    await tap("TakeRewardButton", "CLAIM");
    await page.waitFor(`sawfly.state().total > ${Math.trunc(totalBefore)}`, "the claimed total", 30000).catch(() => {});
    const claimed = await state();
    check("CLAIM adds the multiplied score to the total", claimed.total === Math.trunc(totalBefore) + claimed.score &&
      claimed.score > 0, `score ${won.score} x ${won.multiplier} -> ${claimed.score}; total ${totalBefore} -> ${claimed.total}`);
    await tap("ContinueButton", "NEXT LEVEL");
    await page.waitFor(`sawfly.layout().prefs.CurrentLevel !== ${levelBefore}`, "the next level saved", 60000, 100);
    await page.eval("sawfly.saved()");
    L = await layout();
    check("NEXT LEVEL saves the next level and the claimed total", L.prefs.CurrentLevel === levelBefore + 1 &&
      L.prefs.CurrentScore === claimed.total && L.prefs.CurrentScore > 0,
      `level ${levelBefore} -> ${L.prefs.CurrentLevel}, total ${L.prefs.CurrentScore}`);
  }
  const vibrations = await page.eval("window.sawflyVibrations");
  if ((await layout()).rumble)
    check("the phone vibrates in play (navigator.vibrate)", vibrations.length > 0,
      `${vibrations.length} calls (${vibrations.slice(0, 8).join(" ")})`);
  else console.log(`   note: the game's haptics are off in this build; navigator.vibrate: ${vibrations.length} calls`);
  const expectedTotal = (await layout()).prefs.CurrentScore, expectedLevel = (await layout()).prefs.CurrentLevel;

  step("plain reload: the progress is there");
  await openTitle(server.url);
  L = await layout();
  S = await state();
  check("the saved level is the one loaded", L.prefs.CurrentLevel === expectedLevel && S.level === expectedLevel,
    `prefs ${L.prefs.CurrentLevel}, state level ${S.level}`);
  check("the saved total is read back", L.prefs.CurrentScore === expectedTotal && S.total === Math.trunc(expectedTotal) &&
    S.total > 0, `prefs ${L.prefs.CurrentScore}, state total ${S.total}`);
  check("the theme is still the chosen one", L.prefs.ThemeColor === theme);
  await shot("reloaded.png");

  step("pixel ratio 3");
  await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await openTitle(server.url);
  L = await layout();
  const [W3, H3] = L.screen;
  check("the drawing buffer is capped at pixel ratio 2", W3 === 780 && H3 === 1688 &&
    (await page.eval("[Module.canvas.width, Module.canvas.height]")).join("x") === "780x1688", `${W3}x${H3}`);
  // The title's white strokes, found across the whole width of its rows (the buttons' white
  // icons left out): none at the screen's edges.
  const buttonRects = L.buttons.map((b) => b.rect);
  const ink = await pixels({ columns: { rows: [Math.floor(L.title[1]), Math.ceil(L.title[1] + L.title[3])],
    exclude: buttonRects } });
  check("the title lies inside the screen", ink.ink && ink.ink.left > 2 && ink.ink.right < W3 - 3 &&
    L.title[1] >= 0 && L.title[1] + L.title[3] <= H3, `ink ${JSON.stringify(ink.ink)}, rect ${JSON.stringify(L.title)}`);
  // What the title's strokes share with the controls beside them, told and not failed: the
  // title screen's layout is the HUD's.
  if (ink.ink) {
    const box = [ink.ink.left, L.title[1], ink.ink.right - ink.ink.left + 1, L.title[3]];
    const over = L.buttons.filter((b) => b.rect[0] < box[0] + box[2] && box[0] < b.rect[0] + b.rect[2] &&
      b.rect[1] < box[1] + box[3] && box[1] < b.rect[1] + b.rect[3]).map((b) => b.name);
    if (over.length) console.log(`   note: the title's row meets ${over.join(", ")} (title ink ${JSON.stringify(box)})`);
  }
  await shot("title-ratio3.png");
  await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });

  step("no network: a reload plays from the service worker's copy");
  server.setOffline(true);
  const before = server.requests.length;
  await openTitle(server.url + "?autoplay&seed=5");
  await page.waitFor(`sawfly.state().state === "PLAYING" && sawfly.state().seconds > 2`, "play offline", 120000);
  L = await layout();
  S = await state();
  check("offline, the game plays with the saves", S.level === expectedLevel && L.prefs.CurrentScore === expectedTotal,
    `level ${S.level}, total ${L.prefs.CurrentScore}`);
  check("and nothing reached the server", server.requests.length === before, `${server.requests.length - before} requests`);
  await shot("offline.png");
  server.setOffline(false);

  step("a new build on the server");
  // The same build under another version: what a new build is to the page and its worker.
  cpSync(site, spare, { recursive: true });
  const next = "0123456789ab";
  for (const f of ["index.html", "sw.js", "version.txt"]) {
    writeFileSync(join(spare, f), readFileSync(join(site, f), "utf8").replaceAll(version, next));
    rmSync(join(spare, f + ".gz"), { force: true });
    rmSync(join(spare, f + ".br"), { force: true });
  }
  server.setRoot(spare);
  await closePage();
  await newPage(1);
  await openTitle(server.url);
  check("the next visit gets the new build", (await page.eval("sawfly.version")) === next, await page.eval("sawfly.version"));
  // The new build's worker keeps its files, then waits for this build's pages to close.
  await page.waitFor(`navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting))`,
    "the new build's worker installed", 120000, 500);
  await closePage();
  // With no page of the old build open, the new worker takes over: seen by the browser
  // before the next visit, which would otherwise race it to the old worker.
  await newPage(1);
  const workers = new Map();
  const seen = (m, p) => {
    if (m === "ServiceWorker.workerVersionUpdated") for (const v of p.versions) workers.set(v.versionId, v.status);
  };
  page.waiters.push(seen);
  await page.send("ServiceWorker.enable");
  for (const until = Date.now() + 60000; ;) {
    const states = [...workers.values()];
    if (states.includes("activated") && !states.some((x) => ["installing", "installed", "activating"].includes(x))) break;
    if (Date.now() > until) throw new Error(`the new worker did not take over: ${states.join(" ")}`);
    await sleep(200);
  }
  page.waiters = page.waiters.filter((w) => w !== seen);
  await page.send("ServiceWorker.disable");
  await openTitle(server.url);
  const swapped = await page.waitFor(`caches.keys().then((k) => k.length === 1 && k[0] === "sawfly-${next}" ? k : null)`,
    "the new build's copy in place of the old", 60000, 500).catch(() => null);
  check("the new build's copy replaces the old one", !!swapped, JSON.stringify(await page.eval("caches.keys()")));
  server.setRoot(site);

  step("a damaged save: moved aside, play starts afresh");
  // (After the game's own writes to IndexedDB, one at a time as the game keeps them.)
  await page.eval(`Module.sawflySaved = Module.sawflySaved.then(() => new Promise((ok, fail) => {
    FS.writeFile("/sawfly-data/prefs.db", "not a preference store at all, only text ".repeat(40));
    FS.syncfs(false, (e) => (e ? fail(String(e)) : ok()));
  }))`);
  await openTitle(server.url);
  L = await layout();
  const lines = await page.eval("sawfly.log");
  const said = lines.find((l) => l.includes("is not a readable preference store"));
  check("the game says so, naming where it went", !!said && /moved it to \S+prefs\.db\.damaged-/.test(said), said || "no log line");
  await page.eval(`sawfly.log = sawfly.log.filter((l) => !l.includes("is not a readable preference store"))`);
  check("first-run values", L.prefs.CurrentLevel === 1 && L.prefs.CurrentScore === 0 && L.prefs.ThemeColor === 0,
    JSON.stringify(L.prefs));
  const stored = await page.eval(`FS.readdir("/sawfly-data").filter((f) => f !== "." && f !== "..")`);
  check("the damaged file is kept beside the fresh one", stored.some((f) => f.startsWith("prefs.db.damaged-")), stored.join(" "));
  // The mouse is a finger too: a click on the theme control.
  const t = L.buttons.find((b) => b.name === "Theme").rect;
  const [mx, my] = toCss(L, await cssSize(), t[0] + t[2] / 2, t[1] + t[3] / 2);
  for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
    await page.send("Input.dispatchMouseEvent", { type, x: mx, y: my, button: "left", buttons: type === "mousePressed" ? 1 : 0,
      clickCount: 1 });
    await waitFrames(2);
  }
  await waitFrames(3);
  check("a mouse click works the theme control", (await layout()).prefs.ThemeColor === 1,
    `theme ${(await layout()).prefs.ThemeColor}`);
} catch (e) {
  check("the run went through", false, e.stack || String(e));
  if (page) await shot("failure.png").catch(() => {});
} finally {
  server.setRoot(site);
  if (page) {
    await keepLog();
    failuresFrom(page);
  }
  check("no console errors or warnings in any load", consoleProblems.length === 0, consoleProblems.join("\n     "));
  const unexpected = gameLog.filter((l) => !EXPECTED_LOG.some((re) => re.test(l)));
  check("the game's log holds only expected lines", unexpected.length === 0,
    `${unexpected.length} of ${gameLog.length}:\n     ${[...new Set(unexpected)].slice(0, 20).join("\n     ")}`);
  await browser.close();
  await server.close();
  rmSync(spare, { recursive: true, force: true });
}
console.log(`${failures ? "FAILED" : "passed"}: web page test, ${((Date.now() - started) / 1000).toFixed(0)} s`);
process.exit(failures ? 1 : 0);
