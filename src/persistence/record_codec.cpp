#include "persistence/record_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"

namespace tav {

using nrbf::BinaryType;
using nrbf::MemberSpec;
using nrbf::PrimitiveType;

std::string_view RecordClassName(const AnyRecord& record) {
  return std::visit([](const auto& r) { return RecordClassName<std::decay_t<decltype(r)>>(); }, record);
}

// ---------------------------------------------------------------------------------------------
// Writing. Ids follow the runtime's order: the root is 1, the library 2, then every further
// object gets the next id when it is first met, members before the objects they refer to.

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// What a record's message needs besides its strings and arrays (header, library, class).
constexpr std::size_t kMessageBytes = 512;

nrbf::Writer StartMessage(std::size_t bytes = kMessageBytes) {
  nrbf::Writer w;
  w.Reserve(bytes);
  w.Header(kRootId);
  w.Library(kLibraryId, kRecordLibraryName);
  return w;
}

void NullableStringMember(nrbf::Writer& w, const NullableString& s, std::int32_t& nextId) {
  if (s) {
    w.StringObject(nextId++, *s);
  } else {
    w.Null();
  }
}

// The storage a list built by Add calls has: none while empty, then 4, 8, 16 ...
std::size_t ListCapacity(std::size_t size) {
  if (size == 0) return 0;
  std::size_t c = 4;
  while (c < size) {
    if (c > std::numeric_limits<std::size_t>::max() / 2) return size;
    c *= 2;
  }
  return std::min<std::size_t>(c, std::max<std::size_t>(size, 0x7FEFFFFF));
}

std::int32_t ListVersion(std::size_t size) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(size, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t Length(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("a record holds more elements than the file format allows");
  }
  return static_cast<std::int32_t>(n);
}

// The member of a class description that a field's form is.
nrbf::MemberSpec MemberOf(std::string_view name, FieldForm form) {
  switch (form) {
    case FieldForm::Int32: return {name, BinaryType::Primitive, PrimitiveType::Int32};
    case FieldForm::Bool: return {name, BinaryType::Primitive, PrimitiveType::Boolean};
    case FieldForm::String: return {name, BinaryType::String};
    case FieldForm::Int32Array: return {name, BinaryType::PrimitiveArray, PrimitiveType::Int32};
    case FieldForm::StringArray: return {name, BinaryType::StringArray};
    case FieldForm::Int32List: return {name, BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName};
  }
  return {name, BinaryType::Primitive, PrimitiveType::Int32};
}

// An object a member refers to, written after the root's members in the order it was met: a
// list, a list's storage (its capacity long), or an array.
struct LaterObject {
  enum class Kind { List, ListItems, Int32Array, StringArray } kind;
  std::int32_t id;
  const void* value;  // the field's vector
  std::size_t capacity = 0;
};

void WriteStrings(nrbf::Writer& w, std::int32_t id, const std::vector<NullableString>& texts, std::int32_t& nextId) {
  w.StringArrayHeader(id, Length(texts.size()));
  std::size_t i = 0;
  while (i < texts.size()) {
    if (texts[i]) {
      w.StringObject(nextId++, *texts[i]);
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i < texts.size() && !texts[i]) {
      ++run;
      ++i;
    }
    w.NullRun(run);
  }
}

// Writes the objects the members referred to, as the runtime does: each one when its turn comes,
// the ones it refers to in turn queued behind. The first list describes the list class and the
// others refer to it; every empty list shares the runtime's one empty storage array.
void WriteLaterObjects(nrbf::Writer& w, std::vector<LaterObject> queue, std::int32_t nextId) {
  std::optional<std::int32_t> listClass, emptyItems;
  for (std::size_t k = 0; k < queue.size(); ++k) {
    const LaterObject o = queue[k];
    const auto& ints = *static_cast<const std::vector<std::int32_t>*>(o.value);
    switch (o.kind) {
      case LaterObject::Kind::List: {
        if (listClass) {
          w.ClassWithId(o.id, *listClass);
        } else {
          w.ClassHeader(o.id, kInt32ListClassName,
                        {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                         {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                         {"_version", BinaryType::Primitive, PrimitiveType::Int32}},
                        std::nullopt);
          listClass = o.id;
        }
        const std::size_t capacity = ListCapacity(ints.size());
        if (capacity == 0 && emptyItems) {
          w.Reference(*emptyItems);
        } else {
          if (capacity == 0) emptyItems = nextId;
          queue.push_back({LaterObject::Kind::ListItems, nextId, o.value, capacity});
          w.Reference(nextId++);
        }
        w.Int32(Length(ints.size()));
        w.Int32(ListVersion(ints.size()));
        break;
      }
      case LaterObject::Kind::ListItems: w.Int32Array(o.id, ints, o.capacity); break;
      case LaterObject::Kind::Int32Array: w.Int32Array(o.id, ints, ints.size()); break;
      case LaterObject::Kind::StringArray:
        WriteStrings(w, o.id, *static_cast<const std::vector<NullableString>*>(o.value), nextId);
        break;
    }
  }
}

// The buffer's size at most: a list's class and storage (four bytes an element), a string object
// a type byte, an id and a length prefix of up to five bytes before its text, every number four
// bytes.
template <class R>
std::size_t MessageBytes(const R& d) {
  std::size_t bytes = kMessageBytes;
  ForEachField<R>([&](const auto& f) {
    const auto& v = d.*f.member;
    using M = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<M, NullableString>) {
      if (v) bytes += v->size();
    } else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>) {
      bytes += f.form == FieldForm::Int32List ? kMessageBytes + 4 * ListCapacity(v.size()) : 4 * v.size();
    } else if constexpr (std::is_same_v<M, std::vector<NullableString>>) {
      bytes += 10 * v.size();
      for (const NullableString& t : v)
        if (t) bytes += t->size();
    }
  });
  return bytes;
}

