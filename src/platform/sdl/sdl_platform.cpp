#include "platform/sdl/sdl_platform.h"

#ifndef TAVRINDO_NO_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <future>

#include "engine/notice_place.h"

namespace tav::sdl {
namespace {

constexpr SDL_Color kBars{14, 16, 22, 255};       // the fade to and from the window
constexpr SDL_Color kCanvasFill{244, 246, 250, 255};  // under a scene without a background

// The scene's background: the colour of the first opaque solid that fills its whole canvas.
// The letterbox bars take it, so a window of another shape shows the scene wider, not framed.
SDL_Color BackdropOf(const Scene* scene) {
  if (!scene) return kCanvasFill;
  for (const auto& o : scene->root().children()) {
    if (!o->shownSelf() || !o->image || o->image->picture != Picture::Solid || o->image->color.a < 1) continue;
    const RectTransform& r = o->rect;
    if (r.anchorMin == Vec2{0, 0} && r.anchorMax == Vec2{1, 1} && r.size == Vec2{0, 0} && r.position == Vec2{0, 0}) {
      auto c = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      return {c(o->image->color.r), c(o->image->color.g), c(o->image->color.b), 255};
    }
  }
  return kCanvasFill;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

// The game's icon: a stopwatch on a blue rounded square, drawn with 4x4 supersampling.
SDL_Surface* MakeWindowIcon() {
  const int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4;
          float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4;
          // Rounded square, radius 14, 2 px margin.
          float qx = std::max(std::fabs(fx - 32) - 16, 0.0f), qy = std::max(std::fabs(fy - 32) - 16, 0.0f);
          if (std::hypot(qx, qy) > 14) continue;
          float d = std::hypot(fx - 32, fy - 35);
          bool white = (d <= 17 && d >= 12.5f) || (fx >= 28.5f && fx <= 35.5f && fy >= 10 && fy <= 16) ||
                       SegmentDistance(fx, fy, 32, 35, 39, 28) <= 2.2f || d <= 3;
          if (white) {
            r += 1, g += 1, b += 1;
          } else {
            r += 61 / 255.0f, g += 90 / 255.0f, b += 254 / 255.0f;
          }
          a += 1;
        }
      Uint32 A = static_cast<Uint32>(std::lround(a / 16 * 255));
      auto ch = [&](float v) { return a > 0 ? static_cast<Uint32>(std::lround(v / a * 255)) : 0u; };
      px[y * (s->pitch / 4) + x] = (A << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
    }
  return s;
}

std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  switch (key) {
    case SDLK_KP_0: return "0";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    // Typed as characters (see TextKeyName): which key gives them depends on the layout.
    case SDLK_LESS:
    case SDLK_GREATER:
    case SDLK_EQUALS:
    case SDLK_KP_LESS:
    case SDLK_KP_GREATER:
    case SDLK_KP_EQUALS: return "";
    default: break;
  }
  const char* name = SDL_GetKeyName(key);
  return name ? name : std::string();
}

std::string TextKeyName(std::string_view typed) {
  if (typed == "<" || typed == "=" || typed == ">") return std::string(typed);
  return {};
}

Vec2 WindowToPixel(Vec2 point, int windowW, int windowH, int pixelW, int pixelH) {
  float sx = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
  float sy = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0f;
  return {point.x * sx, point.y * sy};
}

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  sceneRenderer_.reset();
  vibration_.CloseControllers();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

std::string SdlPlatform::PrefPath() {
  char* p = SDL_GetPrefPath("tavrindo", "Tavrindo");
  if (!p) return {};
  std::string path = p;
  SDL_free(p);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool SdlPlatform::Init(const WindowConfig& config, std::string& error) {
  if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_APP_NAME, kWindowTitle);
  // A tap on a touch screen comes as touch events; the mouse events SDL makes from it are ignored.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            " (without a display, set SDL_VIDEODRIVER=offscreen, or run with --headless)";
    return false;
  }
  sdlStarted_ = true;
  moments_.Enable();
  // With no display to open (no X server, no Wayland compositor), SDL falls back to a driver that
  // shows nothing: the game would run unseen for ever, holding the records. Unless that driver
  // was asked for (a screenshot, a test, SDL_VIDEODRIVER), there is no window to play in. What
  // decides is the driver SDL chose, so every system with a display of its own keeps working.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && !config.offscreen) {
    const std::string chosen = driver;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((chosen == "offscreen" || chosen == "dummy") && !(asked && std::string(asked).find(chosen) != std::string::npos)) {
      error = "there is no display to open a window on (SDL found only its \"" + chosen +
              "\" video driver); run with --headless --script FILE, or set SDL_VIDEODRIVER=" + chosen + " to play unseen";
      return false;
    }
  }

  // The font is looked up while the window and its renderer open (a page, without threads,
  // looks in its own folder of fonts first).
