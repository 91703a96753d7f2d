#pragma once
// Writes [MS-NRBF] records into one buffer, in the form the .NET runtime's binary formatter uses:
// little-endian integers, strings with their 7-bit-encoded length, member types listed first and
// their additional information after.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf_reader.h"

namespace tav::nrbf {

// One member of a class description: its name and declared type.
struct MemberSpec {
  std::string_view name;
  BinaryType binaryType;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string_view className = {};                // SystemClass
};

class Writer {
 public:
  const std::string& bytes() {
    out_.resize(used_);
    return out_;
  }
  std::string take() {
    out_.resize(used_);
    used_ = 0;
    return std::move(out_);
  }
  // Room for `bytes` in all, made once before writing.
  void Reserve(std::size_t bytes) {
    if (bytes > out_.size()) out_.resize(bytes);
  }

  void Byte(std::uint8_t b) { *Room(1) = static_cast<char>(b); }
  void Int32(std::int32_t v);
  void Bool(bool v) { Byte(v ? 1 : 0); }
  // A length-prefixed string; text that is not valid UTF-8 is written with U+FFFD in place of
  // each bad sequence, so that the file always reads back.
  void String(std::string_view text);

  void Header(std::int32_t rootId);
  void Library(std::int32_t id, std::string_view name);
  // ClassWithMembersAndTypes (libraryId given) or SystemClassWithMembersAndTypes (none).
  void ClassHeader(std::int32_t id, std::string_view name, const std::vector<MemberSpec>& members,
                   std::optional<std::int32_t> libraryId);
  void ClassWithId(std::int32_t id, std::int32_t metadataId);
  // A string object. Short ASCII text (every result) goes straight into the buffer.
  void StringObject(std::int32_t id, std::string_view text) {
    const std::size_t n = text.size();
    bool ascii = n < 0x80;
    for (char c : text) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
      StringObjectChecked(id, text);
      return;
    }
    char* at = Room(6 + n);
    const auto u = static_cast<std::uint32_t>(id);
    at[0] = static_cast<char>(RecordType::BinaryObjectString);
    at[1] = static_cast<char>(u);
    at[2] = static_cast<char>(u >> 8);
    at[3] = static_cast<char>(u >> 16);
    at[4] = static_cast<char>(u >> 24);
    at[5] = static_cast<char>(n);  // under 128: a one-byte length
    for (std::size_t i = 0; i < n; ++i) at[6 + i] = text[i];
  }
  void Reference(std::int32_t id);
  void Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
  // `count` consecutive null elements of an array, as one, 256 or more.
  void NullRun(std::size_t count);
  void Int32Array(std::int32_t id, const std::vector<std::int32_t>& items, std::size_t length);
  void StringArrayHeader(std::int32_t id, std::int32_t length);
  void End() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

 private:
  // `k` more bytes to write at the returned place (the buffer grows only past what was reserved).
  char* Room(std::size_t k) {
    if (out_.size() - used_ < k) out_.resize(std::max(2 * out_.size(), used_ + k));
    char* at = out_.data() + used_;
    used_ += k;
    return at;
  }
  void StringObjectChecked(std::int32_t id, std::string_view text);
  void Put(std::string_view s) {
    if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
  }
  std::string out_;
  std::size_t used_ = 0;
};

// Replaces each ill-formed sequence of `text` with U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace tav::nrbf
