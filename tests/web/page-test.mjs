// The browser build in headless Chromium on a phone's screen: the page loads with no
// console error; the title screen shows the sky and the title (in the canvas and in the
// page's screenshot); the first touch starts the sound; a tap changes the theme, a touch
// swipe starts the level and a touch drag steers the drone; a hidden page stops game time
// and pauses, Esc resumes; the autoplayer cuts within 20 s and finishes level 1; progress,
// total and theme survive a reload; a damaged save is moved aside; the mouse is a finger.
//
//   node tests/web/page-test.mjs BUILD_DIR [OUT_DIR]     (screenshots land in OUT_DIR)
//   SAWFLY_DESKTOP=build/sawfly: the desktop program whose --dump-state the page's matches
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { mkdir, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve } from "../../scripts/web-serve.mjs";
import { Browser, sleep } from "./browser.mjs";
import { decodePng, diff, pixelHelpers, skyAt, toCss } from "./pixels.mjs";

const buildDir = resolve(process.argv[2] || "build-web");
const outDir = resolve(process.argv[3] || join(buildDir, "web-test"));
await mkdir(outDir, { recursive: true });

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
  console.log(`-- ${what}`);
}

const server = await serve(buildDir, 0);
const browser = await Browser.launch();
let page;
const started = Date.now();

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
// The sound's Web Audio context, and how many of its voices play.
async function audio() {
  return page.eval(`(() => {
    const c = AL.currentCtx;
    return { state: c ? c.audioCtx.state : "none", time: c ? c.audioCtx.currentTime : 0,
             playing: c ? Object.values(c.sources).filter((s) => s.state === 0x1012).length : 0 };
  })()`);
}
async function key(code, keyName) {
  for (const type of ["keyDown", "keyUp"]) await page.send("Input.dispatchKeyEvent", { type, code, key: keyName });
}
async function shot(name) {
  const file = join(outDir, name);
  const png = await page.screenshot();
  await writeFile(file, png);
  console.log(`   screenshot ${file}`);
  return png;
}
async function openTitle(url) {
  await page.goto(url);
  await page.waitFor("window.sawfly && sawfly.frames >= 10 && sawfly.layout().titleShown === true",
    "the title screen", 180000);
  await page.eval(pixelHelpers);
}
// A finger on the game's screen (bottom-left origin, drawing-buffer pixels).
async function touch(type, L, css, x, y) {
  const [cx, cy] = toCss(L, css, x, y);
  await page.touch(type, cx, cy);
}