#ifdef __EMSCRIPTEN__
  constexpr std::launch kFontLookup = std::launch::deferred;
#else
  constexpr std::launch kFontLookup = std::launch::async;
#endif
  std::future<FontFiles> fontFiles = std::async(kFontLookup, [font = config.font] { return FontSet::Find(font); });

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  SetIcon();
  if (!config.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, config.renderDriver.c_str());
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!config.renderDriver.empty()) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  if (!fonts_.Load(fontFiles.get(), error)) {
    error = "cannot draw texts: " + error;
    // Nothing of a window that cannot show a text stays open.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    return false;
  }
  UpdateSizes();
  sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_, fonts_);

  // The sound device and the controllers open when a scene first needs them.
  audio_.Configure(config.sound, &log_);
  if (config.now) manualClock_ = std::make_unique<ManualClock>(*config.now);
  if (config.seed) {
    // As headless: every scene's draws start afresh from a fixed seed.
    seeds_ = std::make_unique<GeneratorSeeds>(*config.seed, Rewind::EachScene);
    random_ = std::make_unique<EngineRandom>(static_cast<std::uint32_t>(*config.seed * 2654435761u), Rewind::EachScene);
  } else {
    seeds_ = GeneratorSeeds::FromEntropy();
    random_ = std::make_unique<EngineRandom>(seeds_->NextSeed());
  }
  return true;
}

std::string SdlPlatform::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
  return info.name;
}

