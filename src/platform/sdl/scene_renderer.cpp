/*
 * Draws an object tree by way of a list of commands. Begin empties the list and puts down the
 * canvas fill, AddScene, AddToast and AddVeil append to it from back to front, and Execute plays
 * it on the SDL renderer. Before drawing, Execute finds what a later opaque picture hides and
 * works out a cover for each command; Visible and Under read those covers from current_ onwards or
 * backwards. Text textures stay in cache_ between frames and are given back by age or total size.
 * Turned pictures gather in mesh_, which has to be flushed before anything else is drawn.
 */
#include "platform/sdl/scene_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/layout.h"

namespace tav::sdl {
namespace {

// Texts not drawn for this many frames give their textures back.
constexpr long kTextKeepFrames = 240;
// Past this much, texts not drawn in the last frame give theirs back at once (a text whose
// colour fades makes a texture a frame).
constexpr std::size_t kTextBytes = 16u << 20;

// Clamped first, so the cast cannot wrap, then rounded to the nearest step: 0.5 gives 127.5 and so
// 128.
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

// Text flags in a draw command.
constexpr std::uint32_t kAlignMask = 0xF, kBold = 0x10, kWrap = 0x20;

// Writes `out` even when the two do not overlap, then with a width or height of 0. Rectangles that
// merely touch along an edge count as apart. Spans of x 0..10 and 6..20 give x 6 and width 4.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return out.w > 0 && out.h > 0;
}

}  // namespace

SDL_Color ToSdl(const Color& c, float alphaFactor) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alphaFactor)}; }

SceneRenderer::~SceneRenderer() { ClearCache(); }

