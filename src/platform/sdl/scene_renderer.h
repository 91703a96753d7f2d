#pragma once
// Draws a scene's object tree into an SDL renderer through the letterbox: children in order
// (later ones on top), only shown objects, images as vector pictures, texts from a cache so that
// an unchanged text is never rendered twice. Pressed controls draw darker, disabled ones faded.

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/object.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/shapes.h"
#include "platform/sdl/text.h"

namespace tav::sdl {

inline constexpr float kPressedShade = 0.82f;  // colour factor of a control held down
inline constexpr float kDisabledAlpha = 0.45f; // opacity of a disabled control and its contents

SDL_Color ToSdl(const Color& c, float alphaFactor = 1.0f);

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the tree under `root` (the scene's canvas), shifted by `shake` pixels.
  void Draw(const Object& root, const Letterbox& lb, Vec2 shake = {0, 0});
  // A rounded notice near the bottom of the canvas (the share toast), `alpha` 0..1.
  void DrawToast(const std::string& text, const Letterbox& lb, float alpha);
  // A flat colour over the whole drawable (the scene fade).
  void DrawVeil(const Letterbox& lb, SDL_Color color);

  // How many text textures were rendered since the start (tests check that a frame reuses them).
  long texturesRendered() const { return texturesRendered_; }
  std::size_t cachedTexts() const { return cache_.size(); }
  void ClearCache();

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    long lastUsed = 0;
  };
  void DrawObject(const Object& o, const Affine& canvasToPixel, float alpha, const SDL_Rect* clip);
  void DrawText(const Text& text, const Affine& toPixel, Vec2 mn, Vec2 mx, float basePixelsPerUnit, float alpha);
  void DrawSlider(const Object& o, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha);
  CachedText* TextTexture(const Text& text, int pixelSize, int wrapWidth);
  void SetClip(const SDL_Rect* clip);

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  Mesh mesh_;
  std::unordered_map<std::string, CachedText> cache_;
  long frame_ = 0;
  long texturesRendered_ = 0;
  float letterboxScale_ = 1;
};

}  // namespace tav::sdl
