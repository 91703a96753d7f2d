#include "platform/sdl/platform_services.h"

#include <SDL.h>

#include <iostream>
#include <string>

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
  std::cerr << "log: " << line << "\n";
  if (alsoTo) alsoTo(std::string(line));
}

void DesktopUrlOpener::Open(const std::string& url) {
  std::string target = DesktopUrl(url);
  if (target.empty()) {
    log_.Write("Not opening \"" + url + "\": only web and mail links open.");
    return;
  }
  if (!launch) {
    // Offscreen (tests, screenshots) nobody is there to see a browser: say what would open.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "offscreen") {
      log_.Write("Opening " + target + " (not shown: no display)");
      return;
    }
  }
  bool ok = launch ? launch(target) : SDL_OpenURL(target.c_str()) == 0;
  if (!ok) log_.Write("Could not open " + target + ": " + (launch ? std::string("refused") : std::string(SDL_GetError())));
}

void ClipboardShare::ShareText(const std::string& subject, const std::string& text) {
  (void)subject;
  effects_.toast = SDL_SetClipboardText(text.c_str()) == 0 ? notices().copied : notices().failed;
  effects_.toastTime = kToastSeconds;
}

void RumbleVibration::EnsureControllers() {
  if (tried_) return;
  tried_ = true;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  OpenControllers();
}

void RumbleVibration::OpenControllers() {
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
