// Keeps the game's files so that it starts at once, on a weak network as well as with none, and
// from the home screen.
//
// A start is always the kept copy: the page comes from the cache without waiting for the
// network. Behind it the worker asks the server for the page again (a 304 when nothing changed);
// a page that names another build has that build's index.js, index.wasm and index.data fetched in
// the background, and only once all three are kept does the new page replace the old one, so the
// next start plays the new build. The page asks for its files under its build's name
// (index.js?v=BUILD), so one start never mixes the files of two builds.
const CACHE = 'tavrindo-page';
const SCOPE = new URL('./', self.location).href;
const PAGE = new URL('index.html', SCOPE).href;
const BUILD_FILES = ['index.js', 'index.wasm', 'index.data'];
const OTHER_FILES = ['manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

function buildOf(html) {
  const m = /src="index\.js\?v=([0-9a-f]+)"/.exec(html);
  return m ? m[1] : null;
}

function buildUrl(file, build) {
  return new URL(file + '?v=' + build, SCOPE).href;
}

// Asked again each time, so the browser's own copy answers when the server says 304. A request
// that hangs (one bar of signal, a portal holding it) is given up after `seconds`.
async function fetchOk(url, seconds = 0) {
  const stop = new AbortController();
  const timer = seconds > 0 ? setTimeout(() => stop.abort(), seconds * 1000) : null;
  try {
    const res = await fetch(url, { cache: 'no-cache', signal: stop.signal });
    if (!res.ok) throw new Error(url + ': ' + res.status);
    return res;
  } finally {
    if (timer) clearTimeout(timer);
  }
}

async function hex(bytes) {
  return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
    .map((b) => b.toString(16).padStart(2, '0')).join('');
}

// A build's name, as the build gives it (stamp_page.cmake): a digest of its three files' digests.
async function nameOf(fetched) {
  let list = '';
  for (let i = 0; i < BUILD_FILES.length; ++i) {
    list += BUILD_FILES[i] + ' ' + await hex(await fetched[i][1].clone().arrayBuffer()) + '\n';
  }
  return (await hex(new TextEncoder().encode(list))).slice(0, 16);
}

// A file of a new build: the kept file of the old build when the server says it is the same
// (a 304 to its ETag), so a build that changed only index.js sends only index.js.
async function fetchChanged(url, old) {
  const tag = old && old.headers.get('ETag');
  if (!tag) return fetchOk(url);
  const res = await fetch(url, { cache: 'no-store', headers: { 'If-None-Match': tag } });
  if (res.status === 304) return old;
  if (!res.ok) throw new Error(url + ': ' + res.status);
  return res;
}

// One update at a time: two tabs starting together fetch a new build once.
let updating = null;

// Keeps the build that `pageRes` names, then the page itself; builds other than the new one and
// the one it replaces are dropped (a tab still starting on the old build finds its files).
async function keepBuild(pageRes) {
  const html = await pageRes.clone().text();
  const build = buildOf(html);
  if (!build) throw new Error('the page names no build');
  const cache = await caches.open(CACHE);
  const kept = await cache.match(PAGE);
  const keptHtml = kept ? await kept.text() : null;
  if (keptHtml === html) return;
  const oldBuild = keptHtml ? buildOf(keptHtml) : null;
  const fetched = await Promise.all(BUILD_FILES.map(async (f) => {
    const url = buildUrl(f, build);
    const have = await cache.match(url);
    if (have) return [url, have];
    return [url, await fetchChanged(url, oldBuild ? await cache.match(buildUrl(f, oldBuild)) : null)];
  }));
  // The files must be the build the page names (a server half way through putting a new build
  // in place sends some files of each): their digests give the build's name, or nothing changes.
  if (await nameOf(fetched) !== build) throw new Error('the files are not all of build ' + build);
  if (build !== oldBuild) {
    for (const f of OTHER_FILES) {
      const url = new URL(f, SCOPE).href;
      try { fetched.push([url, await fetchOk(url)]); } catch (e) { /* the old one stays */ }
    }
  }
  for (const [url, res] of fetched) await cache.put(url, res);
  // The switch: from here on a start plays the new build.
  await cache.put(PAGE, pageRes);
  for (const req of await cache.keys()) {
    const v = new URL(req.url).searchParams.get('v');
    if (v && v !== build && v !== oldBuild) await cache.delete(req);
  }
}

function update() {
  if (!updating) {
    updating = fetchOk(PAGE, 30).then(keepBuild).finally(() => { updating = null; });
  }
  return updating;
}

self.addEventListener('install', (event) => {
  // The first visit: the page's files are in the browser's own cache by now, so keeping them
  // costs a 304 each.
  event.waitUntil(update().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

async function start(event) {
  const kept = await caches.match(PAGE, { cacheName: CACHE });
  const refresh = update();
  if (kept) {
    event.waitUntil(refresh.catch(() => {}));
    return kept;
  }
  // Nothing kept yet (or the browser dropped it): the network's page.
  refresh.catch(() => {});
  return fetch(event.request);
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  const at = url.origin + url.pathname;
  if (at === SCOPE || at === PAGE) {
    event.respondWith(start(event));
    return;
  }
  // Only the game's own files: anything else (a score service on the same host, its answers)
  // goes to the network untouched and is never kept.
  const name = url.pathname.slice(new URL(SCOPE).pathname.length);
  if (!BUILD_FILES.includes(name) && !OTHER_FILES.includes(name)) return;
  // A build's files and the rest: the kept copy, else the network.
  event.respondWith(caches.match(req, { cacheName: CACHE }).then((hit) => hit || fetch(req)));
});