// A record as the runtime writes it: the class with its members in field order, numbers, flags
// and strings in place, arrays and lists referred to and written after.
template <class R>
std::string Encode(const R& d) {
  nrbf::Writer w = StartMessage(MessageBytes(d));
  std::vector<nrbf::MemberSpec> members;
  ForEachField<R>([&](const auto& f) { members.push_back(MemberOf(f.name, f.form)); });
  w.ClassHeader(kRootId, RecordDescription<R>::className, members, kLibraryId);
  std::int32_t nextId = 3;
  std::vector<LaterObject> later;
  ForEachField<R>([&](const auto& f) {
    const auto& v = d.*f.member;
    using M = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<M, std::int32_t>) {
      w.Int32(v);
    } else if constexpr (std::is_same_v<M, bool>) {
      w.Bool(v);
    } else if constexpr (std::is_same_v<M, NullableString>) {
      NullableStringMember(w, v, nextId);
    } else {
      using Kind = LaterObject::Kind;
      const Kind kind = f.form == FieldForm::Int32List    ? Kind::List
                        : f.form == FieldForm::Int32Array ? Kind::Int32Array
                                                          : Kind::StringArray;
      later.push_back({kind, nextId, &v});
      w.Reference(nextId++);
    }
  });
  WriteLaterObjects(w, std::move(later), nextId);
  w.End();
  return w.take();
}

}  // namespace

std::string EncodeRecord(const SettingData& d) { return Encode(d); }
std::string EncodeRecord(const MenuData& d) { return Encode(d); }
std::string EncodeRecord(const AchievementsData& d) { return Encode(d); }
std::string EncodeRecord(const InterstitialData& d) { return Encode(d); }
std::string EncodeRecord(const DailyReactionPlatformerData& d) { return Encode(d); }
std::string EncodeRecord(const PreferenceData& d) { return Encode(d); }

std::string EncodeRecord(const AnyRecord& record) {
  return std::visit([](const auto& r) { return EncodeRecord(r); }, record);
}

// ---------------------------------------------------------------------------------------------
// Reading: the record's fields are looked up by member name in the decoded object graph.

