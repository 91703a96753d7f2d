/*
 * Turns a font name or file path into loaded faces, wraps text with them and reports whether the
 * result fits a box. A pattern is resolved to font files, whose bytes are mapped or read into
 * memory; faces are then opened on those bytes one per pixel size and weight, and cached. Since
 * the faces read from that memory, they must be closed before it is released. Layout works in
 * whole pixels, and the measuring code divides the results by the rounded scale to get back to
 * layout units. Measuring and the choice of a shrunken size share one layout routine, so their
 * answers agree.
 */
#include "platform/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef TAVRINDO_BUNDLED_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/utf8_path.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TAVRINDO_MAP_FILES 1
#endif

namespace tav::sdl {
namespace {

[[maybe_unused]] std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7F are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}


// The byte length of the UTF-8 sequence that starts with `c`.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one byte, so a loop stepping by this length always moves
  // on.
  return 1;
}

int WidthOf(TTF_Font* font, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

#ifdef TAVRINDO_BUNDLED_FONTS
// The page ships its font and has no fontconfig: "DejaVu Sans" is DejaVuSans.ttf in the
// bundled folder, and its bold face DejaVuSans-Bold.ttf.
bool BundledFontFile(const std::string& pattern, bool bold, std::string& path, std::string& error) {
  std::error_code ec;
  // Anything after a colon is dropped and then the spaces go: "DejaVu Sans:mono" becomes
  // "DejaVuSans". The weight comes from `bold` alone.
  std::string family = pattern.substr(0, pattern.find(':'));
  family.erase(std::remove(family.begin(), family.end(), ' '), family.end());
  std::string folder = TAVRINDO_BUNDLED_FONTS;
  // A relative folder is beside the game's executable (the fonts folder of the Windows zip).
  if (!folder.empty() && folder[0] != '/') {
    if (char* base = SDL_GetBasePath()) {
      folder = base + folder;
      SDL_free(base);
    }
  }
  path = folder + "/" + family + (bold ? "-Bold" : "") + ".ttf";
  if (!std::filesystem::is_regular_file(PathFromUtf8(path), ec)) {
    error = "the font \"" + pattern + "\" is not installed with the game (its fonts are in " + folder + ")";
    return false;
  }
  return true;
}
#else
// fontconfig's file for the pattern, refused when it is a family other than the one asked for.
bool FontconfigFile(const std::string& pattern, bool bold, std::string& path, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig could not be started, so no font can be found";
    return false;
  }
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) {
    error = "\"" + pattern + "\" is not a font name fontconfig understands";
    return false;
  }
  // Read before the substitution below, which adds fallback families to the pattern. It is a copy,
  // as the pattern is destroyed before the name is compared.
  std::string wantedFamily;
  if (FcChar8* fam = nullptr; FcPatternGetString(pat, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
    wantedFamily = reinterpret_cast<const char*>(fam);
  if (bold) {
    // A weight already in the pattern is removed first, since adding a value would only append it
    // after the old one.
    FcPatternDel(pat, FC_WEIGHT);
    FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
  }
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) {
    error = "no font matches \"" + pattern + "\" (is a font package such as fonts-dejavu-core installed?)";
    return false;
  }
  // fontconfig answers with its nearest font even when the family is missing, so the names have to
  // be compared. A pattern that names no family accepts whatever was matched.
  bool familyOk = wantedFamily.empty();
  std::string offered;
  FcChar8* fam = nullptr;
  // A font can list several family names, and a match with one of them, ignoring ASCII case, is
  // enough. The first is kept for the error message.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
    std::string f = reinterpret_cast<const char*>(fam);
    if (offered.empty()) offered = f;
    if (Lower(f) == Lower(wantedFamily)) familyOk = true;
  }
  FcChar8* file = nullptr;
  bool haveFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  // Copied before the match is destroyed, because the string belongs to it.
  if (haveFile) path = reinterpret_cast<const char*>(file);
  FcPatternDestroy(match);
  if (!familyOk) {
    error = "the font \"" + wantedFamily + "\" is not installed" +
            (offered.empty() ? std::string() : " (the nearest is \"" + offered + "\"; pass --font \"" + offered + "\")");
    return false;
  }
  if (!haveFile) {
    error = "fontconfig found \"" + pattern + "\" but not its file";
    return false;
  }
  return true;
}
#endif

}  // namespace

