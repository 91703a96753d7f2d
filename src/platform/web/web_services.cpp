/*
 * Gives the game a browser's means to vibrate, share, copy, open links, install, and keep the
 * player's records. Simple requests go into a short script and come back as a number. Records take
 * longer paths: a changed fingerprint of their folder asks the page to store them, and an uploaded
 * file returns through the exported C functions at the end, its work posted to the main thread
 * under the scene that asked for it.
 */
#include "platform/web/web_services.h"

#include "persistence/record_archive.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace tav::web {
namespace {

// FNV-1a over the bytes, for the folder's fingerprint.
void Mix(std::uint64_t& h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// clang-format off
EM_JS(void, PageVibrate, (), {
  try { if (navigator.vibrate) navigator.vibrate(350); } catch (e) {}
});

// A desktop browser can offer navigator.vibrate with no motor behind it, so a touch screen is
// required as well.
EM_JS(int, PageCanVibrate, (), {
  var touch = (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window);
  return touch && typeof navigator.vibrate === 'function' ? 1 : 0;
});

EM_JS(int, PageShareText, (const char* subject, const char* text), {
  var s = UTF8ToString(subject), t = UTF8ToString(text);
  if (navigator.share) {
    // The promise is refused when the player closes the share sheet; the empty handler keeps that
    // from surfacing as an unhandled error.
    navigator.share({ title: s, text: t }).catch(function() {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(t).catch(function() {});
    return 2;
  }
  return 0;
});

EM_JS(int, PageOpen, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank', 'noopener');
  return w === null && !navigator.webdriver ? 0 : 1;
});

EM_JS(int, PageCopy, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
  return 1;
});

EM_JS(int, PageTouchScreen, (), {
  return (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window) ? 1 : 0;
});

EM_JS(void, PageStoreRecords, (), {
  if (Module.tavStoreRecords) Module.tavStoreRecords();
});

// The slice copies the bytes out of the heap, so the caller's buffer may go as soon as this
// returns. The object URL outlives the click by ten seconds, because the click only starts the
// download.
EM_JS(void, PageDownload, (const char* data, int length, const char* name), {
  var blob = new Blob([HEAPU8.slice(data, data + length)], { type: 'application/zip' });
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = UTF8ToString(name);
  document.body.appendChild(a);
  a.click();
  setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 10000);
});

// The file chooser; the chosen file comes back through tav_web_chosen (or tav_web_too_large).
EM_JS(void, PageChooseFile, (void* records, int maxBytes), {
  var input = document.getElementById('upload');
  if (!input) return;
  input.value = "";
  input.onchange = function() {
    var file = input.files && input.files[0];
    if (!file) return;
    // The size is checked before the file is read, so an oversized one takes no memory.
    if (file.size > maxBytes) {
      Module.ccall('tav_web_too_large', null, ['number'], [records]);
      if (Module.tavWake) Module.tavWake('file');
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      // An empty file still gets a one-byte block, so the address is a real one to pass and free.
      // HEAPU8 is used only after the allocation, since growing the memory replaces that view.
      var at = Module._malloc(bytes.length || 1);
      HEAPU8.set(bytes, at);
      Module.ccall('tav_web_chosen', null, ['number', 'number', 'number'], [records, at, bytes.length]);
      Module._free(at);
      // The result waits for a frame, and a resting loop runs none until it is woken.
      if (Module.tavWake) Module.tavWake('file');
    });
  };
  input.click();
});

EM_JS(int, PageInstallOffered, (), {
  return Module.tavInstallPrompt ? 1 : 0;
});

// The browser's install dialog; its offer is used once, whatever the player answers.
EM_JS(void, PageInstallNow, (), {
  var offer = Module.tavInstallPrompt;
  if (!offer) return;
  Module.tavInstallPrompt = null;
  try {
    var shown = offer.prompt();
    if (shown && shown.catch) shown.catch(function () {});
  } catch (e) {}
});

// 1: the browser keeps the page's storage for good; 0: it may clear it; -1: not known (yet).
EM_JS(int, PagePersisted, (), {
  return Module.tavPersisted === true ? 1 : Module.tavPersisted === false ? 0 : -1;
});

EM_JS(int, PageReadOnly, (), {
  return Module.tavReadOnly ? 1 : 0;
});

// The lock that the saving tab held is this tab's now: the records are read again.
EM_JS(int, PageTakeFreedLock, (), {
  if (!Module.tavLockFree || !Module.tavReadRecordsAgain) return 0;
  Module.tavLockFree = false;
  Module.tavReadRecordsAgain();
  return 1;
});

EM_JS(int, PageReadingRecords, (), {
  return Module.tavReadingRecords ? 1 : 0;
});
// clang-format on

}  // namespace

bool PageVibration::HasVibrationDevice() { return PageCanVibrate() != 0; }

void PageVibration::Vibrate() {
  // A phone buzzes; a page without a touch screen shakes the drawn screen as well.
  PageVibrate();
  if (!HasVibrationDevice()) ShakeScreen();
}

// The callback runs before this returns, for a refused link too; then it gets the address as it
// was asked for, since the converted one is empty.
void PageUrlOpener::Open(const std::string& url, Done done) {
  Outcome outcome;
  outcome.link = sdl::DesktopUrl(url);
  if (outcome.link.empty()) {
    log_.Write("Not opening \"" + url + "\": only web and mail links open.");
    outcome.opened = false;
    outcome.link = url;
  } else {
    outcome.opened = PageOpen(outcome.link.c_str()) != 0;
    if (!outcome.opened) log_.Write("Could not open " + outcome.link + " (the browser blocked the new tab)");
  }
  if (done) done(outcome);
}

