#pragma once
// Fonts and texts: the font found through fontconfig, faces opened at the exact pixel size they
// are drawn at, our own line breaking (the same for drawing and for measuring), and a measurer
// that tells whether a text fits its box with the real font.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"

typedef struct _TTF_Font TTF_Font;

namespace tav::sdl {

inline constexpr const char* kDefaultFont = "DejaVu Sans";

// A fontconfig pattern ("DejaVu Sans", "Noto Sans:bold") or the path of a font file. False, with
// a message for the player, when no installed font has that family.
bool FindFontFile(const std::string& pattern, bool bold, std::string& path, std::string& error);

// A font file's bytes: mapped into memory where the system can, otherwise read whole at once.
class FontFile {
 public:
  FontFile() = default;
  ~FontFile() { Close(); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  bool Open(const std::string& path);
  void Close();
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::vector<unsigned char> copy_;
};

// Where a family's faces are: the regular one, and the bold one (empty: the regular one drawn
// emboldened); or why there is none.
struct FontFiles {
  std::string regular, bold;
  std::string error;
  bool ok = false;
};

// The regular and bold faces of one family, kept in memory and opened per pixel size.
class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool Load(const std::string& pattern, std::string& error);
  bool Load(const FontFiles& files, std::string& error);
  // Looks a family up (fontconfig); safe on any thread, so a window can open meanwhile.
  static FontFiles Find(const std::string& pattern);
  bool loaded() const { return regular_.size() > 0; }
  // The face at that pixel size (clamped to 4..1024); null if the font cannot be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  const std::string& regularPath() const { return regularPath_; }
  const std::string& boldPath() const { return boldPath_; }

 private:
  void CloseAll();
  bool ttfStarted_ = false;
  bool syntheticBold_ = false;
  std::string regularPath_, boldPath_;
  FontFile regular_, bold_;  // bold_ stays closed when the regular face is drawn emboldened
  std::map<std::pair<int, bool>, TTF_Font*> faces_;
};

// A text broken into lines, in pixels of the face it was laid out with.
struct TextLines {
  std::vector<std::string> lines;
  std::vector<int> widths;
  int width = 0;       // the widest line
  int height = 0;      // (lines - 1) line skips plus one font height
  int lineSkip = 0;
  bool wordTooWide = false;  // a single word had to be broken inside itself
};

// Breaks at spaces so that no line is wider than `maxWidth` pixels (0: only at line breaks).
// A word wider than the whole width is broken between characters.
TextLines LayOutText(TTF_Font* font, const std::string& text, int maxWidth);

// The font size a text is drawn at in a box of `box` layout units, laid out at `scale` pixels per
// unit: its own, or its `shrinkTo` size when at its own it would not fit the box.
float DrawnFontSize(FontSet& fonts, const Text& text, Vec2 box, float scale);

// Measures texts in layout units, as they are drawn on a window of the canvas' own size.
class TextMeasurer {
 public:
  explicit TextMeasurer(FontSet& fonts) : fonts_(fonts) {}
  struct Extent {
    Vec2 size;
    int lines = 0;
    bool wordTooWide = false;
  };
  // `boxWidth` is the width a wrapping text may use. `scale` is the window's pixels per layout
  // unit to lay it out at (0.5 in the default 540x960 window), as the window would draw it; the
  // extent comes back in layout units.
  Extent Measure(const Text& text, float boxWidth, float scale = 1.0f);
  // Whether the text, at the size it is drawn at in `box`, fits inside it; otherwise `why` says by
  // how much it does not.
  bool Fits(const Text& text, Vec2 box, std::string* why = nullptr, float scale = 1.0f);
  // The text as it is drawn in `box`: at its own size, or at its `shrinkTo` size when at its own
  // it would not fit (the window decides the same way).
  Text AsDrawn(const Text& text, Vec2 box, float scale = 1.0f);

 private:
  FontSet& fonts_;
};

}  // namespace tav::sdl