// Each texture is destroyed before the map forgets its entry, which holds the pointer to it.
// textBytes_ has to fall to 0 along with the map, because Execute compares it with the limit.
void SceneRenderer::ClearCache() {
  for (auto& [key, t] : cache_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  cache_.clear();
  textBytes_ = 0;
  sprites_.Clear();
}

// ---- Building the list -------------------------------------------------------------------------

void SceneRenderer::Begin(const Letterbox& lb, SDL_Color bars, SDL_Color canvas) {
  list_.Clear();
  lb_ = lb;
  // A width of 0 tells FirstVisible that nothing may be hidden; it stays so until AddScene adds an
  // unshaken scene.
  canvasClip_ = {0, 0, 0, 0};
  float w = kCanvasWidth * lb.scale, h = kCanvasHeight * lb.scale;
  // Bars show only where the canvas leaves part of the drawable.
  if (lb.offsetX > 0 || lb.offsetY > 0 || lb.offsetX + w < static_cast<float>(lb.width) ||
      lb.offsetY + h < static_cast<float>(lb.height))
    list_.Add(DrawCommand::Kind::Clear).color = PackColor(bars);
  DrawCommand& fill = list_.Add(DrawCommand::Kind::FillRect);
  fill.color = PackColor(canvas);
  fill.mn = {lb.offsetX, lb.offsetY};
  fill.mx = {lb.offsetX + w, lb.offsetY + h};
}

// A clip is stored as two corners, and null as the end of clipping. A rectangle at (10, 20) of 30
// by 40 becomes (10, 20) to (40, 60); Execute and ComputeCovers turn the corners back into a width
// and height.
void SceneRenderer::AddClip(const SDL_Rect* clip) {
  if (!clip) {
    list_.Add(DrawCommand::Kind::NoClip);
    return;
  }
  DrawCommand& c = list_.Add(DrawCommand::Kind::Clip);
  c.mn = {static_cast<float>(clip->x), static_cast<float>(clip->y)};
  c.mx = {static_cast<float>(clip->x + clip->w), static_cast<float>(clip->y + clip->h)};
}

void SceneRenderer::AddScene(const Object& root, Vec2 shake) {
  // The shake is applied after the canvas mapping, so it is in pixels and does not grow with the
  // canvas's scale.
  Affine canvasToPixel = Affine::Translate(shake.x, shake.y) * lb_.CanvasToPixel();
  // Nothing is drawn outside the canvas: the bars stay clean.
  SDL_Rect canvasRect{static_cast<int>(std::floor(lb_.offsetX + shake.x)), static_cast<int>(std::floor(lb_.offsetY + shake.y)),
                      static_cast<int>(std::ceil(kCanvasWidth * lb_.scale)), static_cast<int>(std::ceil(kCanvasHeight * lb_.scale))};
  // A shaken canvas leaves some of the canvas' own fill in view, so nothing may hide it then.
  if (shake.x == 0 && shake.y == 0) canvasClip_ = canvasRect;
  // Points at a local of this method, so it has to be reset before the return. AddObject compares
  // it by address to tell whether an object is still under the canvas's own clip or inside a
  // scroll view. Null, as while shaking, turns the bleeding off.
  bleedClip_ = shake.x == 0 && shake.y == 0 ? &canvasRect : nullptr;
  AddClip(&canvasRect);
  AddObject(root, canvasToPixel, 1.0f, &canvasRect);
  AddClip(nullptr);
  bleedClip_ = nullptr;
}

// Continues a solid rectangle, given by its pixel edges, into the bands beside the canvas.
// Clipping is lifted for these fills, since they lie outside the canvas, and the canvas's clip is
// put back at the end for the objects that follow.
void SceneRenderer::AddBleed(float x0, float y0, float x1, float y1, SDL_Color color) {
  if (!bleedClip_ || color.a == 0) return;
  const SDL_Rect& c = *bleedClip_;
  float cx0 = static_cast<float>(c.x), cy0 = static_cast<float>(c.y);
  float cx1 = static_cast<float>(c.x + c.w), cy1 = static_cast<float>(c.y + c.h);
  float w = static_cast<float>(lb_.width), h = static_cast<float>(lb_.height);
  constexpr float kEdge = 1.5f;  // pixels: an edge on the canvas's edge, as rounding leaves it
  bool wide = x0 <= cx0 + kEdge && x1 >= cx1 - kEdge, tall = y0 <= cy0 + kEdge && y1 >= cy1 - kEdge;
  // A band above or below asks for a rectangle as wide as the canvas, one at the side for a
  // rectangle as tall; it must also reach that edge, and a band must exist there. With the canvas
  // at y 200 to 2120, a full-width bar at y 200 to 360 fills only the band from 0 to 200.
  bool up = wide && y0 <= cy0 + kEdge && cy0 > 0, down = wide && y1 >= cy1 - kEdge && cy1 < h;
  bool left = tall && x0 <= cx0 + kEdge && cx0 > 0, right = tall && x1 >= cx1 - kEdge && cx1 < w;
  if (!up && !down && !left && !right) return;
  auto fill = [&](float a, float b, float c2, float d) {
    DrawCommand& f = list_.Add(DrawCommand::Kind::FillRect);
    f.color = PackColor(color);
    f.mn = {a, b};
    f.mx = {c2, d};
  };
  list_.Add(DrawCommand::Kind::NoClip);
  // The bands above and below take in the corners when the rectangle also bleeds to that side,
  // while the side bands keep to the canvas's height. No pixel is filled twice, which would show
  // with a translucent colour.
  float ex0 = left ? 0 : std::max(x0, cx0), ex1 = right ? w : std::min(x1, cx1);
  float iy0 = std::max(y0, cy0), iy1 = std::min(y1, cy1);
  if (up) fill(ex0, 0, ex1, cy0);
  if (down) fill(ex0, cy1, ex1, h);
  if (left) fill(0, iy0, cx0, iy1);
  if (right) fill(cx1, iy0, w, iy1);
  AddClip(bleedClip_);
}

// Corners stay in local units and the matrix goes with them, so the choice between sprite and mesh
// is left to DrawPicture. A fully transparent picture adds no command.
void SceneRenderer::AddImage(const Image& image, const Affine& toPixel, Vec2 mn, Vec2 mx, SDL_Color color) {
  if (color.a == 0) return;
  DrawCommand& c = list_.Add(DrawCommand::Kind::Picture);
  c.picture = static_cast<std::uint32_t>(image.picture);
  c.color = PackColor(color);
  c.size = image.cornerRadius;
  c.m = toPixel;
  c.mn = mn;
  c.mx = mx;
  if (image.picture == Picture::Chart) list_.SetPoints(c, image.points);
}

void SceneRenderer::AddText(const Text& text, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha) {
  DrawCommand& c = list_.Add(DrawCommand::Kind::Text);
  list_.SetText(c, text.text);
  c.color = PackColor(ToSdl(text.color, alpha));
  c.size = text.fontSize;
  c.shrink = text.shrinkTo;
  // The canvas's scale alone, so that PlaceText can tell the object's own scale from it.
  c.base = lb_.scale;
  // The alignment takes the low four bits, so its value must stay below 16; bold and wrap are the
  // bits above. Alignment 5, bold and wrapped, gives 0x35.
  c.flags = static_cast<std::uint32_t>(text.align) | (text.bold ? kBold : 0u) | (text.wrap ? kWrap : 0u);
  c.m = toPixel;
  c.mn = mn;
  c.mx = mx;
}

// Adds an object and then its children, so a child lies over its parent and a later sibling over
// an earlier one. A hidden or destroyed object takes its whole subtree with it. Alpha is
// multiplied on the way down: a disabled control fades its children too, and one disabled control
// inside another fades twice.
void SceneRenderer::AddObject(const Object& o, const Affine& canvasToPixel, float alpha, const SDL_Rect* clip) {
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
  // Two pixels of slack make the test err towards drawing: with a clip starting at x 100, an
  // object that ends at 98 is still kept. Without a clip, everything counts as visible.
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
    if (!o.slider && o.image->outlineWidth > 0 && o.image->outline.a > 0) {
      // The rim: the same shape grown by its width, behind the picture.
      float w = o.image->outlineWidth;
      scratch_.picture = o.image->picture;
      // Growing the radius by the same width keeps the rim equally wide round the corners: radius
      // 20 and width 4 make 24. A square corner stays square.
      scratch_.cornerRadius = o.image->cornerRadius > 0 ? o.image->cornerRadius + w : 0;
      scratch_.points.clear();
      AddImage(scratch_, toPixel, {mn.x - w, mn.y - w}, {mx.x + w, mx.y + w}, ToSdl(o.image->outline, alpha));
    }
    // A slider's image is not drawn itself: it lends its colour to AddSlider.
    if (!o.slider) AddImage(*o.image, toPixel, mn, mx, ToSdl(c, alpha));
    // A bar along the canvas's edge, a dialog's scrim, the scene's background: the bands a screen
    // of another shape leaves beside the canvas (and its safe-area insets) take them on.
    if (!o.slider && clip == bleedClip_ && o.image->picture == Picture::Solid && SpriteCache::Upright(toPixel))
      AddBleed(bx0, by0, bx1, by1, ToSdl(c, alpha));
  } else if (o.image && !o.parent()) {
    // The canvas' own colour fills it.
    scratch_.picture = Picture::Solid;
    scratch_.cornerRadius = 0;
    AddImage(scratch_, toPixel, mn, mx, ToSdl(o.image->color, alpha));
  }
  if (visible && o.slider) AddSlider(o, toPixel, mn, mx, alpha);
  if (visible && o.text && !o.text->text.empty()) AddText(*o.text, toPixel, mn, mx, alpha);

  // A scroll view shows its content only inside itself.
  SDL_Rect inner;
  const SDL_Rect* childClip = clip;
  if (o.scroll) {
    // Rounded outwards, so a partly covered pixel still belongs to the view: edges at 10.4 and
    // 50.2 give x 10 and width 41.
    SDL_Rect own{static_cast<int>(std::floor(bx0)), static_cast<int>(std::floor(by0)),
                 static_cast<int>(std::ceil(bx1) - std::floor(bx0)), static_cast<int>(std::ceil(by1) - std::floor(by0))};
    // A scroll view wholly outside the outer clip can show nothing of its content, so the children
    // are not visited. Nested views narrow the clip step by step, since each one is cut to the
    // clip it was given.
    if (clip ? !Intersect(*clip, own, inner) : false) return;
    if (!clip) inner = own;
    childClip = &inner;
    AddClip(childClip);
  }
  // Children get canvasToPixel and not toPixel: each placement leads to the canvas by itself, and
  // the parent's would otherwise count twice.
  for (const auto& child : o.children()) AddObject(*child, canvasToPixel, alpha, childClip);
  // The siblings that follow are drawn under the clip this call was given, so it is put back; a
  // null one ends clipping.
  if (o.scroll) AddClip(clip);
}

