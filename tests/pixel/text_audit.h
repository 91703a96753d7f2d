#pragma once
// Checks of the texts of a scene with the real font, shared by the text tests:
// - Fit: a text fits its box and is drawn no smaller than the type scale's smallest size;
// - Collisions: no two texts that are drawn meet on the canvas, and no text meets an icon,
//   unless an opaque surface drawn between them hides the lower one (a dialog's card over the
//   screen below it, the cover over a locked control).
// - Contrast: every text that is to be read stands out from what is drawn behind it by the
//   WCAG AA ratio (4.5:1, 3:1 for large text), with what is drawn over it (a see-through cover)
//   blended into both; left out are texts under a dialog's scrim, on disabled controls, and
//   texts whose colour is a rule of the game (`Text::ruleColour`).
// Problems are gathered with where they were seen (scene, language, state, object path), so one
// failure lists every place at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "engine/runtime.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"
#include "persistence/setting_data.h"
#include "ui/widgets.h"

namespace tav::testing {

// An axis-aligned rectangle on the canvas.
struct CanvasRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  CanvasRect Intersect(const CanvasRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // Within half a unit: the edges of turned shapes are computed in floats.
  bool Contains(const CanvasRect& o) const {
    return o.x0 >= x0 - 0.5f && o.y0 >= y0 - 0.5f && o.x1 <= x1 + 0.5f && o.y1 <= y1 + 0.5f;
  }
  bool ContainsPoint(Vec2 p) const { return !Empty() && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  std::string Describe() const {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(x0) + ", " + n(y0) + ")-(" + n(x1) + ", " + n(y1) + ")";
  }
};

// The canvas bounds of a rectangle given in an object's local units.
inline CanvasRect BoundsOf(const Placement& pl, Vec2 mn, Vec2 mx) {
  Vec2 c[4] = {pl.toCanvas.Apply(mn), pl.toCanvas.Apply({mx.x, mn.y}), pl.toCanvas.Apply(mx),
               pl.toCanvas.Apply({mn.x, mx.y})};
  CanvasRect r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (Vec2 p : c) {
    r.x0 = std::min(r.x0, p.x);
    r.y0 = std::min(r.y0, p.y);
    r.x1 = std::max(r.x1, p.x);
    r.y1 = std::max(r.y1, p.y);
  }
  return r;
}

class TextAudit {
 public:
  TextAudit() {
    UseOffscreenDrivers();
    std::string error;
    loaded_ = fonts_.Load(sdl::kDefaultFont, error);
    if (!loaded_) ADD_FAILURE() << error;
    measurer_ = std::make_unique<sdl::TextMeasurer>(fonts_);
  }

  sdl::TextMeasurer& measurer() { return *measurer_; }
  int checked() const { return checked_; }
  int pairs() const { return pairs_; }
  const std::vector<std::string>& problems() const { return problems_; }

  // Every text under `root` (with `shownOnly`, only those shown in the hierarchy) fits its box and
  // is drawn at the smallest size or larger.
  void CheckFit(Object& root, const std::string& where, bool shownOnly = false) {
    std::function<void(Object&)> walk = [&](Object& o) {
      if (o.destroyed() || (shownOnly && !o.shownSelf())) return;
      if (o.text && !o.text->text.empty()) {
        ++checked_;
        std::string at = where + " " + o.Path() + " \"" + o.text->text + "\": ";
        // The size as drawn on the canvas: a scaled parent scales its texts.
        Placement pl = ComputePlacement(o);
        float scale = std::sqrt(std::fabs(pl.toCanvas.a * pl.toCanvas.d - pl.toCanvas.b * pl.toCanvas.c));
        // A text that may shrink is checked at the smallest size it may take.
        float drawn = (o.text->shrinkTo > 0 ? std::min(o.text->fontSize, o.text->shrinkTo) : o.text->fontSize) * scale;
        // With large text the smallest size grows too.
        const float smallest = ui::LargeText(o) ? style::kLargeMinTextSize : style::kMinTextSize;
        if (drawn < smallest - 0.01f)
          problems_.push_back(at + "drawn at size " + std::to_string(drawn) + ", below the smallest size");
        // At the canvas' own size and in the default window (half of it), where rounding and
        // hinting make texts a little wider or narrower.
        for (float windowScale : {1.0f, 0.5f}) {
          std::string why;
          const char* window = windowScale < 1 ? " (in the 540x960 window)" : "";
          if (!measurer_->Fits(*o.text, pl.size, &why, windowScale * scale)) {
            problems_.push_back(at + why + window);
            break;
          }
          // As the window draws it: a text that may shrink at the size it takes in this box.
          Text asDrawn = measurer_->AsDrawn(*o.text, pl.size, windowScale * scale);
          // The label of a control (a button, a row of the level list) reads on one line.
          if (o.parent() && o.parent()->control && o.text->wrap &&
              measurer_->Measure(asDrawn, pl.size.x, windowScale * scale).lines > 1) {
            problems_.push_back(at + "the label of a control breaks onto two lines" + window);
            break;
          }
          std::string lone = LonePunctuation(asDrawn, pl.size.x, windowScale * scale);
          if (!lone.empty()) {
            problems_.push_back(at + "\"" + lone + "\" stands alone on a line" + window);
            break;
          }
        }
      }
      for (auto& c : o.children()) walk(*c);
    };
    walk(root);
  }

  // Nothing that is drawn now, under `root`, collides: texts with texts and texts with icons.
  void CheckCollisions(Object& root, const std::string& where) {
    std::vector<Drawn> drawn;
    Collect(root, CanvasRect{0, 0, kCanvasWidth, kCanvasHeight}, 1.0f, drawn);
    for (size_t i = 0; i < drawn.size(); ++i) {
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        const Drawn& a = drawn[i];
        const Drawn& b = drawn[j];
        if (a.kind == Drawn::Surface || b.kind == Drawn::Surface) continue;
        // Icons drawn together on one surface are one picture; on different surfaces they are two
        // things, one showing through the other.
        if (a.kind == Drawn::Icon && b.kind == Drawn::Icon && a.surface == b.surface) continue;
        // A text on its own icon (a badge's number), or an icon on its own text, is one thing.
        if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
        // On one surface (a card, a button) an icon keeps a little clear space around it, so that
        // a text beside it does not touch it.
        CanvasRect meet = a.surface == b.surface ? Grown(a).Intersect(Grown(b)) : a.rect.Intersect(b.rect);
        if (meet.Empty() || (meet.x1 - meet.x0) < kSlack || (meet.y1 - meet.y0) < kSlack) continue;
        ++pairs_;
        if (HiddenBetween(drawn, i, j, meet)) continue;
        problems_.push_back(where + " " + Describe(a) + " and " + Describe(b) + " meet at " + meet.Describe());
      }
    }
  }

  // Every check at once.
  void CheckAll(Object& root, const std::string& where) {
    CheckFit(root, where, true);
    CheckCollisions(root, where);
    CheckContrast(root, where);
  }

  // WCAG's relative luminance of an sRGB colour, and the contrast ratio of two colours.
  static double Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  }
  static double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }
  static Color Over(Color below, Color above, float alpha) {
    return {below.r + (above.r - below.r) * alpha, below.g + (above.g - below.g) * alpha,
            below.b + (above.b - below.b) * alpha, 1};
  }
  // Large text (WCAG: 18 pt, or 14 pt bold) in canvas units, on a phone whose 1080 units span
  // about 412 CSS pixels.
  static constexpr float kLargeText = 63;
  static constexpr float kLargeBoldText = 49;
  static double Needed(const Text& t) { return t.fontSize >= (t.bold ? kLargeBoldText : kLargeText) ? 3.0 : 4.5; }

  // Every text that is drawn now, under `root`, reads against what is behind it.
  void CheckContrast(Object& root, const std::string& where) {
    std::vector<Drawn> drawn;
    Collect(root, CanvasRect{0, 0, kCanvasWidth, kCanvasHeight}, 1.0f, drawn);
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& t = drawn[i];
      if (t.kind != Drawn::Text || t.disabled || t.object->text->ruleColour) continue;
      const Text text = measurer_->AsDrawn(*t.object->text, ComputePlacement(*t.object).size);
      // Where the text is: its centre and a point in from each corner.
      float mx = (t.rect.x0 + t.rect.x1) / 2, my = (t.rect.y0 + t.rect.y1) / 2;
      float ix = std::min(8.0f, (t.rect.x1 - t.rect.x0) / 4), iy = std::min(8.0f, (t.rect.y1 - t.rect.y0) / 4);
      Vec2 points[] = {{mx, my}, {t.rect.x0 + ix, t.rect.y0 + iy}, {t.rect.x1 - ix, t.rect.y0 + iy},
                       {t.rect.x0 + ix, t.rect.y1 - iy}, {t.rect.x1 - ix, t.rect.y1 - iy}};
      double worst = 1e9;
      bool read = true;
      for (Vec2 p : points) {
        Color back = kCanvasBase;
        for (size_t k = 0; k < i; ++k)
          if (drawn[k].kind == Drawn::Surface && drawn[k].covers.ContainsPoint(p))
            back = Over(back, drawn[k].color, drawn[k].alpha);
        Color ink = Over(back, text.color, t.alpha);
        // What is drawn over the text dims the text and its background alike; a dialog's scrim
        // or an opaque surface means it is not there to be read.
        for (size_t k = i + 1; k < drawn.size(); ++k) {
          const Drawn& s = drawn[k];
          if (s.kind != Drawn::Surface || !s.covers.ContainsPoint(p)) continue;
          if (s.alpha >= kOpaque || s.object->dialog) read = false;
          back = Over(back, s.color, s.alpha);
          ink = Over(ink, s.color, s.alpha);
        }
        worst = std::min(worst, Contrast(ink, back));
      }
      if (!read) continue;
      ++contrasts_;
      if (worst + 1e-9 < Needed(text)) {
        std::ostringstream ratio;
        ratio.precision(3);
        ratio << worst;
        problems_.push_back(where + " " + Describe(t) + ": contrast " + ratio.str() + ":1, needs " +
                            (Needed(text) < 4 ? "3" : "4.5") + ":1");
      }
    }
  }
  int contrasts() const { return contrasts_; }

  void ExpectNoProblems(const std::string& what) const {
    std::ostringstream list;
    for (const auto& p : problems_) list << "\n  " << p;
    EXPECT_TRUE(problems_.empty()) << problems_.size() << " " << what << ":" << list.str();
  }

 private:
  // A line of the wrapped text that holds only punctuation ("!" cut off from its sentence), as the
  // window lays it out at `scale` pixels per unit; empty if there is none.
  std::string LonePunctuation(const Text& text, float boxWidth, float scale) {
    if (!text.wrap) return {};
    long pixelSize = std::lround(text.fontSize * scale);
    TTF_Font* face = fonts_.Get(static_cast<int>(pixelSize), text.bold);
    if (!face || pixelSize < 1) return {};
    float k = static_cast<float>(pixelSize) / text.fontSize;
    sdl::TextLines lines = sdl::LayOutText(face, text.text, std::max(1, static_cast<int>(std::floor(boxWidth * k))));
    for (const std::string& line : lines.lines) {
      bool any = false, onlyMarks = true;
      for (char ch : line) {
        if (ch == ' ') continue;
        any = true;
        if (std::string_view("!?.,:;").find(ch) == std::string_view::npos) onlyMarks = false;
      }
      if (any && onlyMarks) return line;
    }
    return {};
  }

  // Overlaps thinner than this (canvas units) are antialiasing, not a collision.
  static constexpr float kSlack = 2;
  // The clear space an icon keeps from texts (canvas units).
  static constexpr float kIconClearance = style::kSpaceXs;
  // A surface at least this opaque hides what is under it.
  static constexpr float kOpaque = 0.9f;

  struct Drawn {
    enum Kind { Text, Icon, Surface } kind;
    Object* object;
    CanvasRect rect;     // where it is drawn, inside the clip of its scroll views
    CanvasRect covers;   // for a surface: the part it fills wholly
    float alpha = 1;
    const Object* surface = nullptr;  // the nearest surface it is drawn on (null: the canvas)
    Color color{};       // a surface's colour, a text's own
    bool disabled = false;  // on a disabled control
  };
  // Under everything: what the window clears the canvas to.
  static constexpr Color kCanvasBase{244 / 255.0f, 246 / 255.0f, 250 / 255.0f, 1};
  int contrasts_ = 0;

  static CanvasRect Grown(const Drawn& d) {
    if (d.kind != Drawn::Icon) return d.rect;
    return {d.rect.x0 - kIconClearance, d.rect.y0 - kIconClearance, d.rect.x1 + kIconClearance,
            d.rect.y1 + kIconClearance};
  }

  static bool IsAncestor(const Object& maybe, const Object& of) {
    for (const Object* p = of.parent(); p; p = p->parent())
      if (p == &maybe) return true;
    return false;
  }

  static std::string Describe(const Drawn& d) {
    std::string s = d.object->Path();
    if (d.object->text && d.kind == Drawn::Text) s += " \"" + d.object->text->text + "\"";
    return s + " " + d.rect.Describe();
  }

  // Whether a surface drawn after `i` and no later than `j`'s own drawing hides the lower one
  // wherever the two meet.
  static bool HiddenBetween(const std::vector<Drawn>& drawn, size_t i, size_t j, const CanvasRect& meet) {
    for (size_t k = i + 1; k < j; ++k) {
      const Drawn& s = drawn[k];
      if (s.kind != Drawn::Surface || s.alpha < kOpaque) continue;
      if (s.covers.Contains(meet)) return true;
    }
    return false;
  }

  // Everything drawn, in drawing order (an object's picture, then its text, then its children).
  void Collect(Object& o, CanvasRect clip, float alpha, std::vector<Drawn>& out, const Object* surface = nullptr,
               bool disabled = false) {
    if (!o.shownSelf() || o.destroyed()) return;
    Placement pl = ComputePlacement(o);
    Vec2 mn = pl.LocalMin(), mx = pl.LocalMax();
    CanvasRect own = BoundsOf(pl, mn, mx);
    if (o.control && !o.control->enabled) {
      alpha *= sdl::kDisabledAlpha;
      disabled = true;
    }
    bool isSurface = false;
    if (o.image && o.parent()) {
      float a = o.image->color.a * alpha;
      CanvasRect at = own.Intersect(clip);
      if (a > 0.05f && !at.Empty()) {
        switch (o.image->picture) {
          case Picture::Solid:
          case Picture::RoundedRect: {
            // A rounded rectangle fills all but its corners.
            float inset = std::min(o.image->cornerRadius, std::min(mx.x - mn.x, mx.y - mn.y) / 2) * 0.3f;
            CanvasRect full = BoundsOf(pl, {mn.x + inset, mn.y + inset}, {mx.x - inset, mx.y - inset});
            out.push_back({Drawn::Surface, &o, at, full.Intersect(clip), a, surface, o.image->color});
            isSurface = true;
            break;
          }
          case Picture::Circle: {
            float r = std::min(mx.x - mn.x, mx.y - mn.y) / 2 * 0.7071f;
            Vec2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
            CanvasRect full = BoundsOf(pl, {c.x - r, c.y - r}, {c.x + r, c.y + r});
            out.push_back({Drawn::Surface, &o, at, full.Intersect(clip), a, surface, o.image->color});
            isSurface = true;
            break;
          }
          default:
            out.push_back({Drawn::Icon, &o, at, {}, a, surface});
        }
      }
    }
    if (o.text && !o.text->text.empty() && o.text->color.a * alpha > 0.05f) {
      CanvasRect at = TextRect(o, pl).Intersect(clip);
      if (!at.Empty())
        out.push_back({Drawn::Text, &o, at, {}, o.text->color.a * alpha, surface, o.text->color, disabled});
    }
    CanvasRect inner = o.scroll ? clip.Intersect(own) : clip;
    if (inner.Empty()) return;
    for (auto& c : o.children()) Collect(*c, inner, alpha, out, isSurface ? &o : surface, disabled);
  }

  // Where the lines of a text are drawn, as the renderer places them in its box.
  CanvasRect TextRect(Object& o, const Placement& pl) {
    Vec2 mn = pl.LocalMin(), mx = pl.LocalMax();
    sdl::TextMeasurer::Extent e = measurer_->Measure(measurer_->AsDrawn(*o.text, mx - mn), mx.x - mn.x);
    float w = e.size.x, h = e.size.y;
    int ha = 1, va = 1;
    switch (o.text->align) {
      case Align::TopLeft: ha = 0; va = 0; break;
      case Align::Top: va = 0; break;
      case Align::TopRight: ha = 2; va = 0; break;
      case Align::Left: ha = 0; break;
      case Align::Center: break;
      case Align::Right: ha = 2; break;
      case Align::BottomLeft: ha = 0; va = 2; break;
      case Align::Bottom: va = 2; break;
      case Align::BottomRight: ha = 2; va = 2; break;
    }
    float x = ha == 0 ? mn.x : ha == 1 ? (mn.x + mx.x) / 2 - w / 2 : mx.x - w;
    float top = va == 0 ? mx.y : va == 1 ? (mn.y + mx.y) / 2 + h / 2 : mn.y + h;
    return BoundsOf(pl, {x, top - h}, {x + w, top});
  }

  sdl::FontSet fonts_;
  std::unique_ptr<sdl::TextMeasurer> measurer_;
  bool loaded_ = false;
  int checked_ = 0;
  int pairs_ = 0;
  std::vector<std::string> problems_;
};

