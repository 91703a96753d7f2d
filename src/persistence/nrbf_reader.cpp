/*
 * Decodes a file in .NET's binary record format into one Message: a flat list of objects that name
 * each other by id. ReadMessage builds a Decoder and runs it once. The decoder keeps unfinished
 * classes and arrays on a stack of frames and fills one slot a round, so deep nesting does not
 * deepen the call stack. Lengths are checked against the bytes left before they are used, and the
 * first fault throws a Failure that becomes the error text. References are checked last, since a
 * record may name an object that comes later.
 */
#include "persistence/nrbf_reader.h"

#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

namespace tav::nrbf {

// Decodes each sequence to its code point, because the lead byte alone cannot rule out overlong
// forms and surrogates. Empty text is valid, and so is a zero byte inside it.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // E2 82 AC, for example: `extra` is 2 and `cp` starts as 2, becomes 0x82 with the second byte
    // and 0x20AC with the third.
    std::size_t extra;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07u;
    } else {
      return false;  // a continuation byte first, an overlong lead (C0, C1) or beyond F4
    }
    // The bytes left include the lead, so a lead with two continuation bytes needs three: with
    // only two left, 2 <= 2 refuses it.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = p[i + k];
      if ((cc & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // E0 80 80 would be an overlong zero, and ED A0 80 gives the surrogate D800. Two-byte forms
    // need no such test, as C2 already starts at 0x80.
    if (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    // F4 90 80 80 would give 0x110000, one past the last code point.
    if (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += extra + 1;
  }
  return true;
}

namespace {

// The smallest object record: its type, its id and one more byte (an empty string's length).
constexpr std::size_t kMinObjectBytes = 6;

// The game's records have four members at most, a list three; a class with many more is no record
// of the game, and refusing it at once keeps the work per class small.
constexpr std::size_t kMaxMembers = 32;

// Thrown inside the decoder only; ReadMessage turns it into an error text.
struct Failure {
  std::string what;
};

// Size in bytes of a fixed-size primitive, 0 for the variable ones (Char, Decimal) and the
// invalid ones.
std::size_t FixedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Also catches a byte cast to the enum that names no type.
    default: return 0;
  }
}

// Good for one Run, which moves the message out. It reads the caller's bytes in place, so they
// must outlive it.
class Decoder {
 public:
  explicit Decoder(std::string_view bytes)
      : p_(reinterpret_cast<const unsigned char*>(bytes.data())), n_(bytes.size()) {
    msg_.inputSize = bytes.size();
    // Sixteen slots for each byte of input plus 65536: a file of 1000 bytes may claim 81536.
    slotBudget_ = 16 * bytes.size() + (std::size_t{1} << 16);
    // Sized once for the most objects the bytes can define: no growing and no rehashing.
    const std::size_t most = bytes.size() / kMinObjectBytes + 1;
    msg_.objects.reserve(most);
    msg_.byId.Reserve(most);
  }

  Message Run();

 private:
  // One object whose members or elements are still being read.
  struct Frame {
    std::size_t object;  // index into msg_.objects
    // The slot to fill next; the frame is finished when this reaches `count`.
    std::size_t next = 0;
    std::size_t count = 0;
    // Class members of a primitive type come without a record byte, and a run of nulls may stand
    // for array elements only, so ReadSlot has to tell the two apart.
    bool isClass = true;
  };

  // `at` is where the faulty item began, which is why callers save pos_ before they read.
  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    throw Failure{"at byte " + std::to_string(at) + ": " + what};
  }
  [[noreturn]] void Truncated() const { Fail("the file ends in the middle of a record", n_); }

  std::size_t left() const { return n_ - pos_; }
  void Need(std::size_t k) const {
    if (k > left()) Truncated();
  }
  std::uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  // Little-endian, for up to eight bytes: 2C 01 00 00 gives 300. Nothing is consumed when too few
  // bytes are left.
  std::uint64_t Raw(std::size_t k) {
    Need(k);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < k; ++i) v |= static_cast<std::uint64_t>(p_[pos_ + i]) << (8 * i);
    pos_ += k;
    return v;
  }
  // FF FF FF FF gives -1.
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }
  // A count that must be non-negative and is checked against the bytes that are left, each item
  // taking at least `minBytesEach` bytes.
  std::size_t Count(const char* what, std::size_t minBytesEach) {
    const std::size_t at = pos_;
    const std::int32_t v = I32();
    if (v < 0) Fail(std::string(what) + " is negative (" + std::to_string(v) + ")", at);
    const auto c = static_cast<std::size_t>(v);
    // Dividing the bytes left, instead of multiplying the count, cannot overflow.
    if (minBytesEach > 0 && c > left() / minBytesEach) {
      Fail(std::string(what) + " " + std::to_string(c) + " is more than the file can hold", at);
    }
    return c;
  }

  std::string_view String();
  std::uint32_t CharCodePoint();
  PrimitiveType Primitive();
  Value ReadPrimitive(PrimitiveType t);
  MemberType ReadAdditionalInfo(BinaryType bt);

  // A new object of that kind and id (refused if the id is taken); returns its index.
  std::size_t AddObject(Object::Kind kind, std::int32_t id, std::size_t at);
  void ReadPrimitives(Object& obj, std::size_t len);
  void ReadLibrary();
  std::size_t ReadClass(RecordType rt, std::size_t at);
  std::size_t ReadPrimitiveArray(std::size_t at);
  std::size_t ReadStringArray(std::size_t at);
  std::size_t ReadBinaryArray(std::size_t at);
  // Reads an object-defining record of type `rt` (already consumed); returns the object's index
  // and pushes a frame when it has members or elements still to read.
  std::size_t ReadObjectRecord(RecordType rt, std::size_t at);
  void ReadSlot(std::size_t frameIndex);
  void CheckReferences() const;
  // Every array element and class member held in memory counts against a budget in proportion
  // to the file: runs of nulls let a few bytes stand for many elements, and without a bound a small
  // file could claim any amount of memory.
  void Claim(std::size_t slots, std::size_t at) {
    if (slots > slotBudget_) Fail("the file declares more elements than it can hold", at);
    // Slots are not given back, so the budget bounds the whole message and not just one array.
    slotBudget_ -= slots;
  }

  const unsigned char* p_;
  std::size_t n_;
  // The next unread byte, at most n_; left() relies on that.
  std::size_t pos_ = 0;
  Message msg_;
  // The innermost unfinished object is last, and Run reads only for that one.
  std::vector<Frame> frames_;
  std::size_t slotBudget_ = 0;
};