// Draws the track, its filled part, the knob and the knob's white centre, in that order. The track
// is shortened by the knob's radius at both ends, so the knob stays inside the object. A box 400
// wide and 100 high has a radius of 36 and a track from 36 to 364; a value of 25 in 0..100 puts
// the knob at 36 + 328 * 0.25 = 118.
void SceneRenderer::AddSlider(const Object& o, const Affine& toPixel, Vec2 mn, Vec2 mx, float alpha) {
  const Slider& s = *o.slider;
  Color accent = o.image ? o.image->color : Color{0.239f, 0.353f, 0.996f, 1};
  float range = s.maxValue - s.minValue;
  // Equal limits would divide by 0, so the knob then stands at the start. Values outside the
  // limits are held at the ends.
  float f = range != 0 ? std::clamp((s.value - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
  float h = mx.y - mn.y, cy = (mn.y + mx.y) / 2;
  float knob = std::min(h, 72.0f) / 2;
  float track = std::max(6.0f, knob * 0.36f);
  float x0 = mn.x + knob, x1 = mx.x - knob;
  float kx = x0 + (x1 - x0) * f;
  Image bar;
  bar.picture = Picture::RoundedRect;
  bar.cornerRadius = track / 2;
  AddImage(bar, toPixel, {x0, cy - track / 2}, {x1, cy + track / 2}, ToSdl({0.80f, 0.82f, 0.88f, 1}, alpha));
  AddImage(bar, toPixel, {x0, cy - track / 2}, {kx, cy + track / 2}, ToSdl(accent, alpha));
  Image dot;
  dot.picture = Picture::Circle;
  AddImage(dot, toPixel, {kx - knob, cy - knob}, {kx + knob, cy + knob}, ToSdl(accent, alpha));
  float in = knob * 0.45f;
  AddImage(dot, toPixel, {kx - in, cy - in}, {kx + in, cy + in}, ToSdl({1, 1, 1, 1}, alpha));
}

// Placed straight in canvas units with y upwards, so `bottom` is the lower edge and the height is
// added to it. `alpha` multiplies the colours' own: at 0.5 the pill is drawn at 0.46 and the text
// at 0.5.
void SceneRenderer::AddToast(const std::string& message, float alpha, float bottom) {
  if (alpha <= 0) return;
  Text t;
  t.text = message;
  t.fontSize = kToastTextSize;
  t.color = {1, 1, 1, 1};
  t.wrap = true;
  Affine toPixel = lb_.CanvasToPixel();
  Vec2 mn{kCanvasWidth / 2 - kToastSize.x / 2, bottom}, mx{kCanvasWidth / 2 + kToastSize.x / 2, bottom + kToastSize.y};
  Image pill;
  pill.picture = Picture::RoundedRect;
  pill.cornerRadius = 55;
  AddImage(pill, toPixel, mn, mx, ToSdl({0.11f, 0.13f, 0.18f, 0.92f}, alpha));
  AddText(t, toPixel, {mn.x + 40, mn.y}, {mx.x - 40, mx.y}, alpha);
}

// Execute fills the whole drawable with it, bars included, but under the clip then in force. It
// therefore belongs after AddScene, which ends without a clip.
void SceneRenderer::AddVeil(SDL_Color color) {
  if (color.a == 0) return;
  list_.Add(DrawCommand::Kind::Veil).color = PackColor(color);
}

// ---- Drawing the list --------------------------------------------------------------------------

std::size_t SceneRenderer::FirstVisible() const {
  // Finds the last opaque picture that fills the canvas; Execute skips the pictures, texts and
  // fills before it. The search runs through the whole list, because a later full page may cover
  // an earlier background. A result of 0 hides nothing.
  const auto& cmds = list_.commands();
  if (canvasClip_.w <= 0) return 0;
  std::size_t first = 0;
  bool inCanvasClip = false;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    if (c.kind == DrawCommand::Kind::Clip) {
      // Compared by value, so a scroll view with exactly the canvas's edges counts as well. An
      // inner clip that is smaller rules its pictures out, since they cannot fill the canvas.
      inCanvasClip = static_cast<int>(c.mn.x) == canvasClip_.x && static_cast<int>(c.mn.y) == canvasClip_.y &&
                     static_cast<int>(c.mx.x) == canvasClip_.x + canvasClip_.w &&
                     static_cast<int>(c.mx.y) == canvasClip_.y + canvasClip_.h;
    } else if (c.kind == DrawCommand::Kind::NoClip) {
      inCanvasClip = false;
    } else if (c.kind == DrawCommand::Kind::Picture && inCanvasClip && (c.color & 0xFF) == 0xFF &&
               (c.picture == static_cast<std::uint32_t>(Picture::Solid) ||
                c.picture == static_cast<std::uint32_t>(Picture::Square)) &&
               SpriteCache::Upright(c.m)) {
      // Every pixel of the clip wholly inside it: on whole pixels it is a plain fill; otherwise
      // its feathered rims must lie outside the clip.
      SDL_Rect whole;
      // Without a turn only a, d and the shifts matter. Local y runs upwards and d is negative, so
      // the larger local y gives the upper edge y0.
      float x0 = c.m.a * c.mn.x + c.m.tx, x1 = c.m.a * c.mx.x + c.m.tx;
      float y0 = c.m.d * c.mx.y + c.m.ty, y1 = c.m.d * c.mn.y + c.m.ty;
      // With a clip from x 0 to 1080, a picture on whole pixels has to span 0 to 1080, a feathered
      // one -1 to 1081.
      float rim = SpriteCache::WholePixels(static_cast<Picture>(c.picture), c.m, c.mn, c.mx, whole) ? 0.0f : 1.0f;
      if (AllFinite({{x0, y0}, {x1, y1}}) && x0 <= static_cast<float>(canvasClip_.x) - rim &&
          y0 <= static_cast<float>(canvasClip_.y) - rim && x1 >= static_cast<float>(canvasClip_.x + canvasClip_.w) + rim &&
          y1 >= static_cast<float>(canvasClip_.y + canvasClip_.h) + rim)
        first = i;
    }
  }
  return first;
}

void SceneRenderer::Execute() {
  // Raised before anything else, because the texts used below are stamped with this number and the
  // clean-up at the end compares against it.
  ++frame_;
  const auto& cmds = list_.commands();
  std::size_t first = FirstVisible();
  // Has to come before the first draw, since DrawText looks ahead in covers_. It also places the
  // texts, so their textures are already made and stamped here.
  ComputeCovers(first);
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    // Visible looks forward from this index and Under looks back from it, so it must be set before
    // the command is drawn.
    current_ = i;
    // Clear still runs, because the bars lie outside the canvas that hides the rest. Clip commands
    // before `first` run too, so the right clip is in force when drawing starts.
    bool hidden = i < first && c.kind != DrawCommand::Kind::Clear;
    // Meshes gather the turned pictures in a row; anything else draws them first.
    if (c.kind != DrawCommand::Kind::Picture) FlushMesh();
    switch (c.kind) {
      case DrawCommand::Kind::Clear: {
        SDL_Color k = UnpackColor(c.color);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderClear(renderer_);
        break;
      }
      case DrawCommand::Kind::FillRect: {
        if (hidden) break;
        SDL_Color k = UnpackColor(c.color);
        // An opaque fill simply replaces the pixels. The mode stays set on the renderer, so each
        // later user has to set its own.
        SDL_SetRenderDrawBlendMode(renderer_, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_FRect r{c.mn.x, c.mn.y, c.mx.x - c.mn.x, c.mx.y - c.mn.y};
        SDL_RenderFillRectF(renderer_, &r);
        break;
      }
      case DrawCommand::Kind::Clip: {
        SDL_Rect r{static_cast<int>(c.mn.x), static_cast<int>(c.mn.y), static_cast<int>(c.mx.x - c.mn.x),
                   static_cast<int>(c.mx.y - c.mn.y)};
        SDL_RenderSetClipRect(renderer_, &r);
        break;
      }
      case DrawCommand::Kind::NoClip:
        SDL_RenderSetClipRect(renderer_, nullptr);
        break;
      case DrawCommand::Kind::Picture:
        if (!hidden) DrawPicture(c);
        break;
      case DrawCommand::Kind::Text:
        if (!hidden) DrawText(c);
        break;
      case DrawCommand::Kind::Veil: {
        SDL_Color k = UnpackColor(c.color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_Rect all{0, 0, lb_.width, lb_.height};
        SDL_RenderFillRect(renderer_, &all);
        break;
      }
    }
  }
  // Turned pictures at the end of the list may still be waiting. They belong under the clip in
  // force, so they are drawn before it is lifted.
  FlushMesh();
  SDL_RenderSetClipRect(renderer_, nullptr);
  sprites_.EndFrame();
  // Give back the textures of texts no longer shown.
  const bool full = textBytes_ > kTextBytes;
  // `full` was settled before the loop: above the limit, every text not used in this frame goes,
  // not just enough of them to get below it.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames || (full && it->second.lastUsed < frame_)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      // Four bytes a pixel, as counted in TextTexture: 200 by 50 gives back 40000. An entry
      // without a texture has size 0 and takes nothing off.
      textBytes_ -= static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 4;
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::FlushMesh() {
  if (mesh_.empty()) return;
  // An opaque FillRect may have left blending off, and translucent pictures in the mesh need it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  mesh_.Flush(renderer_);
}

void SceneRenderer::DrawPicture(const DrawCommand& c) {
  scratch_.picture = static_cast<Picture>(c.picture);
  scratch_.cornerRadius = c.size;
  // scratch_ is reused from picture to picture, so the points of an earlier chart must not stay in
  // it.
  if (scratch_.picture == Picture::Chart) scratch_.points.assign(list_.PointsOf(c), list_.PointsOf(c) + c.count);
  else scratch_.points.clear();
  SDL_Color color = UnpackColor(c.color);
  if (SpriteCache::Upright(c.m)) {
    // What waits in the mesh lies beneath this picture and has to be drawn first. If the sprites
    // then decline the picture, it goes into the emptied mesh like a turned one.
    FlushMesh();
    if (sprites_.Draw(scratch_, c.m, c.mn, c.mx, color, this)) return;
  }
  // Turned pictures are drawn as their shapes, so they stay as sharp as when upright.
  ::tav::sdl::AddPicture(mesh_, scratch_, c.m, c.mn, c.mx, color);
}

// Finds the texture of a text block or renders it. The key holds what changes the pixels: text,
// size, weight, wrap width, alignment and colour. Alpha is left out and applied when drawing, so a
// text that fades by alpha alone keeps its texture. A block that could not be rendered is stored
// as well, without a texture, and is not tried again while its entry lasts.
SceneRenderer::CachedText* SceneRenderer::TextTexture(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                                      int halign, SDL_Color rgb) {
  key_.assign(text);
  // Keeps the text apart from the number after it: otherwise "Lv 1" at size 24 and "Lv " at size
  // 124 would share a key.
  key_ += '\x1f';
  key_ += std::to_string(pixelSize);
  key_ += bold ? 'b' : 'r';
  key_ += std::to_string(wrapWidth);
  key_ += '/';
  key_ += std::to_string(halign);
  key_ += '#';
  key_ += std::to_string(PackColor({rgb.r, rgb.g, rgb.b, 255}));
  auto it = cache_.find(key_);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  CachedText entry;
  entry.lastUsed = frame_;
  TTF_Font* face = fonts_.Get(pixelSize, bold);
  TextLines lines = LayOutText(face, std::string(text), wrapWidth);
  if (face && lines.width > 0) {
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, lines.width, lines.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) {
      // Starts out fully transparent, so the scene shows between the glyphs and beside short
      // lines.
      SDL_FillRect(block, nullptr, 0);
      for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        if (lines.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(face, lines.lines[i].c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255});
        if (!line) continue;
        // Copies the line's colour and alpha as they are. Blending into the empty block would
        // multiply the colour by its alpha here and again on the screen, which darkens the soft
        // edges of the glyphs.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        // In a block 200 wide, a line of 120 starts at 0, 40 or 80 for left, centre and right.
        int x = halign == 0 ? 0 : halign == 1 ? (lines.width - lines.widths[i]) / 2 : lines.width - lines.widths[i];
        SDL_Rect at{x, static_cast<int>(i) * lines.lineSkip, line->w, line->h};
        SDL_BlitSurface(line, nullptr, block, &at);
        SDL_FreeSurface(line);
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer_, block);
      // Without a texture the size stays 0, so textBytes_ counts only what Execute will later take
      // off again.
      entry.width = entry.texture ? lines.width : 0;
      entry.height = entry.texture ? lines.height : 0;
      textBytes_ += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
      SDL_FreeSurface(block);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        ++texturesRendered_;
      }
    }
  }
  auto& stored = cache_[key_] = entry;
  return stored.texture ? &stored : nullptr;
}

