// The page's side of the game, run before the game starts: the records in the browser's
// persistent storage (IndexedDB), one tab that stores them, and the page being hidden.
// When each step of the start was done, on the page's clock (0 is the start of the navigation).
Module.tavStart = Module.tavStart || {};
Module.tavStart.script = performance.now();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.tavStart.preRun = performance.now();
  if (typeof window.tavPlayScript === 'string') FS.writeFile('/play.script', window.tavPlayScript);
  FS.mkdir('/records');
  FS.mount(IDBFS, {}, '/records');
  addRunDependency('tav-records');
  var read = function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('tavrindo: the records could not be read from the browser: ' + err);
      Module.tavStart.records = performance.now();
      removeRunDependency('tav-records');
    });
  };
  // The first tab of the game holds the lock for as long as it is open and stores the records;
  // a second tab reads them, says so, and stores nothing until the first one closes: then it
  // takes the lock, reads the records again and stores from then on.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('tavrindo-records', { ifAvailable: true }, function (lock) {
      if (!lock) {
        Module.tavReadOnly = true;
        read();
        navigator.locks.request('tavrindo-records', function () {
          Module.tavLockFree = true;  // the game's next frame reads the records again
          Module.tavWake('records');
          return new Promise(function () {});
        });
        return undefined;
      }
      read();
      return new Promise(function () {});
    });
  } else {
    read();
  }
});

// The tab has taken the lock from a tab that closed: the records as that tab stored them replace
// what this tab kept in memory, and from then on this tab stores them.
Module.onRuntimeInitialized = function () { Module.tavStart.runtime = performance.now(); };
Module.tavReadingRecords = false;
Module.tavReadRecordsAgain = function () {
  Module.tavReadingRecords = true;
  FS.syncfs(true, function (err) {
    // Unread records are never stored over: the tab then stays one that does not save.
    if (err) console.error('tavrindo: the records could not be read from the browser: ' + err);
    else Module.tavReadOnly = false;
    Module.tavReadingRecords = false;
  });
};

// Whether the browser keeps the records for good (Module.tavPersisted: true, false, or not known
// yet). At the first save the page asks it to: a browser that decides by itself (how much the
// player uses the game, whether it is installed) answers without asking the player.
Module.tavPersistAsked = false;
if (navigator.storage && navigator.storage.persisted) {
  navigator.storage.persisted().then(function (kept) {
    if (Module.tavPersisted === undefined) Module.tavPersisted = kept;
  }, function () {});
}
function tavAskToKeep() {
  if (Module.tavPersistAsked || Module.tavPersisted === true || !navigator.storage || !navigator.storage.persist) return;
  Module.tavPersistAsked = true;
  navigator.storage.persist().then(function (kept) { Module.tavPersisted = kept; }, function () {});
}

// Stores the records folder in the browser; a request while one is on its way follows it.
Module.tavStoring = false;
Module.tavStores = 0;
var tavStoreAgain = false;
Module.tavStoreRecords = function () {
  if (Module.tavReadOnly || !Module.calledRun) return;
  if (Module.tavStoring) {
    tavStoreAgain = true;
    return;
  }
  Module.tavStoring = true;
  FS.syncfs(false, function (err) {
    Module.tavStoring = false;
    if (err) console.error('tavrindo: the records could not be stored in the browser: ' + err);
    else Module.tavStores++;
    if (!err) tavAskToKeep();
    if (tavStoreAgain) {
      tavStoreAgain = false;
      Module.tavStoreRecords();
    }
  });
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') {
    Module.tavAway = true;
    Module.tavStoreRecords();
  }
});
window.addEventListener('resize', function () {
  Module.tavResized = true;
});
window.addEventListener('pagehide', function () {
  Module.tavStoreRecords();
});

// The game's loop rests while its picture stands still (page_rest.cpp): whatever the player does
// to the page, and the page coming back into view, starts it again. Listened for in the capture
// phase, before SDL's own handlers queue the event for the next frame.
Module.tavResting = false;
Module.tavWakes = {};
Module.tavWake = function (why) {
  if (!Module.tavResting || !Module.tavGame) return;
  Module.tavResting = false;
  if (Module.tavWakeTimer) clearTimeout(Module.tavWakeTimer);
  Module.tavWakeTimer = 0;
  Module.tavWakes[why] = (Module.tavWakes[why] || 0) + 1;
  Module._tav_web_wake(Module.tavGame);
};
['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'mousedown', 'mousemove', 'mouseup',
  'touchstart', 'touchmove', 'touchend', 'touchcancel', 'keydown', 'keyup', 'wheel', 'focus', 'blur',
  'resize'].forEach(function (type) {
  window.addEventListener(type, function () { Module.tavWake('input'); }, { capture: true, passive: true });
});
document.addEventListener('visibilitychange', function () { Module.tavWake('visibility'); });

