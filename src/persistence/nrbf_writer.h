#pragma once
// Writes [MS-NRBF] records into one buffer, in the form the .NET runtime's binary formatter uses:
// little-endian integers, strings with their 7-bit-encoded length, member types listed first and
// their additional information after.

#include <cstdint>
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
  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }
  // Room for `bytes` in all, made once before writing.
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }

  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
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
  void StringObject(std::int32_t id, std::string_view text);
  void Reference(std::int32_t id);
  void Null() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
  // `count` consecutive null elements of an array, as one, 256 or more.
  void NullRun(std::size_t count);
  void Int32Array(std::int32_t id, const std::vector<std::int32_t>& items, std::size_t length);
  void StringArrayHeader(std::int32_t id, std::int32_t length);
  void End() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

 private:
  std::string out_;
};

// Replaces each ill-formed sequence of `text` with U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace tav::nrbf
