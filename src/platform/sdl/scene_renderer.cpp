#include "platform/sdl/scene_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/layout.h"

namespace tav::sdl {
namespace {

// Texts not drawn for this many frames give their textures back.
constexpr long kTextKeepFrames = 240;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int HorizontalOf(Align a) {  // 0 left, 1 centre, 2 right
  switch (a) {
    case Align::TopLeft:
    case Align::Left:
    case Align::BottomLeft:
      return 0;
    case Align::TopRight:
    case Align::Right:
    case Align::BottomRight:
      return 2;
    default:
      return 1;
  }
}
int VerticalOf(Align a) {  // 0 top, 1 middle, 2 bottom
  switch (a) {
    case Align::TopLeft:
    case Align::Top:
    case Align::TopRight:
      return 0;
    case Align::BottomLeft:
    case Align::Bottom:
    case Align::BottomRight:
      return 2;
    default:
      return 1;
  }
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return out.w > 0 && out.h > 0;
}

}  // namespace

SDL_Color ToSdl(const Color& c, float alphaFactor) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alphaFactor)}; }

SceneRenderer::~SceneRenderer() { ClearCache(); }

void SceneRenderer::ClearCache() {
  for (auto& [key, t] : cache_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  cache_.clear();
}

void SceneRenderer::SetClip(const SDL_Rect* clip) {
  mesh_.Flush(renderer_);
  SDL_RenderSetClipRect(renderer_, clip);
}

void SceneRenderer::Draw(const Object& root, const Letterbox& lb, Vec2 shake) {
  ++frame_;
  letterboxScale_ = lb.scale;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Affine canvasToPixel = Affine::Translate(shake.x, shake.y) * lb.CanvasToPixel();
  // Nothing is drawn outside the canvas: the bars stay clean.
  SDL_Rect canvasRect{static_cast<int>(std::floor(lb.offsetX + shake.x)), static_cast<int>(std::floor(lb.offsetY + shake.y)),
                      static_cast<int>(std::ceil(kCanvasWidth * lb.scale)), static_cast<int>(std::ceil(kCanvasHeight * lb.scale))};
  SetClip(&canvasRect);
  DrawObject(root, canvasToPixel, 1.0f, &canvasRect);
  mesh_.Flush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Give back the textures of texts no longer shown.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::DrawObject(const Object& o, const Affine& canvasToPixel, float alpha, const SDL_Rect* clip) {
  if (!o.shownSelf() || o.destroyed()) return;
  Placement pl = ComputePlacement(o);
  Affine toPixel = canvasToPixel * pl.toCanvas;
  Vec2 mn = pl.LocalMin(), mx = pl.LocalMax();
  if (o.control && !o.control->enabled) alpha *= kDisabledAlpha;

  // Its pixel bounds: an object wholly outside the clip (a row scrolled out of its list) draws
  // nothing of its own. Its children are still visited: they may reach outside it.
  Vec2 c0 = toPixel.Apply(mn), c1 = toPixel.Apply({mx.x, mn.y}), c2 = toPixel.Apply(mx), c3 = toPixel.Apply({mn.x, mx.y});
  float bx0 = std::min({c0.x, c1.x, c2.x, c3.x}), bx1 = std::max({c0.x, c1.x, c2.x, c3.x});
  float by0 = std::min({c0.y, c1.y, c2.y, c3.y}), by1 = std::max({c0.y, c1.y, c2.y, c3.y});
  bool visible = !clip || (bx1 + 2 >= static_cast<float>(clip->x) && bx0 - 2 <= static_cast<float>(clip->x + clip->w) &&
                           by1 + 2 >= static_cast<float>(clip->y) && by0 - 2 <= static_cast<float>(clip->y + clip->h));

  if (!visible) {
    // Nothing of its own to draw.
  } else if (o.image && o.parent()) {
    Color c = o.image->color;
    if (o.control && o.control->pressed && o.control->enabled) {
      c.r *= kPressedShade;
      c.g *= kPressedShade;
      c.b *= kPressedShade;
    }
    if (!o.slider) AddPicture(mesh_, *o.image, toPixel, mn, mx, ToSdl(c, alpha));
  } else if (o.image && !o.parent()) {
    // The canvas' own colour fills it.
    Image full = *o.image;
    full.picture = Picture::Solid;
    AddPicture(mesh_, full, toPixel, mn, mx, ToSdl(o.image->color, alpha));
  }
  if (visible && o.slider) DrawSlider(o, toPixel, mn, mx, alpha);
  if (visible && o.text && !o.text->text.empty()) DrawText(*o.text, toPixel, mn, mx, letterboxScale_, alpha);

  // A scroll view shows its content only inside itself.
  SDL_Rect inner;
  const SDL_Rect* childClip = clip;
  if (o.scroll) {
    SDL_Rect own{static_cast<int>(std::floor(bx0)), static_cast<int>(std::floor(by0)),
                 static_cast<int>(std::ceil(bx1) - std::floor(bx0)), static_cast<int>(std::ceil(by1) - std::floor(by0))};
    if (clip ? !Intersect(*clip, own, inner) : false) return;
    if (!clip) inner = own;
    childClip = &inner;
    SetClip(childClip);
  }
  for (const auto& child : o.children()) DrawObject(*child, canvasToPixel, alpha, childClip);
  if (o.scroll) SetClip(clip);
}

void SceneRenderer::DrawSlider(const Object& o, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha) {
  const Slider& s = *o.slider;
  Color accent = o.image ? o.image->color : Color{0.239f, 0.353f, 0.996f, 1};
  float range = s.maxValue - s.minValue;
  float f = range != 0 ? std::clamp((s.value - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
  float h = mx.y - mn.y, cy = (mn.y + mx.y) / 2;
  float knob = std::min(h, 72.0f) / 2;
  float track = std::max(6.0f, knob * 0.36f);
  float x0 = mn.x + knob, x1 = mx.x - knob;
  float kx = x0 + (x1 - x0) * f;
  Image bar;
  bar.picture = Picture::RoundedRect;
  bar.cornerRadius = track / 2;
  AddPicture(mesh_, bar, toPixel, {x0, cy - track / 2}, {x1, cy + track / 2}, ToSdl({0.80f, 0.82f, 0.88f, 1}, alpha));
  AddPicture(mesh_, bar, toPixel, {x0, cy - track / 2}, {kx, cy + track / 2}, ToSdl(accent, alpha));
  Image dot;
  dot.picture = Picture::Circle;
  AddPicture(mesh_, dot, toPixel, {kx - knob, cy - knob}, {kx + knob, cy + knob}, ToSdl(accent, alpha));
  float in = knob * 0.45f;
  AddPicture(mesh_, dot, toPixel, {kx - in, cy - in}, {kx + in, cy + in}, ToSdl({1, 1, 1, 1}, alpha));
}

SceneRenderer::CachedText* SceneRenderer::TextTexture(const Text& text, int pixelSize, int wrapWidth) {
  int halign = HorizontalOf(text.align);
  std::string key = text.text;
  key += '\x1f';
  key += std::to_string(pixelSize) + (text.bold ? "b" : "r") + std::to_string(wrapWidth) + "/" + std::to_string(halign);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  CachedText entry;
  entry.lastUsed = frame_;
  TTF_Font* face = fonts_.Get(pixelSize, text.bold);
  TextLines lines = LayOutText(face, text.text, wrapWidth);
  if (face && lines.width > 0) {
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, lines.width, lines.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) {
      SDL_FillRect(block, nullptr, 0);
      for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        if (lines.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(face, lines.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        int x = halign == 0 ? 0 : halign == 1 ? (lines.width - lines.widths[i]) / 2 : lines.width - lines.widths[i];
        SDL_Rect at{x, static_cast<int>(i) * lines.lineSkip, line->w, line->h};
        SDL_BlitSurface(line, nullptr, block, &at);
        SDL_FreeSurface(line);
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer_, block);
      entry.width = lines.width;
      entry.height = lines.height;
      SDL_FreeSurface(block);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        ++texturesRendered_;
      }
    }
  }
  auto& stored = cache_[key] = entry;
  return stored.texture ? &stored : nullptr;
}

void SceneRenderer::DrawText(const Text& text, const Affine& toPixel, Vec2 mn, Vec2 mx, float basePixelsPerUnit,
                             float alpha) {
  // Pixels per local unit in this object (its scale included); animated scales are rounded to
  // steps so a growing text does not open a face per frame.
  float sy = std::hypot(toPixel.c, toPixel.d);
  float world = sy / std::max(1e-6f, basePixelsPerUnit);
  if (std::fabs(world - 1) > 0.01f) world = std::max(0.125f, std::round(world * 16) / 16);
  else world = 1;
  float k = basePixelsPerUnit * world;  // pixels per local unit we render at
  int pixelSize = static_cast<int>(std::lround(text.fontSize * k));
  if (pixelSize < 1) return;
  float kExact = static_cast<float>(pixelSize) / text.fontSize;  // what the rounded size really is
  int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor((mx.x - mn.x) * kExact))) : 0;
  CachedText* t = TextTexture(text, pixelSize, wrapWidth);
  if (!t) return;
  float w = static_cast<float>(t->width) / kExact, h = static_cast<float>(t->height) / kExact;
  int ha = HorizontalOf(text.align), va = VerticalOf(text.align);
  float x = ha == 0 ? mn.x : ha == 1 ? (mn.x + mx.x) / 2 - w / 2 : mx.x - w;
  float top = va == 0 ? mx.y : va == 1 ? (mn.y + mx.y) / 2 + h / 2 : mn.y + h;
  Vec2 q[4] = {toPixel.Apply({x, top}), toPixel.Apply({x + w, top}), toPixel.Apply({x + w, top - h}),
               toPixel.Apply({x, top - h})};
  // Unrotated and unscaled: put the texture on whole pixels, texel for pixel.
  bool axisAligned = std::fabs(toPixel.b) < 1e-4f && std::fabs(toPixel.c) < 1e-4f && toPixel.a > 0 && toPixel.d < 0;
  if (axisAligned && std::fabs(toPixel.a - kExact) < 1e-3f * kExact && std::fabs(-toPixel.d - kExact) < 1e-3f * kExact) {
    float px = std::round(q[0].x), py = std::round(q[0].y);
    float pw = static_cast<float>(t->width), ph = static_cast<float>(t->height);
    q[0] = {px, py};
    q[1] = {px + pw, py};
    q[2] = {px + pw, py + ph};
    q[3] = {px, py + ph};
  }
  if (!AllFinite({q[0], q[1], q[2], q[3]})) return;
  mesh_.Flush(renderer_);
  SDL_Color c = ToSdl(text.color, alpha);
  SDL_Vertex v[4] = {{{q[0].x, q[0].y}, c, {0, 0}}, {{q[1].x, q[1].y}, c, {1, 0}}, {{q[2].x, q[2].y}, c, {1, 1}},
                     {{q[3].x, q[3].y}, c, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t->texture, v, 4, idx, 6);
}

void SceneRenderer::DrawToast(const std::string& message, const Letterbox& lb, float alpha) {
  if (alpha <= 0) return;
  Text t;
  t.text = message;
  t.fontSize = 40;
  t.color = {1, 1, 1, 1};
  t.wrap = true;
  Affine toPixel = lb.CanvasToPixel();
  Vec2 mn{kCanvasWidth / 2 - 420, 150}, mx{kCanvasWidth / 2 + 420, 260};
  Image pill;
  pill.picture = Picture::RoundedRect;
  pill.cornerRadius = 55;
  AddPicture(mesh_, pill, toPixel, mn, mx, ToSdl({0.11f, 0.13f, 0.18f, 0.92f}, alpha));
  DrawText(t, toPixel, {mn.x + 40, mn.y}, {mx.x - 40, mx.y}, lb.scale, alpha);
  mesh_.Flush(renderer_);
}

void SceneRenderer::DrawVeil(const Letterbox& lb, SDL_Color color) {
  if (color.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_Rect all{0, 0, lb.width, lb.height};
  SDL_RenderFillRect(renderer_, &all);
}

}  // namespace tav::sdl