// The length comes in groups of seven bits, lowest first, and a set high bit says that another
// byte follows: AC 02 is 0x2C + (2 << 7) = 300 bytes. The result is a view into the input, not a
// copy.
std::string_view Decoder::String() {
  const std::size_t at = pos_;
  std::uint64_t len = 0;
  for (int i = 0;; ++i) {
    // Five bytes carry up to 35 bits, which is why `len` has 64 and its range is tested after the
    // loop.
    if (i == 5) Fail("a string length prefix is longer than five bytes", at);
    const std::uint8_t b = U8();
    len |= static_cast<std::uint64_t>(b & 0x7Fu) << (7 * i);
    if ((b & 0x80u) == 0) break;
  }
  if (len > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    Fail("a string length " + std::to_string(len) + " is out of range", at);
  }
  if (len > left()) Truncated();
  std::string_view text(reinterpret_cast<const char*>(p_ + pos_), static_cast<std::size_t>(len));
  if (!IsValidUtf8(text)) Fail("a string is not valid UTF-8", pos_);
  pos_ += static_cast<std::size_t>(len);
  return text;
}

// A Char is stored as one UTF-8 sequence with no length, so the lead byte has to tell the size. A
// stray continuation byte is taken for a two-byte lead here and then refused by IsValidUtf8.
std::uint32_t Decoder::CharCodePoint() {
  const std::size_t at = pos_;
  const std::uint8_t lead = U8();
  std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  Need(extra);
  std::string_view seq(reinterpret_cast<const char*>(p_ + at), extra + 1);
  if (!IsValidUtf8(seq)) Fail("a character is not valid UTF-8", at);
  std::uint32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1Fu) : extra == 2 ? (lead & 0x0Fu) : (lead & 0x07u);
  for (std::size_t k = 0; k < extra; ++k) cp = (cp << 6) | (p_[pos_ + k] & 0x3Fu);
  pos_ += extra;
  return cp;
}