// On success `path` holds the file; on failure `error` says why. A pattern that is a path gives
// the same file for both weights, which Find() takes to mean that there is no bold face.
bool FindFontFile(const std::string& pattern, bool bold, std::string& path, std::string& error) {
  std::error_code ec;
  // A path names a file (with Windows' separators too); anything else is a family.
  if (pattern.find_first_of("/\\") != std::string::npos) {
    if (!std::filesystem::is_regular_file(PathFromUtf8(pattern), ec)) {
      error = "the font file \"" + pattern + "\" does not exist";
      return false;
    }
    path = pattern;
    return true;
  }
#ifdef TAVRINDO_BUNDLED_FONTS
  return BundledFontFile(pattern, bold, path, error);
#else
  return FontconfigFile(pattern, bold, path, error);
#endif
}

// Tries a read-only mapping first and falls back to reading the whole file into `copy_`. Either
// way `data_` and `size_` describe the bytes until Close(), and after a failure the size is 0. An
// empty file fails.
bool FontFile::Open(const std::string& path) {
  Close();
#ifdef TAVRINDO_MAP_FILES
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* m = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (m != MAP_FAILED) {
        mapping_ = m;
        data_ = static_cast<const unsigned char*>(m);
        size_ = static_cast<std::size_t>(st.st_size);
      }
    }
    ::close(fd);
    // The mapping outlives the descriptor, so closing that first is fine.
    if (mapping_) return true;
  }
#endif
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamsize n = in.tellg();
  if (n <= 0) return false;
  copy_.resize(static_cast<std::size_t>(n));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(copy_.data()), n)) {
    copy_.clear();
    return false;
  }
  data_ = copy_.data();
  size_ = copy_.size();
  return true;
}

void FontFile::Close() {
#ifdef TAVRINDO_MAP_FILES
  // Needs the mapped length, so it must run before `size_` is reset.
  if (mapping_) munmap(mapping_, size_);
#endif
  mapping_ = nullptr;
  copy_.clear();
  copy_.shrink_to_fit();
  data_ = nullptr;
  size_ = 0;
}

FontSet::~FontSet() {
  // Faces must be closed while the font library is still running and the font bytes still exist.
  CloseAll();
  if (ttfStarted_) TTF_Quit();
}

void FontSet::CloseAll() {
  for (auto& [key, face] : faces_)
    if (face) TTF_CloseFont(face);
  faces_.clear();
}

FontFiles FontSet::Find(const std::string& pattern) {
  FontFiles f;
  f.ok = FindFontFile(pattern, false, f.regular, f.error);
  // A family without a bold face is drawn emboldened.
  std::string boldError;
  if (f.ok && (!FindFontFile(pattern, true, f.bold, boldError) || f.bold == f.regular)) f.bold.clear();
  return f;
}

bool FontSet::Load(const std::string& pattern, std::string& error) { return Load(Find(pattern), error); }

bool FontSet::Load(const FontFiles& files, std::string& error) {
  // The faces go first because they read straight from the memory the two files release next. From
  // here the earlier font is gone, even if loading fails.
  CloseAll();
  regular_.Close();
  bold_.Close();
  syntheticBold_ = false;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      error = std::string("the font library could not start: ") + TTF_GetError();
      return false;
    }
    ttfStarted_ = true;
  }
  if (!files.ok) {
    error = files.error;
    return false;
  }
  regularPath_ = files.regular;
  if (!regular_.Open(regularPath_)) {
    error = "cannot read the font file \"" + regularPath_ + "\"";
    return false;
  }
  boldPath_ = files.bold;
  // Without a usable bold file, bold faces are opened from the regular one and emboldened; this is
  // not an error.
  if (boldPath_.empty() || !bold_.Open(boldPath_)) {
    boldPath_ = regularPath_;
    bold_.Close();
    syntheticBold_ = true;
  }
  // Opening one face proves that the library can parse the file. On failure the regular file is
  // closed, which makes Get() return null from then on.
  if (!Get(48, false)) {
    error = "the font file \"" + regularPath_ + "\" cannot be used: " + TTF_GetError();
    regular_.Close();
    return false;
  }
  return true;
}

