#include "platform/sdl/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/shapes.h"

namespace tav::sdl {
namespace {

constexpr int kPad = 3;                 // pixels around a shape: its feathered rim, mitred corners
constexpr float kSubpixel = 8;          // positions within a pixel kept apart, per axis
constexpr long kKeepFrames = 120;       // drawn frames a sprite may go unused
constexpr std::size_t kMaxBytes = 24u << 20;
constexpr long kMaxPixels = 2048L * 2048L;
// The straight stretch a rectangle's texture keeps between its corners: the rims of a longer one
// are copied from it piece by piece (plain copies; stretching would blend pixel by pixel).
constexpr int kTile = 96;

bool Sliced(Picture p) { return p == Picture::Solid || p == Picture::Square || p == Picture::RoundedRect; }

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
}

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const { return HashBytes(&k, sizeof k); }

bool SpriteCache::WholePixels(Picture picture, const Affine& m, Vec2 mn, Vec2 mx, SDL_Rect& rect) {
  if (picture != Picture::Solid && picture != Picture::Square) return false;
  float x0 = m.a * mn.x + m.tx, x1 = m.a * mx.x + m.tx, y0 = m.d * mx.y + m.ty, y1 = m.d * mn.y + m.ty;
  if (!AllFinite({{x0, y0}, {x1, y1}})) return false;
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1.0f / 64; };
  if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return false;
  rect = {static_cast<int>(std::round(x0)), static_cast<int>(std::round(y0)), static_cast<int>(std::round(x1 - x0)),
          static_cast<int>(std::round(y1 - y0))};
  return rect.w > 0 && rect.h > 0;
}

bool SpriteCache::Upright(const Affine& m) {
  return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 1e-4f && m.d < -1e-4f;
}

void Subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  int x0 = std::max(r.x, cut.x), y0 = std::max(r.y, cut.y);
  int x1 = std::min(r.x + r.w, cut.x + cut.w), y1 = std::min(r.y + r.h, cut.y + cut.h);
  if (x0 >= x1 || y0 >= y1) {
    out.push_back(r);
    return;
  }
  if (y0 > r.y) out.push_back({r.x, r.y, r.w, y0 - r.y});
  if (y1 < r.y + r.h) out.push_back({r.x, y1, r.w, r.y + r.h - y1});
  if (x0 > r.x) out.push_back({r.x, y0, x0 - r.x, y1 - y0});
  if (x1 < r.x + r.w) out.push_back({x1, y0, r.x + r.w - x1, y1 - y0});
}

SDL_Color BlendOver(SDL_Color c, SDL_Color under) {
  auto mix = [&](int src, int dst) {
    return static_cast<Uint8>(dst * (255 - c.a) / 255 + src * c.a / 255);
  };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

void SpriteCache::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, const Occlusion* occlusion) {
  if (!occlusion) {
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return;
  }
  pieces_.clear();
  occlusion->Visible(dst, pieces_);
  for (const SDL_Rect& p : pieces_) {
    SDL_Rect from{src.x + (p.x - dst.x), src.y + (p.y - dst.y), p.w, p.h};
    SDL_RenderCopy(renderer_, texture, &from, &p);
  }
}

void SpriteCache::Fill(const SDL_Rect& dst, SDL_Color color, const Occlusion* occlusion) {
  SDL_Color under;
  if (color.a < 255 && occlusion && occlusion->Under(dst, under, flat_, mixed_)) {
    // See-through over one flat colour: the colour the two make, filled without blending.
    const SDL_Color made = BlendOver(color, under);
    std::vector<SDL_Rect> flat = flat_, mixed = mixed_;
    for (const SDL_Rect& r : flat) FillVisible(r, made, occlusion);
    for (const SDL_Rect& r : mixed) FillVisible(r, color, occlusion);
    return;
  }
  FillVisible(dst, color, occlusion);
}

