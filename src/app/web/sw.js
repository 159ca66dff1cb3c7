// Keeps every file of one build in a cache named after the build, so after one visit the game
// opens and plays with no network. A new build's worker fills its own cache and waits until no
// page of the old build is open; it then takes over on the next visit and drops the old cache, so
// one visit never mixes the files of two builds.
"use strict";
const VERSION = "@VERSION@";
const PAGE = "./index.html";
// Besides the page, each file's name carries the build's version (?v=), as the page asks for it.
const FILES = @FILES@;
const CACHE = "nomvia-" + VERSION;

// On a first visit the page has just downloaded these very files: the browser's HTTP cache hands
// them over without a second download, and their versioned names keep another build's copy out.
// A new build's worker takes its files from the network, past the HTTP cache, which a host's
// max-age may have filled with the running build's. Either way the page must be this build's.
async function fill(cache, first) {
  await Promise.all([PAGE, ...FILES].map(async (file) => {
    let response = await fetch(new Request(file, { cache: first ? "force-cache" : "reload" }));
    if (file === PAGE && first && !(await ofThisBuild(response.clone())))
      response = await fetch(new Request(file, { cache: "reload" }));
    if (!response.ok) throw new Error("nomvia: " + file + " answered " + response.status);
    if (file === PAGE && !(await ofThisBuild(response.clone())))
      throw new Error("nomvia: the host still sends another build's page");
    await cache.put(file, response);
  }));
}

async function ofThisBuild(response) {
  return (await response.text()).includes('"' + VERSION + '"');
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => fill(cache, !self.registration.active)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("nomvia-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Everything of the build from its cache (the page's address may carry flags); what is not in it
// from the network. A file asked for under another build's version is never answered with this
// build's copy: a page this worker took over may be of another build. Matching by the cache's name,
// not opening it, never makes anew a cache that a newer worker has dropped.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  if (request.mode !== "navigate" && url.searchParams.has("v") && url.searchParams.get("v") !== VERSION) return;
  const wanted = request.mode === "navigate" ? PAGE : request;
  event.respondWith(caches.match(wanted, { cacheName: CACHE, ignoreSearch: true })
    .then((hit) => hit || fetch(request)));
});
