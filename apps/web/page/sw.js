// Keeps every file of the site so the game plays offline. make-site fills in
// the list and a version that changes with any file.
//
// A version never mixes with another: the code and the assets are named by
// their content, so a page asks only for its own version's files. The page
// itself comes from the network when it can (a new version starts at the
// next start), from the kept copy when offline.
const VERSION = "dino-puzzle-@VERSION@";
const FILES = @FILES@;
// How long a start waits for the network before it plays the kept copy.
const NETWORK_WAIT_MS = 4000;

// name.HASH.ext: the same name is the same bytes, in any version.
const byContent = (name) => /\.[0-9a-f]{12}\.[a-z.]+$/.test(name);

// A file named by its content and already kept (by an older version, or by
// the page's own fetch) is copied; the rest comes through the browser's HTTP
// cache, which holds what the page has just downloaded.
async function keep(cache, file) {
  const kept = byContent(file) && await caches.match(file);
  if (kept) return cache.put(file, kept);
  return cache.add(file);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION)
    .then((cache) => Promise.all(FILES.map((file) => keep(cache, file))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

function timeout(ms) {
  return new Promise((_, reject) => setTimeout(() => reject(new Error("slow network")), ms));
}

// The page, the manifest and the icons: new from the network when it answers.
async function fresh(request) {
  try {
    const response = await Promise.race([fetch(request), timeout(NETWORK_WAIT_MS)]);
    if (response.ok) return response;
  } catch (e) { /* offline or slow: the kept copy */ }
  const cache = await caches.open(VERSION);
  return (await cache.match(request, { ignoreSearch: true })) ||
    (request.mode === "navigate" && await cache.match("./")) || fetch(request);
}

// Code and assets of one version: kept copy first.
async function file(request) {
  const kept = await caches.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  // A file of this version fetched while its worker is not yet in charge.
  if (response.ok && FILES.includes(new URL(request.url).pathname.split("/").pop())) {
    const copy = response.clone();
    caches.open(VERSION).then((cache) => cache.put(request, copy));
  }
  return response;
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  // Only the site's own files; data services go to the network as usual.
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.split("/").pop();
  event.respondWith(byContent(name) ? file(event.request) : fresh(event.request));
});