void SpriteCache::FillVisible(const SDL_Rect& dst, SDL_Color color, const Occlusion* occlusion) {
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  if (!occlusion) {
    SDL_RenderFillRect(renderer_, &dst);
    return;
  }
  pieces_.clear();
  occlusion->Visible(dst, pieces_);
  if (!pieces_.empty()) SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
}

// The software renderer draws into a surface of our own as it would into the window, without
// switching its target.
bool SpriteCache::DrawOverSurfaces(const Mesh& mesh, int w, int h, std::vector<Uint32>& overBlack,
                                   std::vector<Uint32>& overWhite, int passes) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  bool ok = soft != nullptr;
  for (int pass = 0; ok && pass < passes; ++pass) {
    SDL_FillRect(surface, nullptr, pass == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
    mesh.Render(soft);
    SDL_RenderFlush(soft);
    auto& out = pass == 0 ? overBlack : overWhite;
    for (int y = 0; y < h; ++y)
      std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                  static_cast<const unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                  static_cast<std::size_t>(w) * 4);
  }
  if (soft) SDL_DestroyRenderer(soft);
  SDL_FreeSurface(surface);
  return ok;
}

bool SpriteCache::DrawOverTargets(const Mesh& mesh, int w, int h, std::vector<Uint32>& overBlack,
                                  std::vector<Uint32>& overWhite, int passes) {
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!canvas) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, canvas) == 0;
  for (int pass = 0; ok && pass < passes; ++pass) {
    Uint8 v = pass == 0 ? 0 : 255;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, v, v, v, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    mesh.Render(renderer_);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, (pass == 0 ? overBlack : overWhite).data(),
                              w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_DestroyTexture(canvas);
  return ok;
}

// A texel of a sprite from the picture drawn over black and, for a picture of several colours,
// over white: one colour with the grey over black as its coverage, or the colour over black with
// the difference of the two as its coverage.
static Uint32 SpriteTexel(Uint32 b, Uint32 wh, bool multicolour, Uint32 rgba) {
  int alpha = 0;
  if (!multicolour) {
    alpha = static_cast<int>((b >> 8) & 0xFF);  // grey: every channel the same
  } else {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
      gap += static_cast<int>((wh >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    alpha = std::clamp(255 - (gap + 1) / 3, 0, 255);
  }
  if (alpha <= 0) return 0;
  if (!multicolour) return (static_cast<Uint32>(alpha) << 24) | (rgba >> 8);
  Uint32 out = static_cast<Uint32>(alpha) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    int c = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<Uint32>(std::min(255, (c * 255 + alpha / 2) / alpha)) << shift;
  }
  return out;
}

SpriteCache::Sprite* SpriteCache::Make(const Key& key, const Image& image, SDL_Color color) {
  // The shape in the texture's pixels: the same scale, the same position within a pixel.
  Vec2 mn{key.mnx, key.mny}, mx{key.mxx, key.mxy};
  float left = key.a * mn.x + key.fx, top = key.d * mx.y + key.fy;
  int ox = kPad - static_cast<int>(std::floor(left)), oy = kPad - static_cast<int>(std::floor(top));
  Affine m{key.a, 0, 0, key.d, key.fx + static_cast<float>(ox), key.fy + static_cast<float>(oy)};
  float right = key.a * mx.x + m.tx, bottom = key.d * mn.y + m.ty;
  int w = static_cast<int>(std::ceil(right)) + kPad, h = static_cast<int>(std::ceil(bottom)) + kPad;
  if (w <= 0 || h <= 0 || static_cast<long>(w) * h > kMaxPixels) return nullptr;

  Image shape;
  shape.picture = image.picture;
  shape.cornerRadius = key.radius;
  if (image.picture == Picture::Chart) shape.points = image.points;
  Mesh mesh;
  // Drawn by the window's renderer (so it looks as that renderer draws shapes). A picture of one
  // colour is drawn in white over black: the grey is its coverage. The padlock (its keyhole is
  // darker) is drawn in its colours once over black and once over white: where the two differ
  // tells the coverage, and the one over black the colour.
  bool multicolour = image.picture == Picture::Lock;
  AddPicture(mesh, shape, m, mn, mx, multicolour ? color : SDL_Color{255, 255, 255, color.a});
  std::vector<Uint32> overBlack(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::vector<Uint32> overWhite(multicolour ? overBlack.size() : 0);
  const int passes = multicolour ? 2 : 1;
  if (!software_ ? !DrawOverTargets(mesh, w, h, overBlack, overWhite, passes)
                 : !DrawOverSurfaces(mesh, w, h, overBlack, overWhite, passes))
    return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  auto* px = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const Uint32 out = SpriteTexel(overBlack[i], multicolour ? overWhite[i] : 0, multicolour, key.rgba);
      px[static_cast<std::size_t>(y) * (surface->pitch / 4) + x] = out;
    }

  Sprite s;
  s.w = w;
  s.h = h;
  s.ox = ox;
  s.oy = oy;
  if (Sliced(image.picture)) {
    // A column and a row on the straight stretches of the rims, clear of the corners.
    float rx = key.radius * key.a, ry = key.radius * -key.d;
    int col = static_cast<int>(std::floor(left + static_cast<float>(ox) + rx + 1.5f));
    int row = static_cast<int>(std::floor(top + static_cast<float>(oy) + ry + 1.5f));
    if (static_cast<float>(col + kTile) + 0.5f < right - rx - 1) s.splitX = col;
    if (static_cast<float>(row + kTile) + 0.5f < bottom - ry - 1) s.splitY = row;
    if (s.splitX >= 0 && s.splitY >= 0) {
      SDL_LockSurface(surface);
      Uint32 texel = static_cast<const Uint32*>(surface->pixels)[s.splitY * (surface->pitch / 4) + s.splitX];
      SDL_UnlockSurface(surface);
      SDL_GetRGBA(texel, surface->format, &s.centre.r, &s.centre.g, &s.centre.b, &s.centre.a);
    }
  }
  s.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!s.texture) return nullptr;
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  s.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  bytes_ += s.bytes;
  return &(sprites_[key] = s);
}