void SdlPlatform::SetIcon() {
  if (SDL_Surface* icon = MakeWindowIcon()) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

Services SdlPlatform::services() {
  Services s;
  s.clock = manualClock_ ? static_cast<Clock*>(manualClock_.get()) : &systemClock_;
  s.log = &log_;
  s.audio = &audio_;
  s.vibration = &vibration_;
  s.urls = &urls_;
  s.share = &share_;
  s.notice = &notice_;
  s.clipboard = &clipboard_;
  s.random = random_.get();
  s.seeds = seeds_.get();
  s.ads = &ads_;
  s.keyboard = true;
  return s;
}

void SdlPlatform::UpdateSizes() {
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  if (SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0) {
    pixelW_ = windowW_;
    pixelH_ = windowH_;
  }
}

double SdlPlatform::RefreshRate() const {
  SDL_DisplayMode mode{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

Vec2 SdlPlatform::WindowToCanvas(Vec2 windowPoint) const {
  return letterbox().ToCanvas(WindowToPixel(windowPoint, windowW_, windowH_, pixelW_, pixelH_));
}

void SdlPlatform::SetFullscreen(bool on) {
  // The window itself covers its display, without borders, and goes back to the size and place
  // it had. SDL's own fullscreen asks a window manager, and where there is none the window stays
  // as it was while drawing goes on at the display's size: a cropped view.
  if (on == fullscreen_) return;
  if (on) {
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  fullscreen_ = on;
  redraw_ = true;
  UpdateSizes();
}

bool SdlPlatform::Away() const {
  Uint32 f = SDL_GetWindowFlags(window_);
  return (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlPlatform::HandlePointer(Runtime& rt, PointerEvent::Type type, Vec2 windowPoint, InputDevice device,
                                Moment moment) {
  PointerEvent e;
  e.type = type;
  e.device = device;
  e.position = WindowToCanvas(windowPoint);
  rt.input().QueuePointer(e, moment);
}

// A key: F11 toggles full screen anywhere; for the game, the axes, the key names and the text
// keys, each at its moment.
void SdlPlatform::OnKeyEvent(Runtime& rt, const SDL_Event& ev, bool forGame, Moment moment) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = ev.type == SDL_KEYDOWN;
      SDL_Keycode k = ev.key.keysym.sym;
      if (down && !ev.key.repeat && k == SDLK_F11) SetFullscreen(!fullscreen_);
      if (!forGame) break;
      if (!ev.key.repeat) {
        // The arrows and WASD drive the two axes.
        if (k == SDLK_LEFT || k == SDLK_a) rt.input().AxisKey("Horizontal", -1, down, moment);
        if (k == SDLK_RIGHT || k == SDLK_d) rt.input().AxisKey("Horizontal", 1, down, moment);
        if (k == SDLK_UP || k == SDLK_w) rt.input().AxisKey("Vertical", 1, down, moment);
        if (k == SDLK_DOWN || k == SDLK_s) rt.input().AxisKey("Vertical", -1, down, moment);
      }
      if (down && !ev.key.repeat) {
        std::string name = KeyName(k);
        if (!name.empty()) rt.input().QueueKey(name, moment);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (forGame) {
        std::string name = TextKeyName(ev.text.text);
        if (!name.empty()) rt.input().QueueKey(name, moment);
      }
      break;
    default:
      break;
  }
}

// The mouse's left button, its wheel and the first finger down, as one pointer.
void SdlPlatform::OnPointerEvent(Runtime& rt, const SDL_Event& ev, bool forGame, Moment moment) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (!forGame || ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      lastMouse_ = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
      HandlePointer(rt, PointerEvent::Type::Down, lastMouse_, InputDevice::Mouse, moment);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      lastMouse_ = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
      if (forGame && mouseDown_) HandlePointer(rt, PointerEvent::Type::Move, lastMouse_, InputDevice::Mouse, moment);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      lastMouse_ = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
      if (forGame) HandlePointer(rt, PointerEvent::Type::Up, lastMouse_, InputDevice::Mouse, moment);
      break;
    case SDL_MOUSEWHEEL: {
      if (!forGame || ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      float y = ev.wheel.preciseY;
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      PointerEvent e;
      e.type = PointerEvent::Type::Wheel;
      e.position = WindowToCanvas(lastMouse_);
      e.wheel = -y * kWheelUnits;  // wheel away from the player shows what is above
      rt.input().QueuePointer(e, moment);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!forGame) break;
      Vec2 at{ev.tfinger.x * static_cast<float>(windowW_), ev.tfinger.y * static_cast<float>(windowH_)};
      if (ev.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) break;  // only the first finger counts
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        HandlePointer(rt, PointerEvent::Type::Down, at, InputDevice::Touch, moment);
      } else if (fingerDown_ && ev.tfinger.fingerId == finger_) {
        if (ev.type == SDL_FINGERUP) fingerDown_ = false;
        HandlePointer(rt, ev.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move, at,
                      InputDevice::Touch, moment);
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::PumpEvents(Runtime& rt, bool forGame) {
  urls_.Poll();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // When it happened: the window system's own stamp, or now.
    Moment moment = moments_.MomentOf(ev, MonotonicSeconds());
    switch (ev.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSizes();
        // A window shown again, uncovered or resized may have lost what was drawn in it.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED)
          redraw_ = true;
        if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
          refreshStale_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        sceneRenderer_->ClearCache();
        redraw_ = true;
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        vibration_.OpenControllers();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
        OnKeyEvent(rt, ev, forGame, moment);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        OnPointerEvent(rt, ev, forGame, moment);
        break;
      default:
        break;
    }
  }
}

void SdlPlatform::StepGame(Runtime& rt, float dt, std::optional<FrameMoments> moments) {
  if (!audio_.hasDevice()) audio_.AdvanceSilent(dt);
  rt.Step(dt, moments);
}

bool SdlPlatform::StepAndDraw(Runtime& rt, float dt, std::optional<FrameMoments> moments) {
  StepGame(rt, dt, moments);
  return Draw(rt, dt);
}

std::optional<FrameMoments> SdlPlatform::MomentsAt(double now) {
  std::optional<double> begin = lastStep_;
  std::optional<double> shown = lastShown_;
  lastStep_ = now;
  lastShown_.reset();
  if (!begin) return std::nullopt;
  // A frame that showed nothing new left the picture as it was: as good as shown at its step.
  return FrameMoments{*begin, shown ? std::max(*shown, *begin) : *begin};
}

bool SdlPlatform::Draw(Runtime& rt, float dt) {
  AdvanceEffects(rt, dt);
  return Render(rt);
}

void SdlPlatform::AdvanceEffects(Runtime& rt, float dt) {
  effects_.Advance(dt);
  if (rt.sceneGeneration() != lastGeneration_) {
    // The first scene comes without a fade; every later change fades in.
    if (lastGeneration_ != 0 && !rt.services().reducedMotion) fade_ = 1;
    lastGeneration_ = rt.sceneGeneration();
  } else {
    fade_ = std::max(0.0f, fade_ - dt / kFadeSeconds);
  }
}

void SdlPlatform::BuildFrame(Runtime& rt) {
  UpdateSizes();
  Letterbox lb = letterbox();
  sceneRenderer_->Begin(lb, BackdropOf(rt.activeScene()), kCanvasFill);
  Vec2 shake{0, 0};
  if (effects_.shakeTime > 0 && !rt.services().reducedMotion) {
    float f = effects_.shakeTime / kShakeSeconds;
    shake.x = std::sin(effects_.shakeTime * 2 * 3.14159265f * 28) * 16 * lb.scale * 2 * f;
  }
  if (Scene* scene = rt.activeScene()) sceneRenderer_->AddScene(scene->root(), shake);
  if (effects_.toastTime > 0) {
    // Never over a control the player could press now: the toast answers a press, and the next
    // one is often on the control beside it.
    effects_.toastBottom = NoticeBottom(ReachableControlRects(rt), kToastSize, kToastBottom, effects_.toastBottom);
    sceneRenderer_->AddToast(effects_.toast, std::min(1.0f, effects_.toastTime / 0.3f), *effects_.toastBottom);
  } else {
    effects_.toastBottom.reset();
  }
  if (fade_ > 0) sceneRenderer_->AddVeil({kBars.r, kBars.g, kBars.b, static_cast<Uint8>(std::lround(fade_ * 235))});
  built_ = true;
}

bool SdlPlatform::Render(Runtime& rt, bool force) {
  BuildFrame(rt);
  // A frame that would look as the one on screen is not drawn again.
  std::uint64_t digest = sceneRenderer_->digest();
  if (!force && !redraw_ && digest == shownDigest_) return false;
  // Straight into the window's own buffer: it is the only full-size copy of the frame.
  sceneRenderer_->Execute();
#ifndef __EMSCRIPTEN__
  double handed = MonotonicSeconds();
  SDL_RenderPresent(renderer_);
  // On the display within the present (a page cannot tell: its frame counts from its step).
  lastShown_ = handed + presents_.Took(MonotonicSeconds() - handed);
#else
  SDL_RenderPresent(renderer_);
#endif
  shownDigest_ = digest;
  redraw_ = false;
  ++presented_;
  return true;
}

bool SdlPlatform::ReadFrame(std::vector<std::uint32_t>& argb, int& width, int& height) {
  if (!built_) return false;
  // The window's buffer is not kept once shown: the frame is drawn into it again and read
  // before it is shown.
  sceneRenderer_->Execute();
  width = pixelW_;
  height = pixelH_;
  argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
}

bool SdlPlatform::SavePng(const std::string& file, std::string& error) {
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  if (!ReadFrame(px, w, h)) {
    error = std::string("cannot read the frame back: ") + SDL_GetError();
    return false;
  }
  for (auto& p : px) p |= 0xFF000000u;  // the screen is opaque
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = std::string("cannot make the picture: ") + SDL_GetError();
    return false;
  }
#ifdef TAVRINDO_NO_SDL_IMAGE
  // A page has no PNG writer: its screenshots are the browser's.
  SDL_FreeSurface(s);
  error = "cannot write \"" + file + "\": this build writes no PNG files";
  return false;
#else
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = "cannot write \"" + file + "\": " + IMG_GetError();
    return false;
  }
  return true;
#endif
}

double PresentTimes::Took(double seconds) {
  seconds = std::max(0.0, seconds);
  double quickest = seconds;
  for (int i = 0; i < count_; ++i) quickest = std::min(quickest, last_[static_cast<std::size_t>(i)]);
  last_[static_cast<std::size_t>(next_)] = seconds;
  next_ = (next_ + 1) % kKept;
  count_ = std::min(count_ + 1, kKept);
  // The part of a present past the quickest of the last few is waiting (for the server's answer,
  // for the game to run again), not the picture's way to the display.
  return quickest;
}

float FrameTimer::Next(std::uint64_t now, bool realTime) {
  if (!started_ || away_) {
    // The first frame, and the first one back, count as one display frame.
    started_ = true;
    away_ = false;
    last_ = now;
    return 1.0f / 60;
  }
  double dt = now > last_ ? static_cast<double>(now - last_) / perSecond_ : 0.0;
  last_ = now;
  return static_cast<float>(realTime ? dt : std::min(dt, static_cast<double>(kMaxFrameSeconds)));
}

int SdlPlatform::Play(Runtime& rt) {
  // Frames, presents and presses on one clock.
  auto seconds = [] { return MonotonicSeconds(); };
  FrameTimer timer(1e9);
  FramePacer pacer;
  bool drew = true;
  bool away = false;
  while (!quit_) {
    if (refreshStale_) {
      pacer.SetRefreshRate(RefreshRate());
      refreshStale_ = false;
    }
    // Wait for the frame's time without spinning. A still picture waits for input as well: a
    // press then steps a frame at once.
    double wait = pacer.WaitFrom(seconds());
    if (wait > 0) {
      auto ms = static_cast<Uint32>(std::ceil(wait * 1000));
      if (drew) SDL_Delay(ms);
      else SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    }
    // Input is read as late as it can be, right before the frame steps.
    PumpEvents(rt, true);
    if (quit_) break;
    if (Away()) {
      // Minimised or hidden: the game waits, and the time away is not a frame; a round that
      // saw it is marked interrupted.
      if (!away) rt.NoteTimeLeftOut();
      away = true;
      timer.Away();
      LoseMoments();
      SDL_WaitEventTimeout(nullptr, 200);
      drew = false;
      continue;
    }
    away = false;
    double now = seconds();
    pacer.FrameStarted(now);
    bool realTime = rt.activeScene() && rt.activeScene()->realTimeFrames;
    std::optional<FrameMoments> moments = MomentsAt(now);
    drew = StepAndDraw(rt, timer.Next(static_cast<std::uint64_t>(now * 1e9), realTime), moments);
  }
  return 0;
}

void SdlPlatform::SetSafeInsets(SafeInsets insets) {
  if (insets == insets_) return;
  insets_ = insets;
  redraw_ = true;
}

bool SdlPlatform::offscreen() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string(driver) == "offscreen";
}

void WindowScriptHost::StepFrame(float dt) {
  platform_.PumpEvents(rt_, false);
  if (drawEveryFrame) {
    platform_.StepAndDraw(rt_, dt);
    return;
  }
  platform_.StepGame(rt_, dt);
  platform_.AdvanceEffects(rt_, dt);
}

bool WindowScriptHost::Screenshot(const std::string& file, std::string& error) {
  if (!drawEveryFrame) platform_.Render(rt_);
  return platform_.SavePng(file, error);
}

}  // namespace tav::sdl
