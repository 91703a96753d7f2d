/*
 * Turns the game's requests for links, the clipboard and vibration into SDL or system calls. A
 * link is first mapped by DesktopUrl, then handed to a detached thread that runs the opener; the
 * outcome waits in a shared, mutex-guarded list until Poll logs a failure and runs the callback on
 * the thread that calls it. Sharing, and vibrating where no controller rumbles, just set the
 * fields of ScreenEffects.
 */
#include "platform/sdl/platform_services.h"

#include <SDL.h>

#include <cerrno>
#include <iostream>
#include <string>

// A browser page (emscripten says it is unix) starts no programs: SDL opens its links.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "os/os.h"
#include "util/printable.h"

namespace tav::sdl {

std::string DesktopUrl(const std::string& url) {
  const std::string market = "market://details?id=";
  if (url.rfind(market, 0) == 0) {
    std::string id = url.substr(market.size());
    return std::string("https://") + kStoreWebHost + "/store/apps/details?id=" + id;
  }
  for (const char* scheme : {"https://", "http://", "mailto:"})
    if (url.rfind(scheme, 0) == 0) return url;
  return {};
}

void StderrLog::Write(std::string_view line) {
  std::cerr << "log: " << Printable(line) << "\n";
  if (alsoTo) alsoTo(std::string(line));
}

bool RunDesktopOpener(const std::string& link) {
#if defined(__EMSCRIPTEN__)
  return SDL_OpenURL(link.c_str()) == 0;
#else
  return os::OpenWithSystem(link);
#endif
}

bool RunOpener(const char* opener, const std::string& link) {
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
  std::string program = opener;
  std::string arg = link;
  // The argument list takes writable characters, hence the two copies. No shell parses the link:
  // it reaches the program as one argument, whatever characters it has.
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait before the child has ended; waiting again still collects its
  // status.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
  (void)opener;
  return SDL_OpenURL(link.c_str()) == 0;
#endif
}

void DesktopUrlOpener::Poll() {
  std::vector<std::pair<Done, Outcome>> ready;
  {
    std::lock_guard<std::mutex> lock(finished_->mutex);
    // Swapped out under the lock and run after its release: a callback may call Open, whose Add
    // takes the same mutex.
    ready.swap(finished_->outcomes);
  }
  for (auto& [done, outcome] : ready) {
    if (!outcome.opened) log_.Write("Could not open " + outcome.link);
    if (done) done(outcome);
  }
}

void DesktopUrlOpener::Open(const std::string& url, Done done) {
  std::string target = DesktopUrl(url);
  if (target.empty()) {
    log_.Write("Not opening \"" + url + "\": only web and mail links open.");
    // Without a callback there is nobody to tell, and the line above has already logged the
    // refusal.
    if (done) finished_->Add(std::move(done), {false, url});
    return;
  }
  if (!launch) {
    // Offscreen (tests, screenshots) nobody is there to see a browser: say what would open.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "offscreen") {
      log_.Write("Opening " + target + " (not shown: no display)");
      finished_->Add(std::move(done), {true, target});
      return;
    }
  }
  if (launch) {
    finished_->Add(std::move(done), {launch(target), target});
    return;
  }
  // The thread takes its own reference to the list and copies of its values, not `this`, so it may
  // outlive this object.
  std::thread([finished = finished_, target, done = std::move(done)]() mutable {
    bool ok = RunDesktopOpener(target);
    finished->Add(std::move(done), {ok, target});
  }).detach();
}

bool SdlClipboard::SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void ClipboardShare::ShareText(const std::string& subject, const std::string& text) {
  (void)subject;
  effects_.toast = SDL_SetClipboardText(text.c_str()) == 0 ? notices().copied : notices().failed;
  effects_.toastTime = kToastSeconds;
}

void RumbleVibration::EnsureControllers() {
  if (tried_) return;
  // Set before the attempt, so a subsystem that fails to start is not tried again at each call.
  tried_ = true;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  OpenControllers();
}

void RumbleVibration::OpenControllers() {
  // Closing first keeps a repeated call from listing the same controller twice.
  CloseControllers();
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

void RumbleVibration::CloseControllers() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  controllers_.clear();
}

bool RumbleVibration::HasVibrationDevice() {
  EnsureControllers();
  for (void* c : controllers_)
    if (SDL_GameControllerHasRumble(static_cast<SDL_GameController*>(c))) return true;
  return false;
}

void RumbleVibration::Vibrate() {
  EnsureControllers();
  bool rumbled = false;
  for (void* c : controllers_)
    if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), 0xB000, 0xD000, 350) == 0) rumbled = true;
  if (!rumbled) ShakeScreen();
}

}  // namespace tav::sdl