// Returns the cached face or opens it. The set owns it, and a later call may close it when the
// cache is emptied, so callers should use the pointer at once and not keep it.
TTF_Font* FontSet::Get(int pixelSize, bool bold) {
  if (regular_.size() == 0) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one face.
  pixelSize = std::clamp(pixelSize, 4, 1024);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  // A window being resized passes through many sizes: keep the set small.
  if (faces_.size() > 48) CloseAll();
  const FontFile& file = bold && !syntheticBold_ ? bold_ : regular_;
  // The bytes are not copied, so the file must stay open as long as the face. The 1 passed below
  // makes the library free the stream itself.
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (face) {
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    if (bold && syntheticBold_) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
  }
  // A null face is stored as well, so a size that failed is not tried again until the cache is
  // emptied.
  faces_[key] = face;
  return face;
}

// Breaks the text at newlines and, when `maxWidth` is above 0, fills each line greedily with
// words. Wrapping reduces runs of spaces to one; without it lines stay as written. Blank lines are
// kept, but a final newline adds none.
TextLines LayOutText(TTF_Font* font, const std::string& text, int maxWidth) {
  TextLines out;
  if (!font) return out;
  out.lineSkip = TTF_FontLineSkip(font);
  auto push = [&](const std::string& line) {
    out.lines.push_back(line);
    int w = WidthOf(font, line);
    out.widths.push_back(w);
    out.width = std::max(out.width, w);
  };
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    if (maxWidth <= 0) {
      push(paragraph);
      continue;
    }
    std::vector<std::string> words;
    std::istringstream ws(paragraph);
    for (std::string w; ws >> w;) words.push_back(w);
    std::string line;
    for (std::string word : words) {
      // The whole candidate line is measured each time, not a sum of word widths, so the spaces
      // and any kerning count.
      std::string candidate = line.empty() ? word : line + " " + word;
      if (WidthOf(font, candidate) <= maxWidth) {
        line = candidate;
        continue;
      }
      if (!line.empty()) {
        push(line);
        line.clear();
      }
      // A word wider than the line on its own: break it between characters.
      while (WidthOf(font, word) > maxWidth) {
        out.wordTooWide = true;
        size_t cut = 0;
        for (size_t i = 0; i < word.size();) {
          size_t n = Utf8Length(static_cast<unsigned char>(word[i]));
          if (WidthOf(font, word.substr(0, i + n)) > maxWidth) break;
          i += n;
          cut = i;
        }
        // Takes one character even if it is too wide by itself; otherwise the word would never get
        // shorter and the loop would not end.
        if (cut == 0) cut = Utf8Length(static_cast<unsigned char>(word[0]));
        push(word.substr(0, cut));
        word = word.substr(cut);
      }
      line = word;
    }
    push(line);
  }
  if (out.lines.empty()) push("");
  // The last line counts with its full font height, not the line skip: three lines with a skip of
  // 28 and a height of 30 make 2 * 28 + 30 = 86.
  out.height = static_cast<int>(out.lines.size() - 1) * out.lineSkip + TTF_FontHeight(font);
  return out;
}