bool SpriteCache::Draw(const Image& image, const Affine& toPixel, Vec2 mn, Vec2 mx, SDL_Color color,
                       const Occlusion* occlusion) {
  if (color.a == 0 || mx.x <= mn.x || mx.y <= mn.y) return true;
  // A fade is drawn as its mesh, whose colours the renderer runs between its corners: a texture
  // of it would round its opacity once more (the software renderer then darkens what is under it).
  if (image.picture == Picture::Fade) return false;
  // A broken transform (not finite, far off) is the shapes' case: they leave it out.
  if (!AllFinite({toPixel.Apply(mn), toPixel.Apply(mx)})) return false;
  float a = toPixel.a, d = toPixel.d;
  SDL_Rect whole;
  if (WholePixels(image.picture, toPixel, mn, mx, whole)) {
    // A rectangle on whole pixels has no rim to blend: a plain fill is what the shapes draw.
    Fill(whole, color, occlusion);
    return true;
  }
  float fx = std::floor(toPixel.tx), fy = std::floor(toPixel.ty);
  Key key{};
  key.picture = static_cast<std::uint32_t>(image.picture);
  key.rgba = PackColor(color);
  key.a = a;
  key.d = d;
  key.fx = std::round((toPixel.tx - fx) * kSubpixel) / kSubpixel;
  key.fy = std::round((toPixel.ty - fy) * kSubpixel) / kSubpixel;
  int kx = 0, ky = 0;
  if (Sliced(image.picture)) {
    float r = image.picture == Picture::RoundedRect ? std::clamp(image.cornerRadius, 0.0f, std::min(mx.x - mn.x, mx.y - mn.y) / 2)
                                                    : 0.0f;
    key.radius = r;
    // The same shape with its middle taken out: the left and top stay where they are.
    float wpx = (mx.x - mn.x) * a, hpx = (mx.y - mn.y) * -d;
    kx = std::max(0, static_cast<int>(std::floor(wpx - (2 * r * a + 8 + kTile))));
    ky = std::max(0, static_cast<int>(std::floor(hpx - (2 * r * -d + 8 + kTile))));
    mx.x -= static_cast<float>(kx) / a;
    mn.y += static_cast<float>(ky) / -d;
  }
  if (image.picture == Picture::Chart) {
    if (image.points.empty()) return true;
    key.points = HashBytes(image.points.data(), image.points.size() * sizeof(Vec2), image.points.size());
  }
  key.mnx = mn.x;
  key.mny = mn.y;
  key.mxx = mx.x;
  key.mxy = mx.y;

  Sprite* s = nullptr;
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    s = &it->second;
  } else if (!Sliced(image.picture) && seen_.emplace(key, frame_).second) {
    // Seen once: drawn as its shapes. Only a picture that shows again (it stands still) is worth
    // its texture; one that moves is at a new place within a pixel every frame.
    return false;
  } else {
    seen_.erase(key);
    s = Make(key, image, color);
  }
  if (!s) return false;
  s->lastUsed = frame_;
  int x0 = static_cast<int>(fx) - s->ox, y0 = static_cast<int>(fy) - s->oy;
  if ((kx == 0 && ky == 0) || (kx > 0 && s->splitX < 0) || (ky > 0 && s->splitY < 0)) {
    Copy(s->texture, {0, 0, s->w, s->h}, {x0, y0, s->w, s->h}, occlusion);
    return true;
  }
  // Nine pieces: the corners as they are, the rims between them repeated from the texture's
  // straight stretch over what was taken out, the inside one plain fill.
  struct Span {
    int src, len, dst, dlen;
    bool middle;
  };
  auto spans = [](int split, int k, int size, Span out[3]) {
    if (split < 0 || k == 0) {
      out[0] = {0, size, 0, size, false};
      return 1;
    }
    out[0] = {0, split, 0, split, false};
    out[1] = {split, kTile, split, kTile + k, true};
    out[2] = {split + kTile, size - split - kTile, split + kTile + k, size - split - kTile, false};
    return 3;
  };
  Span xs[3], ys[3];
  int nx = spans(s->splitX, kx, s->w, xs), ny = spans(s->splitY, ky, s->h, ys);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Span& X = xs[i];
      const Span& Y = ys[j];
      if (X.len <= 0 || Y.len <= 0) continue;
      SDL_Rect dst{x0 + X.dst, y0 + Y.dst, X.dlen, Y.dlen};
      if (X.middle && Y.middle) {
        if (s->centre.a > 0) Fill(dst, s->centre, occlusion);
        continue;
      }
      // A rim: its straight stretch again and again along it.
      for (int oy = 0; oy < Y.dlen; oy += Y.len)
        for (int ox = 0; ox < X.dlen; ox += X.len) {
          int w = std::min(X.len, X.dlen - ox), h = std::min(Y.len, Y.dlen - oy);
          SDL_Rect src{X.src, Y.src, w, h};
          Copy(s->texture, src, {dst.x + ox, dst.y + oy, w, h}, occlusion);
        }
    }
  return true;
}

void SpriteCache::EndFrame() {
  ++frame_;
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (frame_ - it->second > 2) it = seen_.erase(it);
    else ++it;
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    bool stale = frame_ - it->second.lastUsed > kKeepFrames || (bytes_ > kMaxBytes && it->second.lastUsed < frame_ - 1);
    if (stale) {
      SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteCache::Clear() {
  for (auto& [key, s] : sprites_) SDL_DestroyTexture(s.texture);
  sprites_.clear();
  seen_.clear();
  bytes_ = 0;
}

}  // namespace tav::sdl
