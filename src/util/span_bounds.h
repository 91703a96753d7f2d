#pragma once
// Whether a stretch of bytes lies inside a buffer, asked in a way that cannot wrap at any width of
// the unsigned type: in the page a size is 32 bits, and `at + length > limit` with `at` or
// `length` near 4 GiB wraps to a small number and passes.

#include <type_traits>

namespace tav {

// [at, at + length) lies inside [0, limit).
template <class U>
constexpr bool SpanFits(U at, U length, U limit) {
  static_assert(std::is_unsigned_v<U>, "offsets and sizes are unsigned");
  return at <= limit && length <= limit - at;
}

}  // namespace tav