// Remembers the size DrawnFontSize picks for a text that may shrink, since PlaceText can ask twice
// a frame, for the covers and for the drawing. The key takes in the text, both sizes, the scale,
// the box and the style, so a change in one of them makes a new choice.
float SceneRenderer::FittedSize(const DrawCommand& c, float k) {
  key_.assign(list_.TextOf(c));
  key_ += '\x1f';
  for (float v : {c.size, c.shrink, k, c.mx.x - c.mn.x, c.mx.y - c.mn.y}) {
    key_ += std::to_string(v);
    key_ += '/';
  }
  key_ += (c.flags & kBold) ? 'b' : 'r';
  key_ += (c.flags & kWrap) ? 'w' : 'n';
  if (auto it = fitted_.find(key_); it != fitted_.end()) return it->second;
  Text t;
  t.text = std::string(list_.TextOf(c));
  t.fontSize = c.size;
  t.shrinkTo = c.shrink;
  t.bold = (c.flags & kBold) != 0;
  t.wrap = (c.flags & kWrap) != 0;
  float size = DrawnFontSize(fonts_, t, c.mx - c.mn, k);
  // A window being resized passes through many sizes: keep the choices few.
  if (fitted_.size() > 256) fitted_.clear();
  fitted_[key_] = size;
  return size;
}

