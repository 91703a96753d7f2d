#pragma once
// Draws a scene's object tree into an SDL renderer through the letterbox: children in order
// (later ones on top), only shown objects, images as vector pictures, texts from a cache so that
// an unchanged text is never rendered twice. Pressed controls draw darker, disabled ones faded.
//
// A frame is built first as a draw list (Begin, AddScene, AddToast, AddVeil) and then drawn
// (Execute). Its digest says whether it would look as the last frame drawn. Drawing skips what
// an opaque full-canvas surface hides; upright pictures come from the sprite cache, turned ones
// are drawn as meshes of the vector shapes.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/object.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/shapes.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text.h"

namespace tav::sdl {

// The notice near the bottom of the screen: its text size, the box its lines fit in, the pill
// around them and where the pill's lower edge stands when no control is there.
inline constexpr float kToastTextSize = 40;
inline constexpr Vec2 kToastTextBox{760, 110};
inline constexpr Vec2 kToastSize{kToastTextBox.x + 80, kToastTextBox.y};
inline constexpr float kToastBottom = 150;


inline constexpr float kPressedShade = 0.82f;  // colour factor of a control held down
inline constexpr float kDisabledAlpha = 0.45f; // opacity of a disabled control and its contents

SDL_Color ToSdl(const Color& c, float alphaFactor = 1.0f);

class SceneRenderer final : private Occlusion {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(fonts), sprites_(renderer) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Starts a frame: the bars around the canvas and the canvas' own fill.
  void Begin(const Letterbox& lb, SDL_Color bars, SDL_Color canvas);
  // The tree under `root` (the scene's canvas), shifted by `shake` pixels.
  void AddScene(const Object& root, Vec2 shake = {0, 0});
  // A rounded notice of kToastSize across the canvas with its lower edge at `bottom` (canvas
  // units), `alpha` 0..1.
  void AddToast(const std::string& text, float alpha, float bottom = kToastBottom);
  // A flat colour over the whole drawable (the scene fade).
  void AddVeil(SDL_Color color);
  std::uint64_t digest() const { return list_.Digest(); }
  // Draws the frame built last into the renderer's current target.
  void Execute();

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
  void AddObject(const Object& o, const Affine& canvasToPixel, float alpha, const SDL_Rect* clip);
  // A solid that reaches the canvas's edge along its whole side goes on to the drawable's edge.
  void AddBleed(float x0, float y0, float x1, float y1, SDL_Color color);
  void AddImage(const Image& image, const Affine& toPixel, Vec2 mn, Vec2 mx, SDL_Color color);
  void AddText(const Text& text, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha);
  void AddSlider(const Object& o, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha);
  void AddClip(const SDL_Rect* clip);
  // The first command to draw: the last opaque surface that hides the whole canvas.
  std::size_t FirstVisible() const;
  void FlushMesh();
  void DrawPicture(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  CachedText* TextTexture(std::string_view text, int pixelSize, bool bold, int wrapWidth, int halign, SDL_Color rgb);

  // What each command of the list covers in pixels: everything it may touch, and up to two
  // rectangles it surely paints over in one opaque colour.
  struct Cover {
    SDL_Rect box{0, 0, 0, 0};
    SDL_Rect core[2]{{0, 0, 0, 0}, {0, 0, 0, 0}};
    SDL_Color color{0, 0, 0, 0};
  };
  void ComputeCovers(std::size_t first);
  void Visible(const SDL_Rect& r, std::vector<SDL_Rect>& out) const override;
  bool Under(const SDL_Rect& r, SDL_Color& color, std::vector<SDL_Rect>& flat,
             std::vector<SDL_Rect>& mixed) const override;
  // Where a text command's texture goes: its quad in pixels; false when it draws nothing.
  bool PlaceText(const DrawCommand& c, CachedText*& texture, Vec2 quad[4]);
  // The font size a text that may shrink is drawn at, for `k` pixels per local unit.
  float FittedSize(const DrawCommand& c, float k);

  std::vector<Cover> covers_;
  std::size_t current_ = 0;  // the command being drawn
  mutable std::vector<SDL_Rect> scratchRects_;
  std::vector<SDL_Rect> textPieces_;

  SDL_Renderer* renderer_;
  FontSet& fonts_;
  Mesh mesh_;
  DrawList list_;
  SpriteCache sprites_;
  Image scratch_;
  std::unordered_map<std::string, CachedText> cache_;
  std::size_t textBytes_ = 0;
  std::string key_;
  std::unordered_map<std::string, float> fitted_;  // the sizes chosen for texts that may shrink
  long frame_ = 0;
  long texturesRendered_ = 0;
  Letterbox lb_;
  SDL_Rect canvasClip_{0, 0, 0, 0};
  // The scene's own clip (the canvas), while the scene stands still: only what is drawn straight
  // into it bleeds into the bands, never what a scroll view shows.
  const SDL_Rect* bleedClip_ = nullptr;
};

}  // namespace tav::sdl
