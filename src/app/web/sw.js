// Keeps every file of one build in a cache named after the build, so after one visit the game
// opens and plays with no network. A new build's worker fills its own cache and waits until no
// page of the old build is open; it then takes over on the next visit and drops the old cache, so
// one visit never mixes the files of two builds.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "nomvia-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("nomvia-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Everything of the build from its cache (the page's address may carry flags); what is not in it
// from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  const wanted = request.mode === "navigate" ? "./index.html" : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(wanted, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