// Gets the texture of a Text command and the corners of its quad in pixels: top left, top right,
// bottom right, bottom left. False means there is nothing to draw: a size below one pixel, no
// texture, or a corner that is not finite. ComputeCovers and DrawText both go through here, so the
// cover matches what is drawn.
bool SceneRenderer::PlaceText(const DrawCommand& c, CachedText*& t, Vec2 q[4]) {
  const Affine& toPixel = c.m;
  float fontSize = c.size, basePixelsPerUnit = c.base;
  Align align = static_cast<Align>(c.flags & kAlignMask);
  // Pixels per local unit in this object (its scale included); animated scales are rounded to
  // steps so a growing text does not open a face per frame.
  float sy = std::hypot(toPixel.c, toPixel.d);
  float world = sy / std::max(1e-6f, basePixelsPerUnit);
  // Within one hundredth of 1 the scale counts as 1; otherwise it goes to the nearest sixteenth
  // and not below 0.125. A scale of 1.3 becomes 21/16 = 1.3125, and the quad makes up the small
  // difference.
  if (std::fabs(world - 1) > 0.01f) world = std::max(0.125f, std::round(world * 16) / 16);
  else world = 1;
  float k = basePixelsPerUnit * world;  // pixels per local unit we render at
  if (c.shrink > 0 && c.shrink < fontSize) fontSize = FittedSize(c, k);
  int pixelSize = static_cast<int>(std::lround(fontSize * k));
  if (pixelSize < 1) return false;
  // Size 30 at 0.75 pixels a unit is 22.5, rounded to 23, so the real scale is 23 / 30, about
  // 0.767. Dividing the texture's size by it gives local units again.
  float kExact = static_cast<float>(pixelSize) / fontSize;  // what the rounded size really is
  // Rounded down, so lines do not get wider than the box. At least 1, because 0 is what a text
  // without wrapping passes.
  int wrapWidth = (c.flags & kWrap) ? std::max(1, static_cast<int>(std::floor((c.mx.x - c.mn.x) * kExact))) : 0;
  int ha = HorizontalOf(align), va = VerticalOf(align);
  t = TextTexture(list_.TextOf(c), pixelSize, (c.flags & kBold) != 0, wrapWidth, ha, UnpackColor(c.color));
  if (!t) return false;
  Vec2 mn = c.mn, mx = c.mx;
  float w = static_cast<float>(t->width) / kExact, h = static_cast<float>(t->height) / kExact;
  float x = ha == 0 ? mn.x : ha == 1 ? (mn.x + mx.x) / 2 - w / 2 : mx.x - w;
  // Local y runs upwards, so the block hangs down from `top`. In a box from 0 to 100, a block 40
  // high has its top at 100, 70 or 40.
  float top = va == 0 ? mx.y : va == 1 ? (mn.y + mx.y) / 2 + h / 2 : mn.y + h;
  q[0] = toPixel.Apply({x, top});
  q[1] = toPixel.Apply({x + w, top});
  q[2] = toPixel.Apply({x + w, top - h});
  q[3] = toPixel.Apply({x, top - h});
  if (!AllFinite({q[0], q[1], q[2], q[3]})) return false;
  // Unrotated and unscaled: the texture on whole pixels, texel for pixel.
  bool axisAligned = std::fabs(toPixel.b) < 1e-4f && std::fabs(toPixel.c) < 1e-4f && toPixel.a > 0 && toPixel.d < 0;
  if (axisAligned && std::fabs(toPixel.a - kExact) < 1e-3f * kExact && std::fabs(-toPixel.d - kExact) < 1e-3f * kExact) {
    // One corner is rounded and the others follow from the texture's size. Rounding each by itself
    // could stretch the quad by a pixel and blur the text.
    float px = std::round(q[0].x), py = std::round(q[0].y);
    float pw = static_cast<float>(t->width), ph = static_cast<float>(t->height);
    q[0] = {px, py};
    q[1] = {px + pw, py};
    q[2] = {px + pw, py + ph};
    q[3] = {px, py + ph};
  }
  return true;
}

