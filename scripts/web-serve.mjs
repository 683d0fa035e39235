// Serves the browser build's site folder on loopback only.
//   node scripts/web-serve.mjs [SITE_DIR] [PORT]      (PORT 0: any free port)
//
// Each file goes out as the best copy the browser accepts (the .br or .gz beside it, with
// Content-Encoding), with an ETag (a request that names it gets 304) and cache headers:
// files asked for under the build's own version (?v=, as the page asks for them) may be kept
// for good; everything else is checked again each time.
//
// Imported, serve(dir, port) resolves to { url, close, requests, setRoot, setOffline }:
// `requests` lists every answer ({ path, status, encoding, bytes, at } with the body's bytes
// as sent and the time it went, ms since the epoch), setRoot serves another folder from the same address (a new build), and
// setOffline(true) drops every connection as a dead network would.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

// The encodings of an Accept-Encoding header that the client takes (q > 0).
export function acceptedEncodings(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) <= 0)) taken.add(name);
  }
  return taken;
}

const NOT_FOUND = Object.assign(new Error("not found"), { code: "ENOENT" });

export function serve(dir, port = 0) {
  let root = resolve(dir);
  let offline = false;
  const requests = [];
  const tags = new Map(); // file -> { mtimeMs, size, etag }

  async function etagOf(file, info) {
    const known = tags.get(file);
    if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known.etag;
    const etag = `"${createHash("sha256").update(await readFile(file)).digest("base64url").slice(0, 22)}"`;
    tags.set(file, { mtimeMs: info.mtimeMs, size: info.size, etag });
    return etag;
  }

  async function version() {
    try {
      return (await readFile(join(root, "version.txt"), "utf8")).trim();
    } catch {
      return null;
    }
  }

  const server = createServer(async (req, res) => {
    if (offline) {
      req.socket.destroy();
      return;
    }
    let path = "?";
    try {
      const url = new URL(req.url, "http://x");
      path = decodeURIComponent(url.pathname);
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      // Nothing outside the site folder, whatever the request's path says.
      if (file !== root && !file.startsWith(root + sep)) throw NOT_FOUND;
      if (!(await stat(file)).isFile()) throw NOT_FOUND;
      const accepted = acceptedEncodings(req.headers["accept-encoding"]);
      let body = file, encoding = null;
      for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (!accepted.has(name)) continue;
        const copy = await stat(file + suffix).catch(() => null);
        if (copy && copy.isFile()) {
          body = file + suffix;
          encoding = name;
          break;
        }
      }
      const info = await stat(body);
      const etag = await etagOf(body, info);
      const v = url.searchParams.get("v");
      const headers = {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cache-Control": v && v === (await version()) ? "public, max-age=31536000, immutable" : "no-cache",
        ETag: etag,
        Vary: "Accept-Encoding",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      const wanted = req.headers["if-none-match"];
      if (wanted && wanted.split(",").some((t) => t.trim().replace(/^W\//, "") === etag)) {
        res.writeHead(304, headers);
        res.end();
        requests.push({ path, status: 304, encoding, bytes: 0, at: Date.now() });
        return;
      }
      const data = await readFile(body);
      headers["Content-Length"] = data.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : data);
      requests.push({ path, status: 200, encoding, bytes: req.method === "HEAD" ? 0 : data.length, at: Date.now() });
    } catch (e) {
      const status = e.code === "ENOENT" || e.code === "ENOTDIR" || e instanceof URIError ? 404 : 500;
      res.writeHead(status, { "Content-Type": "text/plain" });
      res.end(status === 404 ? "not found\n" : "cannot read the file\n");
      requests.push({ path, status, encoding: null, bytes: 0, at: Date.now() });
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      ok({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        setRoot: (d) => {
          root = resolve(d);
          tags.clear();
        },
        setOffline: (o) => {
          offline = o;
          if (o) server.closeIdleConnections?.();
        },
        close: () => new Promise((r) => {
          server.closeAllConnections?.();
          server.close(r);
        }),
      });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || "build-web/site";
  const port = Number(process.argv[3] ?? 8480);
  try {
    await stat(join(dir, "index.html"));
  } catch {
    console.error(`web-serve: no ${join(dir, "index.html")}; run make web first`);
    process.exit(1);
  }
  const { url } = await serve(dir, port).catch((e) => {
    console.error(`web-serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`sawfly is served at ${url} (loopback only; Ctrl-C stops it)`);
}