PrimitiveType Decoder::Primitive() {
  const std::size_t at = pos_;
  const std::uint8_t v = U8();
  const auto t = static_cast<PrimitiveType>(v);
  if (v == static_cast<std::uint8_t>(PrimitiveType::Decimal)) {
    Fail("Decimal values are not supported", at);
  }
  // Null and String name no member or element type of their own.
  if (FixedSize(t) == 0 && t != PrimitiveType::Char) Fail("invalid primitive type " + std::to_string(v), at);
  return t;
}

// The bits are kept as stored, without sign extension: an Int32 of -1 is held as 0xFFFFFFFF, and
// `primitive` says how to read it.
Value Decoder::ReadPrimitive(PrimitiveType t) {
  Value v;
  v.kind = Value::Kind::Primitive;
  v.primitive = t;
  if (t == PrimitiveType::Char) {
    v.bits = CharCodePoint();
  } else {
    v.bits = Raw(FixedSize(t));
  }
  return v;
}

// Reads just what follows a type byte: a primitive type, a class name, or a class name and library
// id, and nothing for the other types. A byte too many or too few here would shift everything
// after it.
MemberType Decoder::ReadAdditionalInfo(BinaryType bt) {
  MemberType mt;
  mt.binaryType = bt;
  switch (bt) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: mt.primitive = Primitive(); break;
    case BinaryType::SystemClass: mt.className = std::string(String()); break;
    case BinaryType::Class:
      mt.className = std::string(String());
      mt.libraryId = I32();
      break;
    default: break;
  }
  return mt;
}

std::size_t Decoder::AddObject(Object::Kind kind, std::int32_t id, std::size_t at) {
  const std::size_t index = msg_.objects.size();
  // The id is entered with the index that the object takes on the next line; a refused id leaves
  // the list as it was.
  if (!msg_.byId.Insert(id, static_cast<std::uint32_t>(index))) Fail("object id " + std::to_string(id) + " is used twice", at);
  Object& obj = msg_.objects.emplace_back();
  obj.kind = kind;
  obj.id = id;
  return index;
}

// `len` elements of the array's primitive type (the length is checked against the bytes left).
void Decoder::ReadPrimitives(Object& obj, std::size_t len) {
  const PrimitiveType t = obj.elementType.primitive;
  const std::size_t size = FixedSize(t);
  obj.primitives.resize(len);
  // Only Char gets here with size 0, and its elements differ in length, so they are read one by
  // one.
  if (size == 0) {
    for (std::size_t i = 0; i < len; ++i) obj.primitives[i] = ReadPrimitive(t).bits;
    return;
  }
  // One check covers the block, so the loop can read directly. The product cannot overflow, as
  // both callers have held `len` to the bytes left divided by the size.
  Need(len * size);
  const unsigned char* q = p_ + pos_;
  for (std::size_t i = 0; i < len; ++i, q += size) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < size; ++k) v |= static_cast<std::uint64_t>(q[k]) << (8 * k);
    obj.primitives[i] = v;
  }
  pos_ += len * size;
}

void Decoder::ReadLibrary() {
  const std::size_t at = pos_;
  const std::int32_t id = I32();
  std::string name(String());
  if (!msg_.libraries.emplace(id, std::move(name)).second) {
    Fail("library id " + std::to_string(id) + " is declared twice", at);
  }
}

