#include "platform/web/web_services.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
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
EM_JS(int, PageVibrate, (), {
  var touch = (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window);
  try { if (navigator.vibrate) navigator.vibrate(350); } catch (e) {}
  return touch ? 1 : 0;
});

EM_JS(int, PageShareText, (const char* subject, const char* text), {
  var s = UTF8ToString(subject), t = UTF8ToString(text);
  if (navigator.share) {
    navigator.share({ title: s, text: t }).catch(function() {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(t).catch(function() {});
    return 2;
  }
  return 0;
});

EM_JS(void, PageStoreRecords, (), {
  if (Module.tavStoreRecords) Module.tavStoreRecords();
});

EM_JS(int, PageReadOnly, (), {
  return Module.tavReadOnly ? 1 : 0;
});
// clang-format on

}  // namespace

void PageVibration::Vibrate() {
  // A phone buzzes; a page without a touch screen shakes the drawn screen instead.
  if (!PageVibrate()) effects_.shakeTime = sdl::kShakeSeconds;
}

void PageShare::ShareText(const std::string& subject, const std::string& text) {
  int how = PageShareText(subject.c_str(), text.c_str());
  if (how == 1) return;  // the share sheet speaks for itself
  effects_.toast = how == 2 ? notices().copied : notices().failed;
  effects_.toastTime = sdl::kToastSeconds;
}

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

void RecordsSync::AfterFrame() {
  std::uint64_t now = FolderStamp(dir_);
  if (now == last_) return;
  last_ = now;
  PageStoreRecords();
}

}  // namespace tav::web
