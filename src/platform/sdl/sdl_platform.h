#pragma once
// The SDL2 back-end: a portrait window (or an offscreen one), the frame loop, input turned into
// the engine's pointer events, keys and axes, the audio channels, and every service a Runtime
// needs. The game never sees any of it: it gets `Services` and an `Input`.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_pacer.h"
#include "engine/clocks.h"
#include "engine/no_ads_sdk.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/script/runner.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/event_moments.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/platform_services.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text.h"

namespace tav::sdl {

inline constexpr const char* kWindowTitle = "Tavrindo";
inline constexpr float kMaxFrameSeconds = 0.1f;
inline constexpr float kFadeSeconds = 0.25f;
inline constexpr float kWheelUnits = 120.0f;  // layout units per wheel notch

// The frame's elapsed seconds from a performance counter. A scene that moves things per frame
// gets at most kMaxFrameSeconds, so a stall does not make it jump; a scene that times reactions
// gets the real length of every frame. A stretch the window spent minimised or hidden never
// lands in the next frame, in any scene.
class FrameTimer {
 public:
  explicit FrameTimer(double countsPerSecond) : perSecond_(countsPerSecond) {}
  // The window is away: the game does not advance while it is.
  void Away() { away_ = true; }
  // The seconds since the last frame, at counter value `now`; capped unless `realTime`.
  float Next(std::uint64_t now, bool realTime = false);

 private:
  double perSecond_;
  std::uint64_t last_ = 0;
  bool started_ = false;
  bool away_ = false;
};

// How long the window's presents take. A present returns some time after the display has the
// picture: an X server shows it as it takes it, then answers the present's sync, and the game may
// not run again at once (it may even stand still in the present). Took() says how much of this
// present counts before the picture is on the display: no more than the quickest of the last
// few presents, so a present that was held up never moves the picture's moment past the press
// that saw it.
class PresentTimes {
 public:
  double Took(double seconds);

 private:
  static constexpr int kKept = 15;
  std::array<double, kKept> last_{};
  int next_ = 0;
  int count_ = 0;
};

struct WindowConfig {
  int width = 540;
  int height = 960;
  std::string font = kDefaultFont;
  bool offscreen = false;  // no display: the offscreen video driver, a hidden window
  bool sound = true;
  std::string renderDriver;  // "software", "opengl", ...; empty: the best SDL finds
  std::optional<std::uint64_t> seed;  // fixed random draws
  std::optional<UtcTime> now;         // a clock the script can set; otherwise the system's UTC
};

// Stable names for key presses: "Escape", "Space", "Return", "0".."9", "A".."Z", "F1".."F12",
// "Left", "Right", "Up", "Down", "Backspace", "Tab"; others as SDL names them. The keys of the
// characters "<", "=" and ">" have no name here: they come as typed text.
std::string KeyName(SDL_Keycode key);
// The name of a key press that arrives as typed text: "<", "=" or ">" (with shift or without,
// whatever the keyboard layout needs for them); empty for any other text.
std::string TextKeyName(std::string_view typed);

// The window's icon, 64x64, drawn in code (the caller frees it).
SDL_Surface* MakeWindowIcon();

// Window points to drawable pixels (they differ on HiDPI screens).
Vec2 WindowToPixel(Vec2 point, int windowW, int windowH, int pixelW, int pixelH);

class SdlPlatform {
 public:
  SdlPlatform();
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window, the renderer, the font and the sound. False with a message for the player.
  bool Init(const WindowConfig& config, std::string& error);
  Services services();
  // The user's data folder for the game (SDL_GetPrefPath), empty if there is none.
  static std::string PrefPath();

