#pragma once
// The SDL back-end under the offscreen video driver and the dummy sound driver, with a Runtime
// that plays one scene built by the test.

#include <cstdint>
#include <cstdlib>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "platform/sdl/sdl_platform.h"

namespace tav::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  // A colour as its 8-bit pixel.
  static Rgb Of(Color c) {
    auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
  }
  // Every channel within `tolerance` of the other's.
  bool Within(Rgb o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
  // The sum of the channels' differences.
  int Distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline void UseOffscreenDrivers() {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class OffscreenGame {
 public:
  explicit OffscreenGame(int width = 540, int height = 960, std::string font = sdl::kDefaultFont,
                         std::string renderDriver = {}) {
    UseOffscreenDrivers();
    sdl::WindowConfig config;
    config.width = width;
    config.height = height;
    config.font = std::move(font);
    config.offscreen = true;
    config.renderDriver = std::move(renderDriver);
    config.seed = 7;
    ok = platform.Init(config, error);
    if (ok) rt = std::make_unique<Runtime>(platform.services());
  }

  // Opens a scene made by `build`, and draws it.
  void Open(std::function<void(Scene&)> build) {
    rt->SetBuildList({"Test"});
    rt->RegisterScene("Test", std::move(build));
    rt->LoadScene("Test");
    rt->ApplyPendingLoad();
    Frame(0);
  }
  void Frame(float dt = 1.0f / 60) { platform.StepAndDraw(*rt, dt); }

  Rgb Pixel(int x, int y) {
    Fetch();
    std::uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  // The pixel under a canvas point.
  Rgb CanvasPixel(Vec2 canvas) {
    Vec2 p = platform.letterbox().ToPixel(canvas);
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Fetch() {
    if (fetchedFrame_ == frames()) return;
    platform.ReadFrame(pixels_, width_, height_);
    fetchedFrame_ = frames();
  }
  long frames() const { return static_cast<long>(rt->frameCount()) * 1000 + draws_; }
  void Redraw() {
    platform.Draw(*rt, 0);
    ++draws_;
  }
  int width() {
    Fetch();
    return width_;
  }
  int height() {
    Fetch();
    return height_;
  }

  sdl::SdlPlatform platform;
  std::unique_ptr<Runtime> rt;
  bool ok = false;
  std::string error;

 private:
  std::vector<std::uint32_t> pixels_;
  int width_ = 0, height_ = 0;
  long fetchedFrame_ = -1;
  long draws_ = 0;
};

// A white background filling the canvas.
inline Object& WhiteBackground(Scene& s) {
  Object& bg = s.root().AddChild("Background");
  bg.rect.anchorMin = {0, 0};
  bg.rect.anchorMax = {1, 1};
  bg.rect.size = {0, 0};
  bg.SetColor({1, 1, 1, 1});
  return bg;
}

inline Object& ColouredBox(Object& parent, const std::string& name, Vec2 size, Vec2 position, Color c,
                           Picture picture = Picture::Solid) {
  Object& o = parent.AddChild(name);
  o.rect.size = size;
  o.rect.position = position;
  o.SetColor(c).picture = picture;
  return o;
}

}  // namespace tav::testing