// Reads a class object's head: either a full description or the id of an earlier object that
// shares it. The member values come later, through the frame pushed at the end.
std::size_t Decoder::ReadClass(RecordType rt, std::size_t at) {
  Object obj;
  obj.id = I32();
  if (rt == RecordType::ClassWithId) {
    const std::size_t metaAt = pos_;
    const std::int32_t metadataId = I32();
    // Only objects already read can be found. This one is not entered yet, so it cannot name
    // itself.
    const Object* meta = msg_.Find(metadataId);
    if (meta == nullptr || meta->kind != Object::Kind::Class) {
      Fail("class record " + std::to_string(obj.id) + " reuses the description of object " +
               std::to_string(metadataId) + ", which is no earlier class",
           metaAt);
    }
    // The index is shared, so many objects of one class need one description.
    obj.classInfo = meta->classInfo;
  } else {
    ClassInfo info;
    info.name = std::string(String());
    const std::size_t countAt = pos_;
    const std::size_t count = Count("the member count", 1);
    if (count > kMaxMembers) {
      Fail("class " + info.name + " declares " + std::to_string(count) + " members, more than any record has (" +
               std::to_string(kMaxMembers) + ")",
           countAt);
    }
    info.memberNames.reserve(count);
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t nameAt = pos_;
      std::string name(String());
      if (!seen.insert(name).second) Fail("member \"" + name + "\" is declared twice", nameAt);
      info.memberNames.push_back(std::move(name));
    }
    // The type bytes of all members come first and their additional information after them, hence
    // two passes. This check covers the direct reads in the first.
    Need(count);
    std::vector<BinaryType> kinds(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t b = p_[pos_];
      if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        Fail("invalid member type " + std::to_string(b), pos_);
      }
      kinds[i] = static_cast<BinaryType>(b);
      ++pos_;
    }
    info.memberTypes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) info.memberTypes.push_back(ReadAdditionalInfo(kinds[i]));
    if (rt == RecordType::ClassWithMembersAndTypes) {
      const std::size_t libAt = pos_;
      const std::int32_t lib = I32();
      // A library record has to come before the class that names it; unlike object references,
      // this is not put off to the end.
      if (msg_.libraries.count(lib) == 0) {
        Fail("class " + info.name + " names library id " + std::to_string(lib) + ", which is not declared before it", libAt);
      }
      info.libraryId = lib;
    }
    msg_.classes.push_back(std::move(info));
    obj.classInfo = msg_.classes.size() - 1;
  }
  const std::size_t members = msg_.classes[obj.classInfo].memberTypes.size();
  // Claimed before the resize below, so that a refused object takes no memory for its slots.
  Claim(members, at);
  // Entered before its members are read, so a nested object that takes the same id is refused.
  const std::size_t index = AddObject(Object::Kind::Class, obj.id, at);
  msg_.objects[index].classInfo = obj.classInfo;
  msg_.objects[index].values.resize(members);
  frames_.push_back(Frame{index, 0, members, true});
  return index;
}

// The elements follow without record bytes, so they are read at once and no frame is needed. They
// claim no slots either, since each takes at least one byte of the file.
std::size_t Decoder::ReadPrimitiveArray(std::size_t at) {
  const std::int32_t id = I32();
  const std::size_t lengthAt = pos_;
  const std::int32_t length = I32();
  const PrimitiveType element = Primitive();
  if (length < 0) Fail("an array length is negative (" + std::to_string(length) + ")", lengthAt);
  const auto len = static_cast<std::size_t>(length);
  const std::size_t size = FixedSize(element);
  // Possible only now, as the type stands after the length: 100 Int32 elements need 400 bytes.
  if (len > left() / (size == 0 ? 1 : size)) {
    Fail("an array length " + std::to_string(len) + " is more than the file can hold", lengthAt);
  }
  const std::size_t index = AddObject(Object::Kind::PrimitiveArray, id, at);
  Object& obj = msg_.objects[index];
  obj.elementType.binaryType = BinaryType::PrimitiveArray;
  obj.elementType.primitive = element;
  ReadPrimitives(obj, len);
  return index;
}

// Each element is a record (a string, a reference or nulls), which ReadSlot reads in later rounds.
std::size_t Decoder::ReadStringArray(std::size_t at) {
  const std::int32_t id = I32();
  const std::size_t len = Count("an array length", 1);
  Claim(len, at);
  const std::size_t index = AddObject(Object::Kind::ValueArray, id, at);
  Object& obj = msg_.objects[index];
  obj.elementType.binaryType = BinaryType::String;
  obj.values.resize(len);
  frames_.push_back(Frame{index, 0, len, false});
  return index;
}

