// Keeps every file of the game in the browser's cache, so that a second visit starts and plays
// with no network, and the page can be added to the home screen as an app.
//
// scripts/web writes this file into build/web/ with the two markers below replaced: the build's
// digest and the list of its files. A new build is a new cache; the old one is dropped once the
// new one holds every file, so a visit never mixes the files of two builds.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const CACHE = 'bananabrawl-' + BUILD;

self.addEventListener('install', (event) => {
  // All or nothing: one file that cannot be had fails the install, and the last complete build
  // stays in charge.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('bananabrawl-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The cache first: the files of one build never change. What it does not hold (nothing the
  // game asks for) goes to the network.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((hit) => hit || fetch(request)));
});
