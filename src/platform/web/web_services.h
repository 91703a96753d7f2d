#pragma once
// What a browser page answers when the game asks for a phone's services: vibration through the
// page's vibration interface (and a shake of the drawn screen where there is no touch screen),
// sharing through the page's share sheet or its clipboard, and the records kept in the
// browser's storage.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/runtime.h"
#include "engine/services.h"
#include "platform/sdl/platform_services.h"

namespace tav::web {

// Where the records live in the page's file system: the browser's persistent storage.
inline constexpr const char* kRecordsDir = "/records";

class PageVibration final : public Vibrator {
 public:
  explicit PageVibration(sdl::ScreenEffects& effects) : effects_(effects) {}
  void Vibrate() override;
  // A phone: a touch screen and the page's vibration interface.
  bool HasVibrationDevice() override;
  void ShakeScreen() override { effects_.shakeTime = sdl::kShakeSeconds; }

 private:
  sdl::ScreenEffects& effects_;
};

// Links open in a new tab of the browser (store links on the store's web site); the page has no
// threads, so the outcome is known at once.
class PageUrlOpener final : public UrlOpener {
 public:
  explicit PageUrlOpener(Log& log) : log_(log) {}
  using UrlOpener::Open;
  void Open(const std::string& url, Done done) override;

 private:
  Log& log_;
};

// The page's clipboard (it asks the browser; a page without one says so).
class PageClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& text) override;
};

// Installing the page as an app, once the browser has offered it (its beforeinstallprompt event,
// kept by page_pre.js until it is used or the game is installed).
class PageInstall final : public AppInstall {
 public:
  bool Offered() override;
  void Install() override;
};

// Whether the page is played with a keyboard: a device without a touch screen.
bool PageHasKeyboard();

class PageShare final : public Share {
 public:
  explicit PageShare(sdl::ScreenEffects& effects) : effects_(effects) {}
  bool Available() override { return true; }
  void ShareText(const std::string& subject, const std::string& text) override;

 private:
  sdl::ScreenEffects& effects_;
};

// A fingerprint of the folder's files (names, sizes, times, file numbers): it changes whenever a
// record is saved or moved aside.
std::uint64_t FolderStamp(const std::string& dir);

// Sends the records to the browser's storage after every frame in which a record file changed.
// A second tab of the game keeps its records in memory only and never stores them.
class RecordsSync {
 public:
  explicit RecordsSync(std::string dir) : dir_(std::move(dir)) {}
  // The records as the browser's storage holds them (before anything is saved).
  void Begin() { last_ = FolderStamp(dir_); }
  // Called once a frame, after the frame has stepped.
  void AfterFrame();
  bool readOnly() const;

  // A tab that did not save, once the tab that saved has closed: it reads the records as that tab
  // stored them (over what it kept in memory) and saves from then on.
  enum class Handover { None, Reading, Done };
  // Called once a frame, before the frame steps: Reading while the records are read again (the
  // game waits for them), Done once, in the frame after they arrived.
  Handover StepHandover();

 private:
  std::string dir_;
  std::uint64_t last_ = 0;
  bool reading_ = false;
};

// The records handed over as tavrindo-records.zip (a download) and restored from such a file
// (the page's file chooser), read by the game's own reader before anything is replaced.
class PageRecords final : public RecordTransfer {
 public:
  explicit PageRecords(const RecordsSync& sync) : sync_(sync) {}
  void Attach(Runtime& rt) { rt_ = &rt; }
  void Download() override;
  void Upload(std::function<void(Result)> done) override;
  // What the browser said of its storage (page_pre.js asks it for persistence at the first save).
  std::optional<bool> KeptForGood() override;
  // From the page: the chosen file's bytes, or the refusal of one too large to read.
  void Chosen(std::string bytes);
  void TooLarge();

 private:
  void Finish(std::function<Result()> work);
  const RecordsSync& sync_;
  Runtime* rt_ = nullptr;
  std::function<void(Result)> done_;
  std::uint64_t generation_ = 0;
};

}  // namespace tav::web