std::size_t Decoder::ReadBinaryArray(std::size_t at) {
  const std::int32_t id = I32();
  const std::size_t shapeAt = pos_;
  const std::uint8_t shape = U8();
  const std::int32_t rank = I32();
  // Other shapes and ranks would put more fields before the element type, so reading on would
  // misplace everything after them.
  if (shape != 0 || rank != 1) {
    Fail("only single-dimension arrays are supported (shape " + std::to_string(shape) + ", rank " +
             std::to_string(rank) + ")",
         shapeAt);
  }
  const std::size_t len = Count("an array length", 1);
  const std::size_t typeAt = pos_;
  const std::uint8_t bt = U8();
  if (bt > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("invalid element type " + std::to_string(bt), typeAt);
  MemberType element = ReadAdditionalInfo(static_cast<BinaryType>(bt));
  // Primitive elements have no record bytes and are read in place, as in ReadPrimitiveArray; other
  // elements get slots and a frame.
  if (element.binaryType == BinaryType::Primitive) {
    const std::size_t size = FixedSize(element.primitive);
    if (len > left() / (size == 0 ? 1 : size)) Truncated();
    const std::size_t index = AddObject(Object::Kind::PrimitiveArray, id, at);
    Object& obj = msg_.objects[index];
    obj.elementType = std::move(element);
    ReadPrimitives(obj, len);
    return index;
  }
  Claim(len, at);
  const std::size_t index = AddObject(Object::Kind::ValueArray, id, at);
  Object& obj = msg_.objects[index];
  obj.elementType = std::move(element);
  obj.values.resize(len);
  frames_.push_back(Frame{index, 0, len, false});
  return index;
}

std::size_t Decoder::ReadObjectRecord(RecordType rt, std::size_t at) {
  switch (rt) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: return ReadClass(rt, at);
    case RecordType::BinaryObjectString: {
      const std::int32_t id = I32();
      const std::string_view text = String();
      // A string is complete here, so it pushes no frame.
      const std::size_t index = AddObject(Object::Kind::String, id, at);
      msg_.objects[index].text = text;
      return index;
    }
    case RecordType::ArraySinglePrimitive: return ReadPrimitiveArray(at);
    case RecordType::ArraySingleString: return ReadStringArray(at);
    case RecordType::BinaryArray: return ReadBinaryArray(at);
    default: break;
  }
  Fail("record type " + std::to_string(static_cast<int>(rt)) + " defines no object", at);
}

// Has to name the same types as the switch in ReadObjectRecord: a type missing here is refused
// before it gets there.
bool IsObjectRecord(std::uint8_t t) {
  switch (static_cast<RecordType>(t)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleString: return true;
    default: return false;
  }
}

// Only chooses the words for a record that the caller has already decided to refuse.
std::string UnexpectedRecord(std::uint8_t t, const char* where) {
  if (t == static_cast<std::uint8_t>(RecordType::MessageEnd)) return "the message ends inside an object";
  switch (static_cast<RecordType>(t)) {
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
      return "record type " + std::to_string(t) + " (a class without member types) is not supported";
    case RecordType::ArraySingleObject:
      return "record type 16 (an array of objects) is not supported";
    default: break;
  }
  if (t > static_cast<std::uint8_t>(RecordType::ArraySingleString) || t == 18 || t == 19 || t == 20) {
    return "unknown record type " + std::to_string(t);
  }
  return "record type " + std::to_string(t) + " is not allowed " + where;
}

// Reads the next member or element of the frame at `frameIndex`.
void Decoder::ReadSlot(std::size_t frameIndex) {
  // A copy, because reading a nested object can push a frame and move the vector's storage.
  // Progress is therefore written through frames_[frameIndex].
  Frame f = frames_[frameIndex];
  Object& owner = msg_.objects[f.object];
  if (f.isClass) {
    const MemberType& mt = msg_.classes[owner.classInfo].memberTypes[f.next];
    if (mt.binaryType == BinaryType::Primitive) {
      owner.values[f.next] = ReadPrimitive(mt.primitive);
      ++frames_[frameIndex].next;
      return;
    }
  }
  // Goes round again only after a library record, which may stand before the object that needs it
  // and fills no slot.
  for (;;) {
    const std::size_t at = pos_;
    const std::uint8_t t = U8();
    switch (static_cast<RecordType>(t)) {
      case RecordType::BinaryLibrary: ReadLibrary(); continue;
      case RecordType::ObjectNull:
        ++frames_[frameIndex].next;  // the slot is already null
        return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (f.isClass) Fail("a run of nulls stands for a class member", at);
        // Type 13 has its length in one byte, the other form in four.
        const std::int32_t run = t == 13 ? static_cast<std::int32_t>(U8()) : I32();
        if (run < 0) Fail("a run of nulls has a negative length", at);
        const auto count = static_cast<std::size_t>(run);
        // The difference is at least 1, as Run drops finished frames first. An array of 10 with 4
        // read takes a run of up to 6.
        if (count > f.count - f.next) {
          Fail("a run of " + std::to_string(count) + " nulls is longer than the " +
                   std::to_string(f.count - f.next) + " elements left in its array",
               at);
        }
        frames_[frameIndex].next += count;
        return;
      }
      case RecordType::MemberReference: {
        Value v;
        v.kind = Value::Kind::Reference;
        // Kept as an id without a lookup, since the object may come later in the file;
        // CheckReferences settles it.
        v.ref = I32();
        msg_.objects[f.object].values[f.next] = v;
        ++frames_[frameIndex].next;
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        const PrimitiveType pt = Primitive();
        msg_.objects[f.object].values[f.next] = ReadPrimitive(pt);
        ++frames_[frameIndex].next;
        return;
      }
      default: break;
    }
    if (!IsObjectRecord(t)) Fail(UnexpectedRecord(t, "inside an object"), at);
    // The nested object becomes the slot's value; its own frame (if any) goes on top.
    ++frames_[frameIndex].next;
    // Reads only the nested object's head if it has slots; the next rounds of Run fill those
    // before they return to this frame.
    const std::size_t child = ReadObjectRecord(static_cast<RecordType>(t), at);
    Value v;
    v.kind = Value::Kind::Reference;
    // Stored as a reference by id, so a nested object looks the same to a reader of the message as
    // one referred to.
    v.ref = msg_.objects[child].id;
    msg_.objects[f.object].values[f.next] = v;
    return;
  }
}