// The back button: the game keeps an entry of its own in the history while back has something to
// do in it (web_back.cpp); going back from that entry is Escape for the game.
window.addEventListener('popstate', function () {
  var s = Module.tavBack;
  if (!s) return;
  if (s.state === 'leaving') {
    s.state = 'none';
    return;
  }
  if (s.state !== 'armed' || !Module.tavGame) return;
  s.state = 'none';
  s.presses++;
  Module._tav_web_back(Module.tavGame);
});

// The safe-area insets in CSS pixels (top, right, bottom, left), measured again whenever they
// may have changed; the game's next frame keeps its canvas out of them.
Module.tavInsets = [0, 0, 0, 0];
Module.tavInsetsChanged = false;
(function () {
  var probe = document.getElementById('insets');
  if (!probe) return;
  var measure = function () {
    var st = getComputedStyle(probe);
    var now = [st.paddingTop, st.paddingRight, st.paddingBottom, st.paddingLeft].map(function (v) {
      var n = parseFloat(v);
      return isFinite(n) && n > 0 ? n : 0;
    });
    if (now.join() === Module.tavInsets.join()) return;
    Module.tavInsets = now;
    Module.tavInsetsChanged = true;
    Module.tavWake('insets');
  };
  measure();
  window.addEventListener('resize', measure);
  if (typeof ResizeObserver === 'function') new ResizeObserver(measure).observe(probe, { box: 'border-box' });
})();

// Where the browser offers to install the game as an app, it says so before it would show its own
// banner: the offer is kept for the settings page's install card (web_services.cpp), and goes
// once used or once the game is installed.
Module.tavInstallPrompt = null;
window.addEventListener('beforeinstallprompt', function (e) {
  e.preventDefault();
  Module.tavInstallPrompt = e;
  Module.tavWake('install');
});
window.addEventListener('appinstalled', function () {
  Module.tavInstallPrompt = null;
  Module.tavWake('install');
});

// The screen stays on during a level (the game says when, web_phone.cpp): the browser lets the
// lock go whenever the page is hidden, so it is asked for again when the page comes back.
Module.tavAwake = { wanted: false, lock: null, asking: false, refused: false, requests: 0 };
Module.tavKeepAwake = function (wanted) {
  var a = Module.tavAwake;
  if (wanted === a.wanted && (!wanted || a.lock || a.asking || a.refused)) return;
  a.wanted = wanted;
  if (!wanted) {
    if (a.lock) a.lock.release().catch(function () {});
    a.lock = null;
    return;
  }
  if (!navigator.wakeLock || document.visibilityState !== 'visible') return;
  a.asking = true;
  a.requests++;
  navigator.wakeLock.request('screen').then(function (lock) {
    a.asking = false;
    if (!a.wanted) {
      lock.release().catch(function () {});
      return;
    }
    a.lock = lock;
    lock.addEventListener('release', function () { if (a.lock === lock) a.lock = null; });
  }, function () {
    // Refused (no permission, a battery saver): asked again when the page next comes into view.
    a.asking = false;
    a.refused = true;
  });
};
document.addEventListener('visibilitychange', function () { Module.tavAwake.refused = false; });

