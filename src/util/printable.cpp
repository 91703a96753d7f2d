/*
 * Turns untrusted bytes into message text. Printable walks the input once, decoding UTF-8 by hand
 * and copying or escaping what it finds; Clipped only shortens and escapes nothing.
 */
#include "util/printable.h"

#include <cstddef>
#include <cstdint>

namespace tav {

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto hexByte = [](std::string& out, const char* prefix, unsigned v) {
    out += prefix;
    out += kHex[(v >> 4) & 0xF];
    out += kHex[v & 0xF];
  };
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            hexByte(out, "\\x", c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // The length of a well-formed sequence at i, or 0.
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // C0, C1 and F5 upwards start no well-formed sequence, so they keep length 0. For C3 AB, `cp`
    // starts at 3 and becomes 0xEB.
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07u;
    // `i` is below `n`, so the subtraction cannot wrap; a sequence cut off by the end is escaped.
    if (len != 0 && n - i >= len) {
      for (std::size_t k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0u) != 0x80u) {
          len = 0;
          break;
        }
        cp = (cp << 6) | (p[i + k] & 0x3Fu);
      }
      // Rejects overlong forms (E0 80 80), surrogates (ED A0 80) and values above 0x10FFFF.
      if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        len = 0;
    } else {
      len = 0;
    }
    if (len == 0) {
      // Only the lead byte is consumed, so E2 41 gives \xe2 and then a plain A.
      hexByte(out, "\\x", c);
      ++i;
      continue;
    }
    if (cp >= 0x80 && cp <= 0x9F) {
      hexByte(out, "\\u00", cp);  // C1 controls: CSI and friends
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string Clipped(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  // `max` is below the size here, so text[cut] exists. "Zoë" is four bytes; with `max` 3 the cut
  // moves back to 2 and gives "Zo... (4 bytes)". The suffix comes on top of `max`.
  std::size_t cut = max;
  // Back to the start of a character: a UTF-8 continuation byte is 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace tav
