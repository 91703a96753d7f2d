#pragma once
// One frame as a list of drawing commands, built from the object tree before anything is drawn.
// The list owns everything it needs (texts, chart points), so it can be drawn again later (a
// screenshot), and its digest tells whether a frame would look like the last one drawn.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace tav::sdl {

// Every field is four bytes wide, so a command hashes as its bytes.
struct DrawCommand {
  enum class Kind : std::uint32_t {
    Clear,      // the whole drawable in `color`
    FillRect,   // [mn, mx] in pixels, `color`, no blending when opaque
    Picture,    // `picture` in the local rectangle [mn, mx] through `m`, `color`
    Text,       // the text at `data` in [mn, mx] through `m`; `size` font size, `flags` align/bold/wrap
    Clip,       // clip to [mn, mx] (whole pixels)
    NoClip,
    Veil,       // the whole drawable in `color`, blended
  };
  Kind kind = Kind::Clear;
  std::uint32_t color = 0;  // RGBA, 8 bits each, red highest
  std::uint32_t picture = 0;
  std::uint32_t data = 0, count = 0;  // a range of the list's text bytes or chart points
  std::uint32_t flags = 0;
  float size = 0;      // corner radius (pictures) or font size (texts)
  float base = 0;      // texts: the letterbox's pixels per canvas unit
  float shrink = 0;    // texts: the size it shrinks to when its own does not fit (0: none)
  Affine m;            // local units to pixels
  Vec2 mn, mx;
};
static_assert(sizeof(DrawCommand) == 19 * 4, "a command has no padding, so its bytes are its value");

inline std::uint32_t PackColor(SDL_Color c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}
inline SDL_Color UnpackColor(std::uint32_t v) {
  return {static_cast<Uint8>(v >> 24), static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v)};
}

// A 64-bit hash of bytes (quick, not cryptographic).
std::uint64_t HashBytes(const void* bytes, std::size_t n, std::uint64_t seed = 0x9E3779B97F4A7C15ull);

class DrawList {
 public:
  void Clear() {
    commands_.clear();
    text_.clear();
    points_.clear();
  }
  DrawCommand& Add(DrawCommand::Kind kind) {
    commands_.emplace_back();
    commands_.back().kind = kind;
    return commands_.back();
  }
  // Stores `s` and points `c` at it.
  void SetText(DrawCommand& c, std::string_view s) {
    c.data = static_cast<std::uint32_t>(text_.size());
    c.count = static_cast<std::uint32_t>(s.size());
    text_.append(s);
  }
  void SetPoints(DrawCommand& c, const std::vector<Vec2>& pts) {
    c.data = static_cast<std::uint32_t>(points_.size());
    c.count = static_cast<std::uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
  }
  std::string_view TextOf(const DrawCommand& c) const { return std::string_view(text_).substr(c.data, c.count); }
  const Vec2* PointsOf(const DrawCommand& c) const { return points_.data() + c.data; }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<DrawCommand>& commands() { return commands_; }
  // Equal lists have equal digests; a changed command, text or point changes it.
  std::uint64_t Digest() const;

 private:
  std::vector<DrawCommand> commands_;
  std::string text_;
  std::vector<Vec2> points_;
};

}  // namespace tav::sdl