void SceneRenderer::DrawText(const DrawCommand& c) {
  CachedText* t = nullptr;
  Vec2 q[4];
  if (!PlaceText(c, t, q)) return;
  SDL_Color color = UnpackColor(c.color);
  // Recognises by its corners a quad that fits the pixel grid at the texture's own size. Such a
  // quad can be copied in pieces without resampling; others go through the geometry below.
  bool onPixels = q[0].x == std::round(q[0].x) && q[0].y == std::round(q[0].y) && q[1].y == q[0].y &&
                  q[1].x - q[0].x == static_cast<float>(t->width) && q[3].x == q[0].x &&
                  q[3].y - q[0].y == static_cast<float>(t->height);
  if (onPixels) {
    SDL_Rect dst{static_cast<int>(q[0].x), static_cast<int>(q[0].y), t->width, t->height};
    SDL_SetTextureAlphaMod(t->texture, color.a);
    // Only what later opaque surfaces leave of it (a dialog over a list hides most rows).
    Visible(dst, textPieces_);
    for (const SDL_Rect& p : textPieces_) {
      // The same piece within the texture: for a text at x 100, a piece from x 130 reads from
      // column 30.
      SDL_Rect src{p.x - dst.x, p.y - dst.y, p.w, p.h};
      SDL_RenderCopy(renderer_, t->texture, &src, &p);
    }
    return;
  }
  SDL_SetTextureAlphaMod(t->texture, 255);
  // White keeps the colour the glyphs were rendered in; the vertices carry the alpha.
  SDL_Color v4{255, 255, 255, color.a};
  SDL_Vertex v[4] = {{{q[0].x, q[0].y}, v4, {0, 0}}, {{q[1].x, q[1].y}, v4, {1, 0}}, {{q[2].x, q[2].y}, v4, {1, 1}},
                     {{q[3].x, q[3].y}, v4, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t->texture, v, 4, idx, 6);
}

// ---- What covers what --------------------------------------------------------------------------

namespace {

// A null clip limits nothing. Without an overlap the result is all zeros, which the cover tests
// treat as no rectangle.
SDL_Rect Clipped(const SDL_Rect& r, const SDL_Rect* clip) {
  SDL_Rect out;
  if (!clip) return r;
  if (!Intersect(r, *clip, out)) return {0, 0, 0, 0};
  return out;
}
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}
// Rounds inwards to the pixels wholly between the edges: 10.2 to 20.8 gives 11 to 20. Used for
// cores, where a pixel too many would hide something still in view.
SDL_Rect FromEdges(float x0, float y0, float x1, float y1) {
  int ix0 = static_cast<int>(std::ceil(x0)), iy0 = static_cast<int>(std::ceil(y0));
  int ix1 = static_cast<int>(std::floor(x1)), iy1 = static_cast<int>(std::floor(y1));
  if (ix1 <= ix0 || iy1 <= iy0) return {0, 0, 0, 0};
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}
// Rounds outwards after adding the margin: 10.2 to 20.8 with margin 1 gives 9 to 22. Used for
// boxes, where too small a box would miss something that was drawn.
SDL_Rect Around(float x0, float y0, float x1, float y1, float margin) {
  return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
          static_cast<int>(std::ceil(x1 + margin) - std::floor(x0 - margin)),
          static_cast<int>(std::ceil(y1 + margin) - std::floor(y0 - margin))};
}

}  // namespace

