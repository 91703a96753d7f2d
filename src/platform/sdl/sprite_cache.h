#pragma once
// Upright pictures drawn from textures: each picture is rendered once per pixel size, position
// within a pixel and colour with the same vector shapes (so it looks as the shapes draw it) and
// then copied. Rectangles and rounded rectangles are kept small and drawn in nine pieces: the
// corners and edges from the texture, the inside as a plain fill, so only the pixels at their
// rims blend.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace tav::sdl {

class Mesh;

// What the rest of the frame does to a rectangle of pixels: what later opaque surfaces leave of
// it in view, and what lies under it: false when nothing tells; otherwise the one opaque colour
// under it all, the parts over that colour alone (`flat`) and the parts over something else.
class Occlusion {
 public:
  virtual ~Occlusion() = default;
  virtual void Visible(const SDL_Rect& r, std::vector<SDL_Rect>& out) const = 0;
  virtual bool Under(const SDL_Rect& r, SDL_Color& color, std::vector<SDL_Rect>& flat,
                     std::vector<SDL_Rect>& mixed) const = 0;
};

// The parts of `r` outside `cut` (none, one, or up to four rectangles) appended to `out`.
void Subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out);
// `color` drawn blended over the opaque `under`, as the software renderer blends it.
SDL_Color BlendOver(SDL_Color color, SDL_Color under);

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer);
  ~SpriteCache() { Clear(); }
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Whether `toPixel` keeps a picture upright and unmirrored, so that a sprite can draw it.
  static bool Upright(const Affine& toPixel);
  // Whether an upright rectangle picture has its edges on whole pixels, and which pixels.
  static bool WholePixels(Picture picture, const Affine& toPixel, Vec2 mn, Vec2 mx, SDL_Rect& rect);
  // Draws `image` (its picture, corner radius and chart points; the colour is `color`) in the
  // local rectangle [mn, mx] mapped by the upright `toPixel`. False when it is no case for a
  // sprite (too big, broken numbers): the caller draws the shapes directly.
  // With `occlusion`, pixels that later surfaces cover are not drawn at all, and a see-through
  // inside over one flat colour is filled with the colour the two make.
  bool Draw(const Image& image, const Affine& toPixel, Vec2 mn, Vec2 mx, SDL_Color color,
            const Occlusion* occlusion = nullptr);

  // Gives back the textures not used for a while (call once per drawn frame).
  void EndFrame();
  void Clear();
  std::size_t size() const { return sprites_.size(); }

 private:
  struct Key {
    std::uint32_t picture, rgba;
    float mnx, mny, mxx, mxy, a, d, fx, fy, radius;
    std::uint32_t unused;  // no padding: a key hashes as its bytes
    std::uint64_t points;
    friend bool operator==(const Key&, const Key&) = default;
  };
  static_assert(sizeof(Key) == 56, "no padding in a key");
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Sprite {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int ox = 0, oy = 0;             // the texture's pixel (0, 0) lies at (floor(tx) - ox, floor(ty) - oy)
    int splitX = -1, splitY = -1;   // the column and row that stretch (-1: none)
    SDL_Color centre{0, 0, 0, 0};   // the texel where they cross
    long lastUsed = 0;
    std::size_t bytes = 0;
  };
  Sprite* Make(const Key& key, const Image& image, SDL_Color color);
  // The mesh drawn over black, and with two passes over white as well.
  bool DrawOverSurfaces(const Mesh& mesh, int w, int h, std::vector<Uint32>& overBlack, std::vector<Uint32>& overWhite,
                        int passes);
  bool DrawOverTargets(const Mesh& mesh, int w, int h, std::vector<Uint32>& overBlack, std::vector<Uint32>& overWhite,
                       int passes);
  void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, const Occlusion* occlusion);
  void Fill(const SDL_Rect& dst, SDL_Color color, const Occlusion* occlusion);
  void FillVisible(const SDL_Rect& dst, SDL_Color color, const Occlusion* occlusion);
  std::vector<SDL_Rect> flat_, mixed_;
  std::vector<SDL_Rect> pieces_;

  SDL_Renderer* renderer_;
  bool software_ = false;  // the window's renderer is SDL's software one
  std::unordered_map<Key, Sprite, KeyHash> sprites_;
  std::unordered_map<Key, long, KeyHash> seen_;  // pictures drawn once so far, and when
  long frame_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace tav::sdl
