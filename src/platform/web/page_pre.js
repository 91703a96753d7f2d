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
