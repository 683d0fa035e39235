// Headless Chromium driven over its DevTools protocol, through the pipe Chromium opens on
// fds 3 and 4 (no port, no WebSocket, nothing from npm). One browser, one page.
//
//   const b = await Browser.launch();         // SwiftShader WebGL 2, no display
//   const page = await b.newPage({ width: 390, height: 844, scale: 2 });
//   await page.goto(url);  await page.eval("1 + 1");  await b.close();
//
// A command that fails rejects with the browser's message; the browser dying rejects every
// pending command. Console errors, uncaught exceptions and failed loads are kept in
// `page.errors`, console and browser warnings in `page.warnings`, other console lines in
// `page.log` (the game's own log is not in the console: the page keeps it in `sawfly.log`).
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function chromiumPath() {
  return process.env.CHROMIUM || "/usr/bin/chromium";
}

export class Browser {
  static async launch({ extraArgs = [] } = {}) {
    const profile = await mkdtemp(join(tmpdir(), "sawfly-chromium-"));
    const args = [
      "--headless=new",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--remote-debugging-pipe",
      `--user-data-dir=${profile}`,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-extensions",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      "--mute-audio",
      "--ignore-gpu-blocklist",
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
      ...extraArgs,
      "about:blank",
    ];
    const proc = spawn(chromiumPath(), args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const b = new Browser(proc, profile);
    await new Promise((ok, fail) => {
      proc.once("spawn", ok);
      proc.once("error", (e) => fail(new Error(`cannot start ${chromiumPath()}: ${e.message}`)));
    });
    await b.send("Browser.getVersion");
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map(); // sessionId -> (method, params) => void
    this.stderr = "";
    this.closed = false;
    proc.stdio[2].on("data", (d) => {
      this.stderr = (this.stderr + d).slice(-20000);
    });
    let buffer = Buffer.alloc(0);
    proc.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const msg = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(msg);
      }
    });
    proc.once("exit", (code, signal) => {
      this.closed = true;
      const why = new Error(`chromium ended (${signal || code}); its last words:\n${this.stderr.slice(-3000)}`);
      for (const { fail } of this.pending.values()) fail(why);
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.fail(new Error(`${p.method}: ${msg.error.message}${msg.error.data ? " " + msg.error.data : ""}`));
      else p.ok(msg.result);
      return;
    }
    const l = this.listeners.get(msg.sessionId || "");
    if (l) l(msg.method, msg.params);
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error(`${method}: chromium has ended`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((ok, fail) => {
      this.pending.set(id, { ok, fail, method });
      this.proc.stdio[3].write(JSON.stringify(msg) + "\0");
    });
  }

  async newPage({ width = 390, height = 844, scale = 2, mobile = true } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.set(sessionId, (m, p) => page.onEvent(m, p));
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Log.enable");
    await page.send("Network.enable");
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    if (!this.closed) {
      this.send("Browser.close").catch(() => {});
      await new Promise((ok) => {
        const t = setTimeout(() => {
          this.proc.kill("SIGKILL");
          ok();
        }, 5000);
        this.proc.once("exit", () => {
          clearTimeout(t);
          ok();
        });
      });
    }
    await rm(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.warnings = [];
    this.log = [];
    this.bytes = new Map(); // url -> encoded bytes received
    this.waiters = [];
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  onEvent(method, p) {
    if (method === "Runtime.consoleAPICalled") {
      const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(" ");
      if (p.type === "error" || p.type === "assert") this.errors.push(`console.${p.type}: ${text}`);
      else if (p.type === "warning") this.warnings.push(`console.warn: ${text}`);
      else this.log.push(text);
    } else if (method === "Runtime.exceptionThrown") {
      const d = p.exceptionDetails;
      this.errors.push(`uncaught: ${d.exception ? d.exception.description || d.exception.value : d.text}`);
    } else if (method === "Log.entryAdded") {
      const where = `${p.entry.text}${p.entry.url ? " (" + p.entry.url + ")" : ""}`;
      if (p.entry.level === "error") this.errors.push(`log: ${where}`);
      else if (p.entry.level === "warning") this.warnings.push(`log: ${where}`);
    } else if (method === "Network.responseReceived") {
      this.bytes.set(p.requestId, { url: p.response.url, bytes: 0 });
    } else if (method === "Network.loadingFinished") {
      const r = this.bytes.get(p.requestId);
      if (r) r.bytes = p.encodedDataLength;
    }
    for (const w of this.waiters.slice()) w(method, p);
  }

  waitEvent(name, timeoutMs = 30000) {
    return new Promise((ok, fail) => {
      const t = setTimeout(() => {
        this.waiters = this.waiters.filter((x) => x !== w);
        fail(new Error(`no ${name} within ${timeoutMs} ms`));
      }, timeoutMs);
      const w = (m, p) => {
        if (m !== name) return;
        clearTimeout(t);
        this.waiters = this.waiters.filter((x) => x !== w);
        ok(p);
      };
      this.waiters.push(w);
    });
  }

  async goto(url, timeoutMs = 60000) {
    const loaded = this.waitEvent("Page.loadEventFired", timeoutMs);
    const r = await this.send("Page.navigate", { url });
    if (r.errorText) throw new Error(`cannot open ${url}: ${r.errorText}`);
    await loaded;
  }

  async reload(timeoutMs = 60000) {
    const loaded = this.waitEvent("Page.loadEventFired", timeoutMs);
    await this.send("Page.reload", { ignoreCache: true });
    await loaded;
  }

  // The value of a page expression (promises are awaited).
  // A page whose main thread never comes back (a hung frame) fails after `timeoutMs`.
  async eval(expression, timeoutMs = 90000) {
    let timer;
    const hung = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`page: no answer within ${timeoutMs / 1000} s (a hung frame?) to ${expression}`)), timeoutMs);
    });
    const r = await Promise.race([this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true }), hung])
      .finally(() => clearTimeout(timer));
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`page: ${d.exception ? d.exception.description || d.exception.value : d.text} in ${expression}`);
    }
    return r.result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error naming `what`.
  async waitFor(expression, what, timeoutMs = 60000, everyMs = 100) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expression);
      if (v) return v;
      if (Date.now() > until) throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
      await sleep(everyMs);
    }
  }

  async close() {
    this.browser.listeners.delete(this.sessionId);
    await this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }

  async screenshot() {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(r.data, "base64");
  }

  // One finger: CSS pixels from the page's top-left corner.
  touch(type, x, y) {
    const points = type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    return this.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }
}

export function sleep(ms) {
  return new Promise((ok) => setTimeout(ok, ms));
}
