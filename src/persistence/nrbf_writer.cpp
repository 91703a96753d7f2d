#include "persistence/nrbf_writer.h"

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
    for (std::size_t k = 4; k >= 1; --k) {
      if (i + k <= text.size() && IsValidUtf8(text.substr(i, k))) {
        len = k;
        break;
      }
    }
    if (len == 0) {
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
std::int32_t CheckedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("a record holds more elements than the file format allows");
  }
  return static_cast<std::int32_t>(n);
}
}  // namespace

void Writer::Int32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void Writer::String(std::string_view text) {
  const std::string clean = SanitizeUtf8(text);
  auto len = static_cast<std::uint32_t>(CheckedLength(clean.size()));
  do {
    auto b = static_cast<std::uint8_t>(len & 0x7Fu);
    len >>= 7;
    if (len != 0) b = static_cast<std::uint8_t>(b | 0x80u);
    Byte(b);
  } while (len != 0);
  out_ += clean;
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

void Writer::StringObject(std::int32_t id, std::string_view text) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  String(text);
}

void Writer::Reference(std::int32_t id) {
  Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
  Int32(id);
}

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

void Writer::Int32Array(std::int32_t id, const std::vector<std::int32_t>& items, std::size_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
  Int32(id);
  Int32(CheckedLength(length));
  Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
  out_.reserve(out_.size() + 4 * length);
  for (std::size_t i = 0; i < length; ++i) Int32(i < items.size() ? items[i] : 0);
}

void Writer::StringArrayHeader(std::int32_t id, std::int32_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
  Int32(id);
  Int32(length);
}

}  // namespace tav::nrbf