// Runs after the last record, when each id the file defines is in the table. Arrays of primitives
// hold no references and have no `values` to visit.
void Decoder::CheckReferences() const {
  for (const Object& o : msg_.objects) {
    for (const Value& v : o.values) {
      if (v.isReference() && msg_.byId.Find(v.ref) == IdTable::kNone) {
        throw Failure{"object " + std::to_string(o.id) + " refers to object " + std::to_string(v.ref) +
                      ", which the file does not hold"};
      }
    }
  }
}

Message Decoder::Run() {
  if (n_ == 0) throw Failure{"the file is empty"};
  // The header record has type 0, so another first byte means a different kind of file.
  if (p_[0] != 0) Fail("this is no record file (it starts with byte " + std::to_string(p_[0]) + ")", 0);
  pos_ = 1;
  msg_.rootId = I32();
  (void)I32();  // header id
  const std::size_t versionAt = pos_;
  const std::int32_t major = I32();
  const std::int32_t minor = I32();
  if (major != 1 || minor != 0) {
    Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), versionAt);
  }
  for (;;) {
    if (!frames_.empty()) {
      const Frame& top = frames_.back();
      // Tested before a slot is read, so an empty array or a class without members is dropped
      // without consuming a byte.
      if (top.next >= top.count) {
        frames_.pop_back();
        continue;
      }
      // One slot a round. For a class whose first of two members is an array of three, the class
      // stands at 1 of 2 while the array's frame on top is filled, and then its second member is
      // read.
      ReadSlot(frames_.size() - 1);
      continue;
    }
    const std::size_t at = pos_;
    const std::uint8_t t = U8();
    // Accepted only with no frame open; inside an object ReadSlot reports it as an error.
    if (t == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
    if (t == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
      ReadLibrary();
      continue;
    }
    if (!IsObjectRecord(t)) Fail(UnexpectedRecord(t, "between objects"), at);
    ReadObjectRecord(static_cast<RecordType>(t), at);
  }
  if (pos_ != n_) Fail(std::to_string(n_ - pos_) + " bytes follow the end of the message", pos_);
  CheckReferences();
  const Object* root = msg_.root();
  if (root == nullptr) throw Failure{"the root object " + std::to_string(msg_.rootId) + " is missing"};
  if (root->kind != Object::Kind::Class) throw Failure{"the root object is no class object"};
  // The decoder's message is moved out and leaves it spent.
  return std::move(msg_);
}

}  // namespace

// A bad file is reported through `error` and not by an exception. The message is assigned only
// after Run has returned, so a failed read leaves no half-filled one.
ReadResult ReadMessage(std::string_view bytes) {
  ReadResult result;
  try {
    // Built inside the try, because its constructor already reserves memory in proportion to the
    // input and can run out.
    Decoder d(bytes);
    result.message = d.Run();
  } catch (const Failure& f) {
    result.error = f.what;
  } catch (const std::bad_alloc&) {
    result.error = "the file is too large to read";
  }
  return result;
}

}  // namespace tav::nrbf