// Gives each drawing command a box, which takes in what it may touch, and up to two cores, which
// it surely fills with one colour. Both are cut to the clip in force at that command, so clips are
// followed from the start of the list. covers_ runs parallel to the commands, and those hidden
// before `first` keep an empty cover.
void SceneRenderer::ComputeCovers(std::size_t first) {
  const auto& cmds = list_.commands();
  covers_.assign(cmds.size(), Cover{});
  SDL_Rect clipRect{0, 0, 0, 0};
  const SDL_Rect* clip = nullptr;
  SDL_Rect all{0, 0, lb_.width, lb_.height};
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    Cover& cv = covers_[i];
    switch (c.kind) {
      case DrawCommand::Kind::Clip:
        clipRect = {static_cast<int>(c.mn.x), static_cast<int>(c.mn.y), static_cast<int>(c.mx.x - c.mn.x),
                    static_cast<int>(c.mx.y - c.mn.y)};
        clip = &clipRect;
        break;
      case DrawCommand::Kind::NoClip:
        clip = nullptr;
        break;
      case DrawCommand::Kind::Clear:
        cv.box = cv.core[0] = all;
        cv.color = UnpackColor(c.color);
        break;
      case DrawCommand::Kind::Veil:
        // A veil blends over what is there, so it gets no core and hides nothing.
        cv.box = all;
        break;
      case DrawCommand::Kind::FillRect:
        if (i < first) break;  // hidden, not drawn
        cv.box = Clipped(Around(c.mn.x, c.mn.y, c.mx.x, c.mx.y, 1), clip);
        cv.color = UnpackColor(c.color);
        // One pixel is left off each side, so a partly covered edge does not count as opaque.
        if (cv.color.a == 255) cv.core[0] = Clipped(FromEdges(c.mn.x + 1, c.mn.y + 1, c.mx.x - 1, c.mx.y - 1), clip);
        break;
      case DrawCommand::Kind::Text: {
        if (i < first) break;
        CachedText* t = nullptr;
        Vec2 q[4];
        if (!PlaceText(c, t, q)) break;
        float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
        float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
        // A text gets a box and no core, because the scene shows between its glyphs.
        cv.box = Clipped(Around(x0, y0, x1, y1, 2), clip);
        break;
      }
      case DrawCommand::Kind::Picture: {
        if (i < first) break;
        const Affine& m = c.m;
        Vec2 p[4] = {m.Apply(c.mn), m.Apply({c.mx.x, c.mn.y}), m.Apply(c.mx), m.Apply({c.mn.x, c.mx.y})};
        // Converting a value that is not finite to int is undefined, so such a picture gets no
        // cover.
        if (!AllFinite({p[0], p[1], p[2], p[3]})) break;
        float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        cv.box = Clipped(Around(x0, y0, x1, y1, 4), clip);
        cv.color = UnpackColor(c.color);
        Picture picture = static_cast<Picture>(c.picture);
        // A translucent or turned picture keeps its box alone: it may change what is below but is
        // not counted on to hide it.
        if (cv.color.a != 255 || !SpriteCache::Upright(m)) break;
        if (picture == Picture::Solid || picture == Picture::Square) {
          SDL_Rect whole;
          cv.core[0] = Clipped(SpriteCache::WholePixels(picture, m, c.mn, c.mx, whole)
                                   ? whole
                                   : FromEdges(x0 + 1, y0 + 1, x1 - 1, y1 - 1),
                               clip);
        } else if (picture == Picture::RoundedRect) {
          // Two overlapping bands form a cross that leaves the four corner squares out. A picture
          // of 200 by 100 pixels at the origin with radius 20, at scale 1, gets x 1 to 199 by y 21
          // to 79 and x 21 to 179 by y 1 to 99.
          float r = std::clamp(c.size, 0.0f, std::min(c.mx.x - c.mn.x, c.mx.y - c.mn.y) / 2);
          float rx = r * m.a + 1, ry = r * -m.d + 1;
          cv.core[0] = Clipped(FromEdges(x0 + 1, y0 + ry, x1 - 1, y1 - ry), clip);
          cv.core[1] = Clipped(FromEdges(x0 + rx, y0 + 1, x1 - rx, y1 - 1), clip);
        }
        break;
      }
    }
  }
}

