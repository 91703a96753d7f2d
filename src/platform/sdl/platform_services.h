#pragma once
// The desktop's answers to what the game asks of a phone: the log on standard error, links in
// the browser (store links on the store's web site), sharing through the clipboard, and
// vibration as controller rumble or a shake of the drawn screen.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services.h"

namespace tav::sdl {

// The store's web host, used for the app's store links on the desktop.
inline constexpr const char* kStoreWebHost = "play.google.com";

// "market://details?id=X" becomes https://<kStoreWebHost>/store/apps/details?id=X; http, https
// and mailto links pass unchanged; anything else is refused (empty result).
std::string DesktopUrl(const std::string& url);

class StderrLog final : public Log {
 public:
  void Write(std::string_view line) override;
  std::function<void(const std::string&)> alsoTo;  // tests listen here
};

// Opens links in the desktop's browser or mail program; offscreen it only logs what it would open.
// The desktop's opener (xdg-open, open, the Windows shell) runs on a thread of its own and is judged by its exit
// status, since starting it says nothing of whether anything could take the link; the outcome
// reaches the caller from Poll, on the main thread.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(Log& log) : log_(log), finished_(std::make_shared<Finished>()) {}
  using UrlOpener::Open;
  void Open(const std::string& url, Done done) override;
  // Hands the outcomes of finished opens to their callers; the window calls it every frame.
  void Poll();
  // What opens a link in place of the desktop's opener, at once (for tests). True when the link
  // was taken.
  std::function<bool(const std::string&)> launch;

 private:
  // The outcomes not yet handed on. An opener's thread holds it too: an opener that waits for a
  // browser to close must not keep the game from ending, so the thread is not waited for, and
  // what it finishes after the game has gone is dropped with it.
  struct Finished {
    std::mutex mutex;
    std::vector<std::pair<Done, Outcome>> outcomes;
    void Add(Done done, Outcome outcome) {
      std::lock_guard<std::mutex> lock(mutex);
      outcomes.emplace_back(std::move(done), std::move(outcome));
    }
  };
  Log& log_;
  std::shared_ptr<Finished> finished_;
};

// Runs `program` with the link and waits for it: true when it exited with status 0 (false when
// it could not start).
bool RunOpener(const char* program, const std::string& link);
// The desktop's opener (xdg-open; open on macOS; the shell's handler on Windows) for a link.
bool RunDesktopOpener(const std::string& link);

// The desktop's clipboard.
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& text) override;
};

// Things the window shows on top of the scene, driven by the services.
struct ScreenEffects {
  std::string toast;
  float toastTime = 0;  // seconds left
  // Where the toast stands (its lower edge on the canvas) once drawn: it keeps that place while
  // no control comes there.
  std::optional<float> toastBottom;
  float shakeTime = 0;  // seconds left
  void Advance(float dt) {
    toastTime = toastTime > dt ? toastTime - dt : 0;
    if (toastTime == 0) toastBottom.reset();  // the next toast starts from its own place
    shakeTime = shakeTime > dt ? shakeTime - dt : 0;
  }
};

inline constexpr float kToastSeconds = 2.5f;
inline constexpr float kShakeSeconds = 0.35f;

// The notice the window draws near the bottom of the screen for a few seconds.
class ToastNotice final : public Notice {
 public:
  explicit ToastNotice(ScreenEffects& effects) : effects_(effects) {}
  void Show(std::string_view text) override {
    effects_.toast = std::string(text);
    effects_.toastTime = kToastSeconds;
  }

 private:
  ScreenEffects& effects_;
};

class ClipboardShare final : public Share {
 public:
  explicit ClipboardShare(ScreenEffects& effects) : effects_(effects) {}
  bool Available() override { return true; }
  void ShareText(const std::string& subject, const std::string& text) override;

 private:
  ScreenEffects& effects_;
};

// The desktop's vibration: the rumble of every connected game controller that has one, or a
// shake of the drawn screen where none does. The controllers are looked for when the game first
// asks (a scene that vibrates is built), not at start-up.
class RumbleVibration final : public Vibrator {
 public:
  explicit RumbleVibration(ScreenEffects& effects) : effects_(effects) {}
  void Vibrate() override;
  bool HasVibrationDevice() override;
  void ShakeScreen() override { effects_.shakeTime = kShakeSeconds; }
  // Starts the controller subsystem (once) and opens what is connected. Called again when
  // controllers come and go.
  void OpenControllers();
  void CloseControllers();
  ~RumbleVibration() override { CloseControllers(); }

 private:
  void EnsureControllers();
  ScreenEffects& effects_;
  bool tried_ = false;
  std::vector<void*> controllers_;
};

}  // namespace tav::sdl