// The text sizes a player can choose on the accessibility page; every text audit runs at each.
enum class TextSize { Normal, Large };
inline constexpr TextSize kTextSizes[] = {TextSize::Normal, TextSize::Large};
// How an audit's problem says where it was seen: "" at the normal size.
inline std::string SizeNote(TextSize size) { return size == TextSize::Large ? " (large text)" : ""; }
// The runtime builds its scenes at that size from now on.
inline void UseTextSize(Runtime& rt, TextSize size) { rt.services().largeText = size == TextSize::Large; }

// A fresh data directory with the language stored, and a runtime with every built scene, at the
// normal text size unless told.
struct LanguageWorld {
  explicit LanguageWorld(std::string_view code, TextSize size) : LanguageWorld(code, {}, 3, size) {}
  explicit LanguageWorld(std::string_view code, const std::function<void(SettingData&)>& settings = {},
                         std::uint64_t seed = 3, TextSize size = TextSize::Normal)
      : platform(seed), rt(platform.services()) {
    // The most a screen shows: the levels' start panels say when there is no sound or
    // vibration device.
    platform.recorder.soundDevice = false;
    platform.recorder.vibrationDevice = false;
    SaveSystem::ResetForTests(dir.str());
    SettingData s;
    s.language = std::string(code);
    if (settings) settings(s);
    SaveSystem::SaveSettingData(s);
    // As on a desktop, where screens also tell their keys.
    rt.services().keyboard = true;
    UseTextSize(rt, size);
    RegisterScenes(rt);
  }
  // Opens a scene and plays its first frame.
  Scene& Open(const std::string& scene, float dt = 0) {
    rt.LoadScene(scene);
    rt.Step(dt);
    return *rt.activeScene();
  }

  TempDir dir;
  HeadlessPlatform platform;
  Runtime rt;
};

}  // namespace tav::testing