namespace {

struct Bad {
  std::string what;
};

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[System.Int32,";

class RecordView {
 public:
  RecordView(const nrbf::Message& m, const nrbf::Object& obj) : m_(m), obj_(obj), info_(m.classes[obj.classInfo]) {
    // Text repeated through references may not blow up beyond a fair multiple of the file.
    textBudget_ = 4 * m.inputSize + (1u << 20);
  }

  std::int32_t Int32(std::string_view name) const {
    return Member(name, BinaryType::Primitive, PrimitiveType::Int32, "an Int32").asInt32();
  }
  bool Bool(std::string_view name) const {
    return Member(name, BinaryType::Primitive, PrimitiveType::Boolean, "a Boolean").bits != 0;
  }
  NullableString String(std::string_view name) {
    return StringValue(Member(name, BinaryType::String, PrimitiveType::Null, "a string"), name);
  }
  std::vector<std::int32_t> Int32Array(std::string_view name) const {
    const nrbf::Value& v = Member(name, BinaryType::PrimitiveArray, PrimitiveType::Int32, "an Int32 array");
    if (v.isNull()) return {};
    const nrbf::Object& a = Target(v, name);
    return Ints(a, name, std::nullopt);
  }
  std::vector<NullableString> StringArray(std::string_view name) {
    const nrbf::Value& v = Member(name, BinaryType::StringArray, PrimitiveType::Null, "a string array");
    if (v.isNull()) return {};
    const nrbf::Object& a = Target(v, name);
    if (a.kind != nrbf::Object::Kind::ValueArray ||
        (a.elementType.binaryType != BinaryType::String && a.elementType.binaryType != BinaryType::Object)) {
      throw Bad{"member " + Quoted(name) + " does not hold a string array"};
    }
    std::vector<NullableString> out;
    out.reserve(a.values.size());
    for (const nrbf::Value& e : a.values) out.push_back(StringValue(e, name));
    return out;
  }
  std::vector<std::int32_t> Int32List(std::string_view name) const {
    const nrbf::Value& v = Member(name, BinaryType::SystemClass, PrimitiveType::Null, "a list of Int32");
    if (v.isNull()) return {};
    const nrbf::Object& list = Target(v, name);
    if (list.kind != nrbf::Object::Kind::Class || !IsInt32List(m_.classes[list.classInfo].name)) {
      throw Bad{"member " + Quoted(name) + " does not hold a list of Int32"};
    }
    RecordView lv(m_, list);
    const std::int32_t size = lv.Int32("_size");
    const nrbf::Value& items = lv.Member("_items", BinaryType::PrimitiveArray, PrimitiveType::Int32, "an Int32 array");
    if (items.isNull()) {
      if (size != 0) throw Bad{"list " + Quoted(name) + " has _size " + std::to_string(size) + " but no _items"};
      return {};
    }
    return Ints(lv.Target(items, "_items"), name, size);
  }

  bool Has(std::string_view name) const {
    return std::find(info_.memberNames.begin(), info_.memberNames.end(), name) != info_.memberNames.end();
  }

  static bool IsInt32List(std::string_view className) { return className.substr(0, kListPrefix.size()) == kListPrefix; }

 private:
  static std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

  const nrbf::Value& Member(std::string_view name, BinaryType bt, PrimitiveType pt, const char* what) const {
    for (std::size_t i = 0; i < info_.memberNames.size(); ++i) {
      if (info_.memberNames[i] != name) continue;
      const nrbf::MemberType& mt = info_.memberTypes[i];
      bool ok = mt.binaryType == bt;
      if (ok && (bt == BinaryType::Primitive || bt == BinaryType::PrimitiveArray)) ok = mt.primitive == pt;
      if (ok && bt == BinaryType::SystemClass) ok = IsInt32List(mt.className);
      if (!ok) throw Bad{"member " + Quoted(name) + " of " + info_.name + " is not " + what};
      const nrbf::Value& v = obj_.values[i];
      if (bt == BinaryType::Primitive) return v;  // read in place, always of the declared type
      if (v.kind == nrbf::Value::Kind::Primitive) {
        throw Bad{"member " + Quoted(name) + " of " + info_.name + " holds a value where " + what + " belongs"};
      }
      return v;
    }
    throw Bad{info_.name + " has no member " + Quoted(name)};
  }

  const nrbf::Object& Target(const nrbf::Value& v, std::string_view name) const {
    const nrbf::Object* o = m_.Find(v.ref);
    if (o == nullptr) throw Bad{"member " + Quoted(name) + " refers to a missing object"};
    return *o;
  }

  std::vector<std::int32_t> Ints(const nrbf::Object& a, std::string_view name, std::optional<std::int32_t> size) const {
    if (a.kind != nrbf::Object::Kind::PrimitiveArray || a.elementType.primitive != PrimitiveType::Int32) {
      throw Bad{"member " + Quoted(name) + " does not hold an Int32 array"};
    }
    std::size_t n = a.primitives.size();
    if (size) {
      if (*size < 0 || static_cast<std::size_t>(*size) > n) {
        throw Bad{"list " + Quoted(name) + " has _size " + std::to_string(*size) + ", outside 0.." + std::to_string(n) +
                  " (its _items length)"};
      }
      n = static_cast<std::size_t>(*size);
    }
    std::vector<std::int32_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(a.primitives[i]));
    return out;
  }

  NullableString StringValue(const nrbf::Value& v, std::string_view name) {
    if (v.isNull()) return std::nullopt;
    if (!v.isReference()) throw Bad{"member " + Quoted(name) + " holds a value where a string belongs"};
    const nrbf::Object& s = Target(v, name);
    if (s.kind != nrbf::Object::Kind::String)
      throw Bad{"member " + Quoted(name) + " refers to an object that is no string"};
    if (s.text.size() > textBudget_) throw Bad{"member " + Quoted(name) + " repeats more text than the file can hold"};
    textBudget_ -= s.text.size();
    return std::string(s.text);
  }

  const nrbf::Message& m_;
  const nrbf::Object& obj_;
  const nrbf::ClassInfo& info_;
  std::size_t textBudget_ = 0;
};

// A record's fields looked up by name in file order; the game's own record keeps the default of a
// member an older file lacks. A member the record does not know is passed over; one of the wrong
// type is damage.
template <class R>
R Read(RecordView& v) {
  R d;
  ForEachField<R>([&](const auto& f) {
    if (RecordDescription<R>::fieldsMayBeMissing && !v.Has(f.name)) return;
    auto& m = d.*f.member;
    using M = std::decay_t<decltype(m)>;
    if constexpr (std::is_same_v<M, std::int32_t>) m = v.Int32(f.name);
    else if constexpr (std::is_same_v<M, bool>) m = v.Bool(f.name);
    else if constexpr (std::is_same_v<M, NullableString>) m = v.String(f.name);
    else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>)
      m = f.form == FieldForm::Int32List ? v.Int32List(f.name) : v.Int32Array(f.name);
    else m = v.StringArray(f.name);
  });
  return d;
}

