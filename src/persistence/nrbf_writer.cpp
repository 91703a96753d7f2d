/*
 * Turns class descriptions, objects and arrays into the bytes of one binary message. Each record
 * starts with its type byte, followed by its ids, lengths and contents, all appended through the
 * buffer that Room hands out. The order is the caller's: Header first, a class description before
 * the ClassWithId records that reuse it, End last. Nothing here tracks ids or counts the member
 * values and elements that must follow a header.
 */
#include "persistence/nrbf_writer.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace tav::nrbf {

std::string SanitizeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    // The longest well-formed sequence starting here is 1 to 4 bytes.
    std::size_t len = 0;
    // Trying four bytes first keeps a multi-byte character whole; it may also take several short
    // ones at once, such as "abcd".
    for (std::size_t k = 4; k >= 1; --k) {
      if (i + k <= text.size() && IsValidUtf8(text.substr(i, k))) {
        len = k;
        break;
      }
    }
    if (len == 0) {
      // Only one byte is skipped, so a cut-off sequence gives one mark per byte: E2 82 before a
      // space becomes two U+FFFD and the space.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

namespace {
// Lengths are signed 32-bit in the format, so a larger count throws here instead of wrapping to a
// negative number.
std::int32_t CheckedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("a record holds more elements than the file format allows");
  }
  return static_cast<std::int32_t>(n);
}
}  // namespace


namespace {
// The 7-bit-encoded length before a string, into `out` (five bytes at most); returns its size.
std::size_t LengthPrefix(std::size_t length, char* out) {
  auto len = static_cast<std::uint32_t>(CheckedLength(length));
  std::size_t n = 0;
  // Seven bits at a time, lowest first, the top bit saying that more follow: 300 becomes AC 02.
  // The body runs at least once, so length 0 still writes one zero byte.
  do {
    auto b = static_cast<std::uint8_t>(len & 0x7Fu);
    len >>= 7;
    if (len != 0) b = static_cast<std::uint8_t>(b | 0x80u);
    out[n++] = static_cast<char>(b);
  } while (len != 0);
  return n;
}
void PutInt32(char* out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  out[0] = static_cast<char>(u);
  out[1] = static_cast<char>(u >> 8);
  out[2] = static_cast<char>(u >> 16);
  out[3] = static_cast<char>(u >> 24);
}
}  // namespace

void Writer::Int32(std::int32_t v) { PutInt32(Room(4), v); }

void Writer::String(std::string_view text) {
  // Well-formed text (all the game writes) goes out as it is, without a copy.
  std::string clean;
  if (!IsValidUtf8(text)) {
    clean = SanitizeUtf8(text);
    // The view now points into `clean`, which is declared outside this block to stay alive until
    // Put has copied it.
    text = clean;
  }
  char prefix[5];
  Put({prefix, LengthPrefix(text.size(), prefix)});
  Put(text);
}

void Writer::Header(std::int32_t rootId) {
  Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(-1);
  Int32(1);
  Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  Int32(id);
  String(name);
}

void Writer::ClassHeader(std::int32_t id, std::string_view name, const std::vector<MemberSpec>& members,
                         std::optional<std::int32_t> libraryId) {
  Byte(static_cast<std::uint8_t>(libraryId ? RecordType::ClassWithMembersAndTypes
                                           : RecordType::SystemClassWithMembersAndTypes));
  Int32(id);
  String(name);
  Int32(CheckedLength(members.size()));
  for (const MemberSpec& m : members) String(m.name);
  for (const MemberSpec& m : members) Byte(static_cast<std::uint8_t>(m.binaryType));
  // String and Object members add nothing here, so this list can be shorter than the two before
  // it.
  for (const MemberSpec& m : members) {
    switch (m.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(m.primitive)); break;
      case BinaryType::SystemClass: String(m.className); break;
      default: break;
    }
  }
  if (libraryId) Int32(*libraryId);
}

void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
  Int32(id);
  Int32(metadataId);
}

// StringObject comes here for text that is not ASCII or has 128 bytes or more, where the length
// prefix may need several bytes.
void Writer::StringObjectChecked(std::int32_t id, std::string_view text) {
  std::string clean;
  if (!IsValidUtf8(text)) {
    clean = SanitizeUtf8(text);
    text = clean;
  }
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  String(text);
}

void Writer::Reference(std::int32_t id) {
  Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
  Int32(id);
}

// Picks the shortest record: 1 null takes one byte, 255 take two, 256 take five. A run of none
// writes nothing.
void Writer::NullRun(std::size_t count) {
  if (count == 0) return;
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
    Int32(CheckedLength(count));
  }
}

// `length` decides the size, not `items`: {7, 8} with length 4 is written as 7, 8, 0, 0, and
// surplus items are dropped.
void Writer::Int32Array(std::int32_t id, const std::vector<std::int32_t>& items, std::size_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
  Int32(id);
  Int32(CheckedLength(length));
  Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
  // The elements in one go, little-endian whatever the machine.
  char* q = Room(4 * length);
  const std::size_t given = std::min(length, items.size());
  if constexpr (std::endian::native == std::endian::little) {
    if (given > 0) std::memcpy(q, items.data(), 4 * given);
  } else {
    for (std::size_t i = 0; i < given; ++i) PutInt32(q + 4 * i, items[i]);
  }
  if (length > given) std::memset(q + 4 * given, 0, 4 * (length - given));
}

void Writer::StringArrayHeader(std::int32_t id, std::int32_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
  Int32(id);
  Int32(length);
}

}  // namespace tav::nrbf
