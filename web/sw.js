// The page's service worker: keeps one build's files so that the game plays offline.
// (scripts/web-package.mjs puts the build's VERSION and FILES above this line.)
//
// Every file but the page itself is asked for under its build's version (?v=), so a cached
// file is never stale: they are served from the cache first. The page is asked of the
// network first, so that a new build is the one a visit gets while online; offline, or on a
// network that does not answer within a few seconds, it is this build's cached page. A new
// build's worker keeps its files beside this one's until no page of this build is open,
// then takes over and drops the older cache.
const CACHE = "sawfly-" + VERSION;
const PAGE = new URL("index.html", self.registration.scope).href;
const NETWORK_WAIT_MS = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("sawfly-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function pageFromNetwork(request) {
  const cached = caches.open(CACHE).then((cache) => cache.match(PAGE));
  const network = fetch(request);
  network.catch(() => {}); // answered from the cache instead
  const late = new Promise((ok) => setTimeout(ok, NETWORK_WAIT_MS, null));
  try {
    const answer = await Promise.race([network, late]);
    if (answer && answer.ok) return answer;
  } catch {
    // offline: this build's page
  }
  return (await cached) || network;
}

async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request);
  if (hit) return hit;
  const answer = await fetch(request);
  if (answer.ok && FILES.some((f) => new URL(f, self.registration.scope).href === request.url))
    await cache.put(request, answer.clone());
  return answer;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(request.mode === "navigate" ? pageFromNetwork(request) : fromCache(request));
});