// The group's score service, where the page's address names one: the game's requests
// (web_client_fetch.cpp) go through the browser's fetch, which the service worker leaves alone,
// with no cookies, no redirect and a cap on the answer. Nothing goes to a host until the player
// has said yes to it; the yes is kept in the browser for that service, a no holds for the tab.
Module.tavScores = { base: '', host: '', state: 'none', held: [], sent: 0, asked: 0 };
var tavScoresKey = 'tavrindo-scores-confirmed';
function tavConfirmedServices() {
  try {
    var list = JSON.parse(localStorage.getItem(tavScoresKey) || '[]');
    return Array.isArray(list) ? list : [];
  } catch (e) {
    return [];
  }
}
Module.tavScoresService = function (base, host) {
  var s = Module.tavScores;
  s.base = base;
  s.host = host;
  s.state = tavConfirmedServices().indexOf(base) >= 0 ? 'yes' : 'unasked';
};
function tavAnswer(id, status, bytes, error) {
  var n = bytes ? bytes.length : 0;
  var at = n > 0 ? Module._malloc(n) : 0;
  if (n > 0) HEAPU8.set(bytes, at);
  var e = error || '';
  var eAt = Module._malloc(lengthBytesUTF8(e) + 1);
  stringToUTF8(e, eAt, lengthBytesUTF8(e) + 1);
  try {
    Module._tav_web_answer(id, status, at, n, eAt);
  } finally {
    if (at) Module._free(at);
    Module._free(eAt);
  }
  Module.tavWake('answer');
}
// Reads an answer's body up to `max` bytes; a longer one is no answer.
function tavReadCapped(res, max) {
  var tooLong = function () { return new Error('the answer is longer than ' + max + ' bytes'); };
  if (!res.body || !res.body.getReader) {
    return res.arrayBuffer().then(function (b) {
      if (b.byteLength > max) throw tooLong();
      return new Uint8Array(b);
    });
  }
  var reader = res.body.getReader(), parts = [], size = 0;
  var step = function () {
    return reader.read().then(function (got) {
      if (got.done) {
        var all = new Uint8Array(size), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all;
      }
      size += got.value.length;
      if (size > max) {
        reader.cancel().catch(function () {});
        throw tooLong();
      }
      parts.push(got.value);
      return step();
    });
  };
  return step();
}
function tavSend(id, r) {
  var s = Module.tavScores;
  s.sent++;
  var stop = new AbortController();
  var late = false;
  var timer = setTimeout(function () { late = true; stop.abort(); }, Math.max(1, r.totalMs));
  var headers = {};
  if (r.method === 'POST') headers['Content-Type'] = 'application/json';
  if (r.installId) headers['X-Install-Id'] = r.installId;
  fetch(r.url, {
    method: r.method, headers: headers, body: r.method === 'POST' ? r.body : undefined, mode: 'cors',
    credentials: 'omit', cache: 'no-store', redirect: 'error', referrerPolicy: 'no-referrer', signal: stop.signal,
  }).then(function (res) {
    return tavReadCapped(res, r.maxBytes).then(function (bytes) { return [res.status, bytes]; });
  }).then(function (got) {
    clearTimeout(timer);
    tavAnswer(id, got[0], got[1], '');
  }, function (e) {
    clearTimeout(timer);
    tavAnswer(id, 0, null, late ? 'no answer within ' + r.totalMs / 1000 + ' s' : String((e && e.message) || e));
  });
}
Module.tavFetch = function (id, r) {
  var s = Module.tavScores;
  if (s.state === 'yes') return tavSend(id, r);
  // Answered later, never inside the game's own call.
  if (s.state === 'no') return setTimeout(function () { tavAnswer(id, 0, null, 'the player did not send to ' + s.host); }, 0);
  s.held.push([id, r]);
  if (s.state === 'unasked') {
    s.state = 'asking';
    s.asked++;
    Module.tavScoresShowAsk();
  }
};
// The question, over the game, in the player's language (the game sets the texts).
Module.tavScoresShowAsk = function () {
  var s = Module.tavScores, t = Module.tavScoresTexts;
  var box = document.getElementById('scores-ask');
  if (!box || !t || s.state !== 'asking') return;
  var text = document.getElementById('scores-ask-text');
  var parts = t.ask.split('{host}');
  text.textContent = '';
  parts.forEach(function (p, i) {
    if (i > 0) {
      var b = document.createElement('b');
      b.textContent = s.host;
      text.appendChild(b);
    }
    text.appendChild(document.createTextNode(p));
  });
  document.getElementById('scores-send').textContent = t.send;
  document.getElementById('scores-keep').textContent = t.keep;
  box.hidden = false;
};
Module.tavScoresAnswer = function (yes) {
  var s = Module.tavScores;
  if (s.state !== 'asking') return;
  s.state = yes ? 'yes' : 'no';
  document.getElementById('scores-ask').hidden = true;
  if (yes) {
    var list = tavConfirmedServices();
    if (list.indexOf(s.base) < 0) list.push(s.base);
    try { localStorage.setItem(tavScoresKey, JSON.stringify(list)); } catch (e) {}
  }
  var held = s.held;
  s.held = [];
  held.forEach(function (h) { Module.tavFetch(h[0], h[1]); });
  if (Module.canvas) Module.canvas.focus();
};
(function () {
  var send = document.getElementById('scores-send'), keep = document.getElementById('scores-keep');
  if (send) send.addEventListener('click', function () { Module.tavScoresAnswer(true); });
  if (keep) keep.addEventListener('click', function () { Module.tavScoresAnswer(false); });
})();