template <class T>
Decoded<T> FromMessage(const nrbf::Message& m) {
  Decoded<T> out;
  const nrbf::Object& root = *m.root();
  const std::string& name = m.classes[root.classInfo].name;
  if (name != RecordClassName<T>()) {
    out.error = "the file holds the class " + name + ", not " + std::string(RecordClassName<T>());
    return out;
  }
  try {
    RecordView view(m, root);
    out.value = Read<T>(view);
  } catch (const Bad& b) {
    out.error = b.what;
  } catch (const std::bad_alloc&) {
    out.error = "the record is too large to read";
  }
  return out;
}

}  // namespace

namespace {

// The history in the one layout the game's writer and the runtime both use, read in one pass
// straight into the record: header, library, the class with its three members in order, their
// three references, the string array (strings, nulls and runs of nulls; each string a new one,
// its id above all before it), the two Int32 arrays, the end. A string repeated by reference, as
// the runtime may write it, is the general reader's case. Anything else (or anything wrong) is left to the general
// reader, so a file this accepts reads to the same record there, and errors are told there.
class HistoryReader {
  static constexpr auto& kHistory = RecordDescription<AchievementsData>::fields;

 public:
  explicit HistoryReader(std::string_view bytes)
      : p_(reinterpret_cast<const unsigned char*>(bytes.data())), n_(bytes.size()) {}