// Leaves in `out` the pieces of `r` that later opaque cores do not cover, and nothing when they
// cover it all. Stopping early is harmless to the picture: what is drawn too much is painted over
// by those later commands.
void SceneRenderer::Visible(const SDL_Rect& r, std::vector<SDL_Rect>& out) const {
  // A buffer kept between calls to spare allocations; `out` is swapped with it, so a caller must
  // not pass this same vector.
  std::vector<SDL_Rect>& next = scratchRects_;
  out.assign(1, r);
  for (std::size_t j = current_ + 1; j < covers_.size() && !out.empty(); ++j)
    for (const SDL_Rect& core : covers_[j].core) {
      if (core.w <= 0) continue;
      next.clear();
      for (const SDL_Rect& piece : out) Subtract(piece, core, next);
      // Cut into too many pieces, the rest is drawn, covered or not.
      if (next.size() > 12) return;
      out.swap(next);
    }
}

// Tells whether all of `r` lies on one flat colour, and where that colour is still bare. On true,
// `flat` and `mixed` together tile `r` without overlap: the first over the colour alone, the
// second over things drawn in between. On false the outputs may be partly filled and must not be
// used.
bool SceneRenderer::Under(const SDL_Rect& r, SDL_Color& color, std::vector<SDL_Rect>& flat,
                          std::vector<SDL_Rect>& mixed) const {
  // Back from this command to the flat surface under all of `r`, noting what lies between.
  std::vector<SDL_Rect> between;
  bool found = false;
  // The test lowers j before the body runs, so the walk starts at the command just before the
  // current one and ends after index 0 without wrapping.
  for (std::size_t j = current_; j-- > 0 && !found;) {
    const Cover& cv = covers_[j];
    if (!Meets(cv.box, r)) continue;
    for (const SDL_Rect& core : cv.core)
      if (!found && Inside(r, core)) {
        color = cv.color;
        found = true;
      }
    if (found) break;
    SDL_Rect part;
    // Meets has already shown that the two overlap, so the result need not be tested. Only the
    // part inside `r` matters.
    Intersect(cv.box, r, part);
    between.push_back(part);
    // This limit and the two below bound the work: a crowded background gives false rather than a
    // long list of pieces.
    if (between.size() > 24) return false;
  }
  if (!found) return false;
  // Over the flat surface alone: `r` less everything between; the rest, in pieces that do not
  // overlap (each pixel blends once).
  flat.assign(1, r);
  std::vector<SDL_Rect> next;
  for (const SDL_Rect& b : between) {
    next.clear();
    for (const SDL_Rect& piece : flat) Subtract(piece, b, next);
    flat.swap(next);
    if (flat.size() > 32) return false;
  }
  mixed.clear();
  for (const SDL_Rect& b : between) {
    // Each part is cut by what `mixed` already holds before it is added. For `r` from x 0 to 100
    // with parts 10..50 and 30..70 of full height, `mixed` gets 10..50 and 50..70, and `flat`
    // keeps 0..10 and 70..100.
    std::vector<SDL_Rect> pieces{b};
    for (const SDL_Rect& m : mixed) {
      next.clear();
      for (const SDL_Rect& piece : pieces) Subtract(piece, m, next);
      pieces.swap(next);
    }
    mixed.insert(mixed.end(), pieces.begin(), pieces.end());
    if (mixed.size() > 48) return false;
  }
  return true;
}

}  // namespace tav::sdl
