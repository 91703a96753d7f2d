#pragma once
// Decodes one [MS-NRBF] message (the .NET binary serialisation format the record files use) into a
// flat object graph: every object by its id, every member either a primitive value, a null or a
// reference by id. Strings are views of the bytes read, so a message lives no longer than they do. The decoder works with an explicit stack (no recursion), checks every length
// against the bytes that are left before it allocates anything, and resolves references forward
// and backward by id whatever values the ids have. A message it cannot trust comes back as an error
// text, never as an exception or a crash.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tav::nrbf {

enum class PrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  Null = 17, String = 18,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
  StringArray = 6, PrimitiveArray = 7,
};

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0, ClassWithId = 1, SystemClassWithMembers = 2, ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4, ClassWithMembersAndTypes = 5, BinaryObjectString = 6,
  BinaryArray = 7, MemberPrimitiveTyped = 8, MemberReference = 9, ObjectNull = 10, MessageEnd = 11,
  BinaryLibrary = 12, ObjectNullMultiple256 = 13, ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15, ArraySingleObject = 16, ArraySingleString = 17,
};

// The declared type of one class member (or of the elements of a BinaryArray).
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class
};

struct ClassInfo {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
  std::optional<std::int32_t> libraryId;  // none for a system class
};

struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Null;
  std::uint64_t bits = 0;  // a primitive's little-endian bytes, zero-extended
  std::int32_t ref = 0;    // the object id a reference points at

  bool isNull() const { return kind == Kind::Null; }
  bool isReference() const { return kind == Kind::Reference; }
  std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

struct Object {
  enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ValueArray };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::size_t classInfo = 0;        // Class: index into Message::classes
  std::vector<Value> values;        // Class: one per member; ValueArray: the elements
  std::string_view text;            // String: its bytes in the input
  MemberType elementType;           // PrimitiveArray and ValueArray
  std::vector<std::uint64_t> primitives;  // PrimitiveArray: the elements' bits
};

// Object ids to their index. Files number their objects 1, 2, 3 ...: those ids index one table
// sized once from the most objects the input can hold; any other id goes to a map beside it.
class IdTable {
 public:
  void Reserve(std::size_t objects) { direct_.assign(objects + 1, kNone); }
  // False when `id` is there already.
  bool Insert(std::int32_t id, std::uint32_t index) {
    if (id >= 0 && static_cast<std::size_t>(id) < direct_.size()) {
      std::uint32_t& slot = direct_[static_cast<std::size_t>(id)];
      if (slot != kNone) return false;
      slot = index;
      return true;
    }
    return others_.emplace(id, index).second;
  }
  // The index of `id`, or kNone.
  std::uint32_t Find(std::int32_t id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < direct_.size()) return direct_[static_cast<std::size_t>(id)];
    auto it = others_.find(id);
    return it == others_.end() ? kNone : it->second;
  }
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

 private:
  std::vector<std::uint32_t> direct_;
  std::unordered_map<std::int32_t, std::uint32_t> others_;
};

struct Message {
  std::int32_t rootId = 0;
  std::size_t inputSize = 0;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;
  IdTable byId;
  std::unordered_map<std::int32_t, std::string> libraries;

  const Object* Find(std::int32_t id) const {
    std::uint32_t i = byId.Find(id);
    return i == IdTable::kNone ? nullptr : &objects[i];
  }
  const Object* root() const { return Find(rootId); }
};

struct ReadResult {
  std::optional<Message> message;
  std::string error;  // what is wrong, with the byte offset where it was found
};

// Decodes exactly one message that fills `bytes` from the header to the message end; the message
// refers to `bytes`, which must outlive it.
ReadResult ReadMessage(std::string_view bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);


}  // namespace tav::nrbf
