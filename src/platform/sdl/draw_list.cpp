/*
 * Hashes a frame's commands, texts and points into one number, each part's hash seeding the next.
 */
#include "platform/sdl/draw_list.h"

#include <cstring>

namespace tav::sdl {

std::uint64_t HashBytes(const void* bytes, std::size_t n, std::uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // The length is mixed in because the tail is padded with zeros, which alone would not tell "a"
  // from "a" plus a zero byte.
  std::uint64_t h = seed ^ (n * 0xFF51AFD7ED558CCDull);
  auto mix = [&h](std::uint64_t w) {
    h ^= w * 0x87C37B91114253D5ull;
    h = (h << 31) | (h >> 33);
    h *= 0x4CF5AD432745937Full;
  };
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    mix(w);
  }
  // The last 1 to 7 bytes: 13 bytes make one full word and a tail of 5.
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    mix(w ^ 0x1);
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

std::uint64_t DrawList::Digest() const {
  std::uint64_t h = HashBytes(commands_.data(), commands_.size() * sizeof(DrawCommand));
  h = HashBytes(text_.data(), text_.size(), h);
  return HashBytes(points_.data(), points_.size() * sizeof(Vec2), h);
}

}  // namespace tav::sdl