  // Plays until the window closes. Returns the exit status.
  int Play(Runtime& rt);
  // Reads the window's events; with `forGame`, pointer, keys and axes go to the game.
  void PumpEvents(Runtime& rt, bool forGame);
  void OnKeyEvent(Runtime& rt, const SDL_Event& ev, bool forGame, Moment moment);
  void OnPointerEvent(Runtime& rt, const SDL_Event& ev, bool forGame, Moment moment);
  // The game's part of a frame; a window's own frames pass their moments, scripted ones none.
  void StepGame(Runtime& rt, float dt, std::optional<FrameMoments> moments = std::nullopt);
  // One frame as the window runs it: the game steps `dt`, then the frame is drawn and shown if
  // it differs from the last one shown. Returns whether it was.
  bool StepAndDraw(Runtime& rt, float dt, std::optional<FrameMoments> moments = std::nullopt);
  // The moments of the frame that steps at `now` (MonotonicSeconds()): its span from the last
  // step, and when the last frame was shown. None for the first frame and the first one after
  // LoseMoments (their elapsed seconds are made up, not measured).
  std::optional<FrameMoments> MomentsAt(double now);
  void LoseMoments() { lastStep_.reset(); }
  const EventMoments& eventMoments() const { return moments_; }
  // Draws the current state (effects advance by `dt`) and presents it, if it changed.
  bool Draw(Runtime& rt, float dt);
  // The two halves of Draw: the fade, toast and shake move on; the frame is drawn and shown
  // (only if it looks different from the last one shown, unless `force`).
  void AdvanceEffects(Runtime& rt, float dt);
  bool Render(Runtime& rt, bool force = false);
  // The display's refresh rate in Hz, 0 when unknown.
  double RefreshRate() const;
  long framesPresented() const { return presented_; }
  // Whether the window is on the offscreen video driver (nobody sees it but a screenshot).
  bool offscreen() const;

  // The last drawn frame.
  bool SavePng(const std::string& file, std::string& error);
  bool ReadFrame(std::vector<std::uint32_t>& argb, int& width, int& height);  // 0xAARRGGBB
  Letterbox letterbox() const { return Letterbox::Fit(pixelW_, pixelH_, insets_); }
  // The device's safe-area insets, in drawable pixels (a page learns them from its browser).
  void SetSafeInsets(SafeInsets insets);
  // A window point (mouse coordinates) on the canvas, y up.
  Vec2 WindowToCanvas(Vec2 windowPoint) const;

  std::string rendererName() const;
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  SceneRenderer& renderer() { return *sceneRenderer_; }
  FontSet& fonts() { return fonts_; }
  SdlAudio& audio() { return audio_; }
  StderrLog& log() { return log_; }
  DesktopUrlOpener& urls() { return urls_; }
  ScreenEffects& effects() { return effects_; }
  ManualClock* manualClock() { return manualClock_.get(); }
  SDL_Window* window() { return window_; }
  SDL_Renderer* sdlRenderer() { return renderer_; }

 private:
  void UpdateSizes();
  void BuildFrame(Runtime& rt);
  void SetIcon();
  void HandlePointer(Runtime& rt, PointerEvent::Type type, Vec2 windowPoint, InputDevice device, Moment moment);
  bool Away() const;

  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The frame shown last: its look, and whether something (a resize, an uncovered window, a lost
  // device) wants it drawn again even so.
  std::uint64_t shownDigest_ = 0;
  bool redraw_ = true;
  bool refreshStale_ = true;
  long presented_ = 0;
  bool built_ = false;
  int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
  bool fullscreen_ = false;
  SafeInsets insets_;
  SDL_Rect windowed_{0, 0, 0, 0};  // the window's place and size before it went fullscreen
  bool quit_ = false;
  // When presses happened, and when the last frame stepped and was shown.
  EventMoments moments_;
  std::optional<double> lastStep_;
  std::optional<double> lastShown_;
  PresentTimes presents_;

  FontSet fonts_;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  SdlAudio audio_;
  StderrLog log_;
  DesktopUrlOpener urls_{log_};
  ScreenEffects effects_;
  ClipboardShare share_{effects_};
  ToastNotice notice_{effects_};
  SdlClipboard clipboard_;
  RumbleVibration vibration_{effects_};
  SystemClock systemClock_;
  std::unique_ptr<ManualClock> manualClock_;
  std::unique_ptr<GeneratorSeeds> seeds_;
  std::unique_ptr<EngineRandom> random_;
  NoAdsSdk ads_;

  // Pointer: the mouse button or the first finger that is down.
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  Vec2 lastMouse_;

  std::uint64_t lastGeneration_ = 0;
  float fade_ = 0;

};

// Runs the scripted commands in the window: each step is drawn and shown; `screenshot FILE`
// writes the frame as a PNG.
class WindowScriptHost final : public ScriptHost {
 public:
  WindowScriptHost(SdlPlatform& platform, Runtime& rt) : platform_(platform), rt_(rt) {}
  void StepFrame(float dt) override;
  ManualClock* manualClock() override { return platform_.manualClock(); }
  bool Screenshot(const std::string& file, std::string& error) override;
  // Off: frames are stepped without drawing, and drawn only for a screenshot (offscreen runs).
  bool drawEveryFrame = true;

 private:
  SdlPlatform& platform_;
  Runtime& rt_;
};

}  // namespace tav::sdl