try {
  page = await browser.newPage({ width: 390, height: 844, scale: 2 });

  step("first visit: the title screen");
  await openTitle(server.url);
  let L = await layout();
  const css = await cssSize();
  const [W, H] = L.screen;
  check("the canvas fills the portrait screen", css.width === 390 && css.height === 844, `${css.width}x${css.height} CSS px`);
  check("the drawing buffer has the pixel ratio", W === 780 && H === 1688, `${W}x${H}`);
  check("no saved progress on a first visit", L.prefs.CurrentLevel <= 1 && L.prefs.CurrentScore === 0,
    JSON.stringify(L.prefs));
  const rows = [H - 1, H - Math.floor(H / 10), H - Math.floor(H / 5)];
  const samples = Object.fromEntries(rows.map((y) => [`sky${y}`, [2, y]]));
  let px = await page.eval(`sawflyPixels(${JSON.stringify({ samples, rects: { title: L.title } })})`);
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
  const png = decodePng(await shot("title.png"));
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
  const t = L.theme;
  await touch("touchStart", L, css, t[0] + t[2] / 2, t[1] + t[3] / 2);
  await waitFrames(2);
  await touch("touchEnd", L, css, t[0] + t[2] / 2, t[1] + t[3] / 2);
  await waitFrames(5);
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
  px = await page.eval(`sawflyPixels({ rects: { title: ${JSON.stringify(L.title)} } })`);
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

  step("the page hidden and shown again");
  // As a browser tells a page that its tab went to the background.
  const setHidden = (hidden) => page.eval(`(() => {
    Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "${hidden ? "hidden" : "visible"}", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);
  await setHidden(true);
  const hiddenAt = await state();
  await sleep(1500);
  const stillHidden = await state();
  check("no game time passes while hidden", stillHidden.seconds === hiddenAt.seconds,
    `${hiddenAt.seconds} s -> ${stillHidden.seconds} s`);
  await setHidden(false);
  await waitFrames(3);
  S = await state();
  L = await layout();
  check("back on the page, the level waits paused", S.state === "PAUSE" && L.pauseShown === true,
    `state ${S.state}, pause panel ${L.pauseShown}`);
  await shot("paused.png");
  await key("Escape", "Escape");
  await waitFrames(3);
  S = await state();
  check("Esc resumes, as on the desktop", S.state === "PLAYING", S.state);

  step("reload with the autoplayer: the saved theme, then cuts in 20 s");
  // (No --levels: a lost level is retried, not the end of the autoplayer.) From here on the
  // screen has pixel ratio 1: a quarter of the pixels for the software rasteriser, so that
  // a slow machine plays the level in fewer minutes.
  await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
  await openTitle(server.url + "?autoplay");
  L = await layout();
  check("the theme survived the reload", L.prefs.ThemeColor === theme, `${L.prefs.ThemeColor}`);
  const levelBefore = L.prefs.CurrentLevel;
  await page.waitFor(`sawfly.state().state === "PLAYING"`, "the autoplayer's swipe", 30000);
  const t0 = (await state()).seconds;
  await page.waitFor(`sawfly.state().seconds >= ${t0 + 20}`, "20 s of autoplay", 240000, 250);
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
  check("cuts after 20 s of autoplay", S.cuts > 0, JSON.stringify(S));
  await shot("autoplay.png");

  step("the autoplayer finishes level one; the progress is saved");
  await page.waitFor(`sawfly.layout().prefs.CurrentLevel !== ${levelBefore}`, "the next level saved", 360000, 500);
  await waitFrames(5);
  await page.eval("sawfly.saved()");
  L = await layout();
  const levelAfter = L.prefs.CurrentLevel, total = L.prefs.CurrentScore;
  check("the next level and the total are saved", levelAfter === levelBefore + 1, `level ${levelBefore} -> ${levelAfter}, total ${total}`);

  step("plain reload: the progress is there");
  await openTitle(server.url);
  L = await layout();
  S = await state();
  check("the saved level is the one loaded", L.prefs.CurrentLevel === levelAfter && S.level === levelAfter,
    `prefs ${L.prefs.CurrentLevel}, state level ${S.level}`);
  check("the saved total is read back", L.prefs.CurrentScore === total && S.total === Math.trunc(total),
    `prefs ${L.prefs.CurrentScore}, state total ${S.total}`);
  check("the theme is still the chosen one", L.prefs.ThemeColor === theme);
  await shot("reloaded.png");

  step("a damaged save: moved aside, play starts afresh");
  // (After the game's own writes to IndexedDB, one at a time as the game keeps them.)
  await page.eval(`Module.sawflySaved = Module.sawflySaved.then(() => new Promise((ok, fail) => {
    FS.writeFile("/sawfly-data/prefs.db", "not a preference store at all, only text ".repeat(40));
    FS.syncfs(false, (e) => (e ? fail(String(e)) : ok()));
  }))`);
  const logBefore = page.log.length;
  await openTitle(server.url);
  L = await layout();
  const said = page.log.slice(logBefore).find((l) => l.includes("is not a readable preference store"));
  check("the game says so, naming where it went", !!said && /moved it to \S+prefs\.db\.damaged-/.test(said), said || "no log line");
  check("first-run values", L.prefs.CurrentLevel === 1 && L.prefs.CurrentScore === 0 && L.prefs.ThemeColor === 0,
    JSON.stringify(L.prefs));
  const files = await page.eval(`FS.readdir("/sawfly-data").filter((f) => f !== "." && f !== "..")`);
  // The mouse is a finger too: a click on the theme control.
  const [mx, my] = toCss(L, css, L.theme[0] + L.theme[2] / 2, L.theme[1] + L.theme[3] / 2);
  for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
    await page.send("Input.dispatchMouseEvent", { type, x: mx, y: my, button: "left", buttons: type === "mousePressed" ? 1 : 0,
      clickCount: 1 });
    await waitFrames(2);
  }
  await waitFrames(3);
  check("a mouse click works the theme control", (await layout()).prefs.ThemeColor === 1,
    `theme ${(await layout()).prefs.ThemeColor}`);
  check("the damaged file is kept beside the fresh one", files.some((f) => f.startsWith("prefs.db.damaged-")), files.join(" "));
} catch (e) {
  check("the run went through", false, e.stack || String(e));
  if (page) await shot("failure.png").catch(() => {});
} finally {
  if (page) {
    check("no console errors in any load", page.errors.length === 0, page.errors.join("\n     "));
    if (page.log.length) console.log(`   the game's log (${page.log.length} lines), last: ${page.log.slice(-5).join(" | ")}`);
  }
  await browser.close();
  await server.close();
}
console.log(`${failures ? "FAILED" : "passed"}: web page test, ${((Date.now() - started) / 1000).toFixed(0)} s`);
process.exit(failures ? 1 : 0);