  std::optional<AchievementsData> Read() {
    if (!Byte(0) || !Int(1) || !Skip(4) || !Int(1) || !Int(0)) return std::nullopt;
    std::int32_t library = 0;
    std::string_view text;
    if (!Byte(12) || !Int32(library) || !String(text)) return std::nullopt;
    if (!Byte(5) || !Int(1) || !Literal(RecordClassName<AchievementsData>()) || !Int(3) ||
        !Literal(std::get<0>(kHistory).name) || !Literal(std::get<1>(kHistory).name) ||
        !Literal(std::get<2>(kHistory).name) || !Byte(6) || !Byte(7) || !Byte(7) || !Byte(8) || !Byte(8) ||
        !Int(library))
      return std::nullopt;
    std::int32_t ids[3];
    for (std::int32_t& id : ids)
      if (!Byte(9) || !Int32(id)) return std::nullopt;
    if (ids[0] == 1 || ids[1] == 1 || ids[2] == 1 || ids[0] == ids[1] || ids[0] == ids[2] || ids[1] == ids[2])
      return std::nullopt;
    const std::int32_t highest = std::max({1, ids[0], ids[1], ids[2]});

    AchievementsData d;
    std::int32_t length = 0;
    if (!Byte(17) || !Int(ids[0]) || !Int32(length) || length < 0 || static_cast<std::size_t>(length) > Left())
      return std::nullopt;
    d.achievementsTexts.reserve(static_cast<std::size_t>(length));
    std::int32_t lastId = highest;  // each string's id is above all ids before it
    for (std::size_t i = 0, n = static_cast<std::size_t>(length); i < n;) {
      if (pos_ >= n_) return std::nullopt;
      const unsigned char t = p_[pos_++];
      if (t == 6) {
        std::int32_t id = 0;
        if (!Int32(id) || !ShortString(text)) return std::nullopt;
        if (id <= lastId) return std::nullopt;
        lastId = id;
        d.achievementsTexts.emplace_back(std::in_place, text);
        ++i;
      } else if (t == 10 || t == 13 || t == 14) {
        std::size_t run = 1;
        if (t == 13) {
          if (pos_ >= n_) return std::nullopt;
          run = p_[pos_++];
        } else if (t == 14) {
          std::int32_t r = 0;
          if (!Int32(r) || r < 0) return std::nullopt;
          run = static_cast<std::size_t>(r);
        }
        if (run == 0 || run > n - i) return std::nullopt;
        d.achievementsTexts.resize(d.achievementsTexts.size() + run);
        i += run;
      } else {
        return std::nullopt;
      }
    }
    if (!Ints(ids[1], d.achievementsSortingIds) || !Ints(ids[2], d.levelIds) || !Byte(11) || pos_ != n_)
      return std::nullopt;
    return d;
  }

 private:
  std::size_t Left() const { return n_ - pos_; }
  bool Skip(std::size_t k) {
    if (Left() < k) return false;
    pos_ += k;
    return true;
  }
  bool Byte(unsigned char b) {
    if (pos_ >= n_ || p_[pos_] != b) return false;
    ++pos_;
    return true;
  }
  static std::int32_t At(const unsigned char* q) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(q[0]) | static_cast<std::uint32_t>(q[1]) << 8 |
                                     static_cast<std::uint32_t>(q[2]) << 16 | static_cast<std::uint32_t>(q[3]) << 24);
  }
  bool Int32(std::int32_t& v) {
    if (Left() < 4) return false;
    v = At(p_ + pos_);
    pos_ += 4;
    return true;
  }
  bool Int(std::int32_t want) {
    std::int32_t v = 0;
    return Int32(v) && v == want;
  }
  bool String(std::string_view& out) {
    std::uint64_t len = 0;
    for (int i = 0;; ++i) {
      if (i == 5 || pos_ >= n_) return false;
      const unsigned char b = p_[pos_++];
      len |= static_cast<std::uint64_t>(b & 0x7Fu) << (7 * i);
      if ((b & 0x80u) == 0) break;
    }
    if (len > Left()) return false;
    out = std::string_view(reinterpret_cast<const char*>(p_ + pos_), static_cast<std::size_t>(len));
    bool ascii = true;
    for (std::size_t i = 0; i < out.size(); ++i) ascii &= p_[pos_ + i] < 0x80;
    pos_ += static_cast<std::size_t>(len);
    return ascii || nrbf::IsValidUtf8(out);
  }
  // A string as String reads it, quicker for the short ASCII ones a history is made of.
  bool ShortString(std::string_view& out) {
    if (pos_ >= n_ || p_[pos_] >= 0x80 || p_[pos_] > Left() - 1) return String(out);
    const std::size_t len = p_[pos_++];
    const unsigned char* q = p_ + pos_;
    unsigned bits = 0;
    for (std::size_t i = 0; i < len; ++i) bits |= q[i];
    out = std::string_view(reinterpret_cast<const char*>(q), len);
    pos_ += len;
    return bits < 0x80 || nrbf::IsValidUtf8(out);
  }
  bool Literal(std::string_view want) {
    std::string_view s;
    return String(s) && s == want;
  }
  bool Ints(std::int32_t id, std::vector<std::int32_t>& out) {
    std::int32_t length = 0;
    if (!Byte(15) || !Int(id) || !Int32(length) || !Byte(8) || length < 0 ||
        static_cast<std::size_t>(length) > Left() / 4)
      return false;
    out.resize(static_cast<std::size_t>(length));
    const unsigned char* q = p_ + pos_;
    if constexpr (std::endian::native == std::endian::little) {
      if (!out.empty()) std::memcpy(out.data(), q, 4 * out.size());
    } else {
      for (std::size_t i = 0; i < out.size(); ++i, q += 4) out[i] = At(q);
    }
    pos_ += 4 * out.size();
    return true;
  }

  const unsigned char* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

}  // namespace