namespace {

struct Laid {
  TextLines lines;
  float k = 0;  // pixels per layout unit, as the size is rounded
  // Stays false when there is no face or the size rounds to nothing; `k` must not be divided by
  // then.
  bool ok = false;
};

// The text laid out at `fontSize` layout units in a box `boxWidth` wide, as the window does.
Laid LayOutAt(FontSet& fonts, const Text& text, float fontSize, float boxWidth, float scale) {
  Laid out;
  long pixelSize = std::lround(fontSize * scale);
  TTF_Font* face = fonts.Get(static_cast<int>(pixelSize), text.bold);
  if (!face || pixelSize < 1 || fontSize <= 0) return out;
  // Size 15 at scale 1.25 is 18.75, rounded to 19 pixels, so `k` is 19 / 15, about 1.267, and a
  // box 200 wide wraps at 253 pixels.
  out.k = static_cast<float>(pixelSize) / fontSize;
  // At least 1, because 0 would tell LayOutText not to wrap at all.
  int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(boxWidth * out.k))) : 0;
  out.lines = LayOutText(face, text.text, wrapWidth);
  out.ok = true;
  return out;
}

// Why a laid-out text does not fit `box` (empty: it fits).
std::string Misfit(const Laid& laid, Vec2 box) {
  // Text that could not be laid out is reported as fitting.
  if (!laid.ok) return {};
  auto num = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  float w = static_cast<float>(laid.lines.width) / laid.k, h = static_cast<float>(laid.lines.height) / laid.k;
  auto n = laid.lines.lines.size();
  if (laid.lines.wordTooWide) return "a word is wider than the box (" + num(box.x) + ")";
  // Half a unit of slack, here and for the height, absorbs what rounding to whole pixels adds.
  if (w > box.x + 0.5f) return "it is " + num(w) + " wide in a box " + num(box.x) + " wide";
  if (h > box.y + 0.5f)
    return std::to_string(n) + (n == 1 ? " line is " : " lines are ") + num(h) + " high in a box " + num(box.y) +
           " high";
  return {};
}

}  // namespace

// Chooses between two sizes only: the text's own if it fits, else `shrinkTo`, with nothing in
// between and no check that the smaller one fits. A `shrinkTo` of 0 or less, or not below the own
// size, turns shrinking off.
float DrawnFontSize(FontSet& fonts, const Text& text, Vec2 box, float scale) {
  if (text.shrinkTo <= 0 || text.shrinkTo >= text.fontSize) return text.fontSize;
  Laid own = LayOutAt(fonts, text, text.fontSize, box.x, scale);
  return Misfit(own, box).empty() ? text.fontSize : text.shrinkTo;
}

// Measures at the text's own size and ignores `shrinkTo`; pass the result of AsDrawn() to measure
// the size chosen for a box. Without a usable layout the extent keeps its defaults.
TextMeasurer::Extent TextMeasurer::Measure(const Text& text, float boxWidth, float scale) {
  Extent e;
  // The face at the pixel size the window opens, and the wrap width it uses (as SceneRenderer).
  Laid laid = LayOutAt(fonts_, text, text.fontSize, boxWidth, scale);
  if (!laid.ok) return e;
  e.size = {static_cast<float>(laid.lines.width) / laid.k, static_cast<float>(laid.lines.height) / laid.k};
  e.lines = static_cast<int>(laid.lines.lines.size());
  e.wordTooWide = laid.lines.wordTooWide;
  return e;
}

Text TextMeasurer::AsDrawn(const Text& text, Vec2 box, float scale) {
  Text drawn = text;
  drawn.fontSize = DrawnFontSize(fonts_, text, box, scale);
  // Marks the size as final, so that handing the copy back in does not shrink it again.
  drawn.shrinkTo = 0;
  return drawn;
}

bool TextMeasurer::Fits(const Text& text, Vec2 box, std::string* why, float scale) {
  Text drawn = AsDrawn(text, box, scale);
  std::string reason = Misfit(LayOutAt(fonts_, drawn, drawn.fontSize, box.x, scale), box);
  // Written on success too, where it becomes empty and replaces any older reason.
  if (why) *why = reason;
  return reason.empty();
}

}  // namespace tav::sdl