bool PageClipboard::SetText(const std::string& text) { return PageCopy(text.c_str()) != 0; }

bool PageHasKeyboard() { return PageTouchScreen() == 0; }

void PageShare::ShareText(const std::string& subject, const std::string& text) {
  int how = PageShareText(subject.c_str(), text.c_str());
  if (how == 1) return;  // the share sheet speaks for itself
  effects_.toast = how == 2 ? notices().copied : notices().failed;
  effects_.toastTime = sdl::kToastSeconds;
}

// Hashes names, sizes, times and inodes, not contents, so it is cheap enough for every frame. The
// inode tells a replaced file from the old one even at equal size and time. A file that cannot be
// examined is left out, and a folder that cannot be opened gives the bare starting value.
std::uint64_t FolderStamp(const std::string& dir) {
  std::uint64_t h = 1469598103934665603ull;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0) continue;
    Mix(h, name.data(), name.size());
    std::uint64_t fields[] = {static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtime),
                              static_cast<std::uint64_t>(st.st_mtim.tv_nsec), static_cast<std::uint64_t>(st.st_ino)};
    Mix(h, fields, sizeof fields);
  }
  return h;
}

bool RecordsSync::readOnly() const { return PageReadOnly() != 0; }

// Meant to be called repeatedly: None until the lock is freed, Reading while the page reads, Done
// once, then None again. If the reading has already ended, the first call goes straight to Done.
RecordsSync::Handover RecordsSync::StepHandover() {
  if (!reading_) {
    if (!PageTakeFreedLock()) return Handover::None;
    reading_ = true;
  }
  if (PageReadingRecords()) return Handover::Reading;
  reading_ = false;
  // What was read is what the browser holds: nothing to store until a record changes.
  Begin();
  return Handover::Done;
}

void RecordsSync::AfterFrame() {
  std::uint64_t now = FolderStamp(dir_);
  if (now == last_) return;
  // Remembered before the request, so three files changed in one frame ask for one store, and the
  // next frame asks for none.
  last_ = now;
  PageStoreRecords();
}

bool PageInstall::Offered() { return PageInstallOffered() != 0; }

void PageInstall::Install() { PageInstallNow(); }

std::optional<bool> PageRecords::KeptForGood() {
  int persisted = PagePersisted();
  if (persisted < 0) return std::nullopt;
  return persisted == 1;
}

void PageRecords::Download() {
  std::string zip = PackRecords();
  PageDownload(zip.data(), static_cast<int>(zip.size()), kRecordArchiveName);
}

// The page holds this object's address while the chooser is open, so the object must outlive it.
// If the player picks nothing, `done` is not called; it stays until a later upload replaces it.
void PageRecords::Upload(std::function<void(Result)> done) {
  if (sync_.readOnly()) {
    // Restored records would live in this tab only, and go with it.
    if (done) done(Result::NotStored);
    return;
  }
  done_ = std::move(done);
  generation_ = rt_ ? rt_->sceneGeneration() : 0;
  PageChooseFile(this, static_cast<int>(kMaxRecordArchiveSize));
}

// The file arrives between frames: it is read, and the records replaced, in the next frame, and
// only while the scene that asked for it is still there to say how it went.
void PageRecords::Finish(std::function<Result()> work) {
  if (!rt_ || !done_) return;
  rt_->PostToMainThread(generation_, [this, work = std::move(work)] {
    // The callback is taken out and the member cleared before it runs, so a callback that starts
    // another upload does not have its new one wiped.
    auto done = std::move(done_);
    done_ = nullptr;
    Result result = work();
    if (done) done(result);
  });
}

void PageRecords::Chosen(std::string bytes) {
  Finish([bytes = std::move(bytes), this]() -> Result {
    std::string detail;
    RestoreResult r = RestoreRecords(bytes, &detail);
    if (!detail.empty() && rt_) rt_->log().Write("The uploaded records were not restored: " + detail);
    switch (r) {
      case RestoreResult::Restored: return Result::Restored;
      case RestoreResult::TooLarge: return Result::TooLarge;
      case RestoreResult::Foreign: return Result::Foreign;
      case RestoreResult::Damaged: return Result::Damaged;
      case RestoreResult::Failed: break;
    }
    return Result::Failed;
  });
}

void PageRecords::TooLarge() {
  Finish([this] {
    if (rt_) rt_->log().Write("The uploaded records were not restored: the file is larger than " +
                              std::to_string(kMaxRecordArchiveSize) + " bytes");
    return Result::TooLarge;
  });
}

}  // namespace tav::web

extern "C" {
// Called by name from the chooser's script, hence the C linkage and the keep-alive. The bytes are
// copied by length, because an archive may hold zeros and the page frees its buffer right after
// the call.
EMSCRIPTEN_KEEPALIVE void tav_web_chosen(void* records, const char* data, int length) {
  static_cast<tav::web::PageRecords*>(records)->Chosen(std::string(data, static_cast<std::size_t>(length)));
}
EMSCRIPTEN_KEEPALIVE void tav_web_too_large(void* records) { static_cast<tav::web::PageRecords*>(records)->TooLarge(); }
}