template <class T>
Decoded<T> DecodeRecord(std::string_view bytes) {
  if constexpr (std::is_same_v<T, AchievementsData>) {
    // The record that grows with every attempt has a reader of its own for its usual layout.
    if (std::optional<AchievementsData> d = HistoryReader(bytes).Read()) return Decoded<T>{std::move(d), {}};
  }
  nrbf::ReadResult r = nrbf::ReadMessage(bytes);
  if (!r.message) return Decoded<T>{std::nullopt, std::move(r.error)};
  return FromMessage<T>(*r.message);
}

std::optional<AchievementsData> ReadHistoryDirectly(std::string_view bytes) { return HistoryReader(bytes).Read(); }

Decoded<AchievementsData> DecodeHistoryInGeneral(std::string_view bytes) {
  nrbf::ReadResult r = nrbf::ReadMessage(bytes);
  if (!r.message) return Decoded<AchievementsData>{std::nullopt, std::move(r.error)};
  return FromMessage<AchievementsData>(*r.message);
}

template Decoded<SettingData> DecodeRecord<SettingData>(std::string_view);
template Decoded<MenuData> DecodeRecord<MenuData>(std::string_view);
template Decoded<AchievementsData> DecodeRecord<AchievementsData>(std::string_view);
template Decoded<InterstitialData> DecodeRecord<InterstitialData>(std::string_view);
template Decoded<DailyReactionPlatformerData> DecodeRecord<DailyReactionPlatformerData>(std::string_view);
template Decoded<PreferenceData> DecodeRecord<PreferenceData>(std::string_view);

namespace {
template <class T>
bool TryAs(const nrbf::Message& m, const std::string& name, Decoded<AnyRecord>& out) {
  if (name != RecordClassName<T>()) return false;
  Decoded<T> d = FromMessage<T>(m);
  if (d.value) {
    out.value = std::move(*d.value);
  } else {
    out.error = std::move(d.error);
  }
  return true;
}
}  // namespace

Decoded<AnyRecord> DecodeAnyRecord(std::string_view bytes) {
  Decoded<AnyRecord> out;
  nrbf::ReadResult r = nrbf::ReadMessage(bytes);
  if (!r.message) {
    out.error = std::move(r.error);
    return out;
  }
  const nrbf::Message& m = *r.message;
  const std::string& name = m.classes[m.root()->classInfo].name;
  bool known = false;
  ForEachRecordType([&](auto* type) { known = known || TryAs<std::remove_pointer_t<decltype(type)>>(m, name, out); });
  if (known) return out;
  out.error = "the file holds a " + name + ", which is none of the game's records";
  return out;
}

}  // namespace tav
