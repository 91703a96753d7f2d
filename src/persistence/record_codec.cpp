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
  return static_cast<std::int32_t>(std::min<std::size_t>(size, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t Length(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("a record holds more elements than the file format allows");
  }
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::string EncodeRecord(const SettingData& d) {
  nrbf::Writer w = StartMessage();
  w.ClassHeader(kRootId, RecordClassName<SettingData>(),
                {{"repeatTraining", BinaryType::Primitive, PrimitiveType::Int32},
                 {"countdown", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"language", BinaryType::String}},
                kLibraryId);
  std::int32_t nextId = 3;
  w.Int32(d.repeatTraining);
  w.Bool(d.countdown);
  NullableStringMember(w, d.language, nextId);
  w.End();
  return w.take();
}

std::string EncodeRecord(const MenuData& d) {
  // Two list classes besides the message, and each list's storage four bytes an element.
  nrbf::Writer w = StartMessage(3 * kMessageBytes + 4 * (ListCapacity(d.levelsUnlocked.size()) +
                                                         ListCapacity(d.levelsDone.size())));
  w.ClassHeader(kRootId, RecordClassName<MenuData>(),
                {{"levelsUnlocked", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName},
                 {"levelsDone", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName}},
                kLibraryId);
  const std::int32_t firstList = 3, secondList = 4;
  w.Reference(firstList);
  w.Reference(secondList);
  const std::size_t firstCap = ListCapacity(d.levelsUnlocked.size());
  const std::size_t secondCap = ListCapacity(d.levelsDone.size());
  // Every empty list shares the runtime's one empty storage array, so two empty lists refer to
  // the same array object.
  const std::int32_t firstItems = 5;
  const bool shared = firstCap == 0 && secondCap == 0;
  const std::int32_t secondItems = shared ? firstItems : 6;
  w.ClassHeader(firstList, kInt32ListClassName,
                {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                 {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                 {"_version", BinaryType::Primitive, PrimitiveType::Int32}},
                std::nullopt);
  w.Reference(firstItems);
  w.Int32(Length(d.levelsUnlocked.size()));
  w.Int32(ListVersion(d.levelsUnlocked.size()));
  w.ClassWithId(secondList, firstList);
  w.Reference(secondItems);
  w.Int32(Length(d.levelsDone.size()));
  w.Int32(ListVersion(d.levelsDone.size()));
  w.Int32Array(firstItems, d.levelsUnlocked, firstCap);
  if (!shared) w.Int32Array(secondItems, d.levelsDone, secondCap);
  w.End();
  return w.take();
}

std::string EncodeRecord(const AchievementsData& d) {
  // The buffer's size at most: a string object is a type byte, an id and a length prefix of up
  // to five bytes before its text; every number four bytes.
  std::size_t bytes = kMessageBytes + 10 * d.achievementsTexts.size() +
                      4 * (d.achievementsSortingIds.size() + d.levelIds.size());
  for (const NullableString& t : d.achievementsTexts)
    if (t) bytes += t->size();
  nrbf::Writer w = StartMessage(bytes);
  w.ClassHeader(kRootId, RecordClassName<AchievementsData>(),
                {{"achievementsTexts", BinaryType::StringArray},
                 {"achievementsSortingIds", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                 {"levelIds", BinaryType::PrimitiveArray, PrimitiveType::Int32}},
                kLibraryId);
  w.Reference(3);
  w.Reference(4);
  w.Reference(5);
  std::int32_t nextId = 6;
  const auto& texts = d.achievementsTexts;
  w.StringArrayHeader(3, Length(texts.size()));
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
  w.Int32Array(4, d.achievementsSortingIds, d.achievementsSortingIds.size());
  w.Int32Array(5, d.levelIds, d.levelIds.size());
  w.End();
  return w.take();
}

std::string EncodeRecord(const InterstitialData& d) {
  nrbf::Writer w = StartMessage();
  w.ClassHeader(kRootId, RecordClassName<InterstitialData>(),
                {{"adFrequency", BinaryType::Primitive, PrimitiveType::Int32},
                 {"menuVisitsFromGameSinceLastInterstitial", BinaryType::Primitive, PrimitiveType::Int32}},
                kLibraryId);
  w.Int32(d.adFrequency);
  w.Int32(d.menuVisitsFromGameSinceLastInterstitial);
  w.End();
  return w.take();
}

std::string EncodeRecord(const DailyReactionPlatformerData& d) {
  nrbf::Writer w = StartMessage();
  w.ClassHeader(kRootId, RecordClassName<DailyReactionPlatformerData>(),
                {{"runsLeft", BinaryType::Primitive, PrimitiveType::Int32},
                 {"lastTimeWhenPlayerGot2RunsLeft", BinaryType::String},
                 {"recordInSeconds", BinaryType::Primitive, PrimitiveType::Int32},
                 {"canRechargeRuns", BinaryType::Primitive, PrimitiveType::Boolean}},
                kLibraryId);
  std::int32_t nextId = 3;
  w.Int32(d.runsLeft);
  NullableStringMember(w, d.lastTimeWhenPlayerGot2RunsLeft, nextId);
  w.Int32(d.recordInSeconds);
  w.Bool(d.canRechargeRuns);
  w.End();
  return w.take();
}

std::string EncodeRecord(const PreferenceData& d) {
  nrbf::Writer w = StartMessage();
  w.ClassHeader(kRootId, RecordClassName<PreferenceData>(),
                {{"colourAssist", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"reducedMotion", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"largeText", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"effectsVolume", BinaryType::Primitive, PrimitiveType::Int32},
                 {"effectsMuted", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"vibration", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"compareWithOthers", BinaryType::Primitive, PrimitiveType::Boolean},
                 {"installId", BinaryType::String}},
                kLibraryId);
  std::int32_t nextId = 3;
  w.Bool(d.colourAssist);
  w.Bool(d.reducedMotion);
  w.Bool(d.largeText);
  w.Int32(d.effectsVolume);
  w.Bool(d.effectsMuted);
  w.Bool(d.vibration);
  w.Bool(d.compareWithOthers);
  NullableStringMember(w, d.installId, nextId);
  w.End();
  return w.take();
}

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
  RecordView(const nrbf::Message& m, const nrbf::Object& obj)
      : m_(m), obj_(obj), info_(m.classes[obj.classInfo]) {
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
        throw Bad{"list " + Quoted(name) + " has _size " + std::to_string(*size) + ", outside 0.." +
                  std::to_string(n) + " (its _items length)"};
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
    if (s.kind != nrbf::Object::Kind::String) throw Bad{"member " + Quoted(name) + " refers to an object that is no string"};
    if (s.text.size() > textBudget_) throw Bad{"member " + Quoted(name) + " repeats more text than the file can hold"};
    textBudget_ -= s.text.size();
    return std::string(s.text);
  }

  const nrbf::Message& m_;
  const nrbf::Object& obj_;
  const nrbf::ClassInfo& info_;
  std::size_t textBudget_ = 0;
};

SettingData Read(RecordView& v, SettingData*) {
  SettingData d;
  d.repeatTraining = v.Int32("repeatTraining");
  d.countdown = v.Bool("countdown");
  d.language = v.String("language");
  return d;
}
MenuData Read(RecordView& v, MenuData*) {
  MenuData d;
  d.levelsUnlocked = v.Int32List("levelsUnlocked");
  d.levelsDone = v.Int32List("levelsDone");
  return d;
}
AchievementsData Read(RecordView& v, AchievementsData*) {
  AchievementsData d;
  d.achievementsTexts = v.StringArray("achievementsTexts");
  d.achievementsSortingIds = v.Int32Array("achievementsSortingIds");
  d.levelIds = v.Int32Array("levelIds");
  return d;
}
InterstitialData Read(RecordView& v, InterstitialData*) {
  InterstitialData d;
  d.adFrequency = v.Int32("adFrequency");
  d.menuVisitsFromGameSinceLastInterstitial = v.Int32("menuVisitsFromGameSinceLastInterstitial");
  return d;
}
DailyReactionPlatformerData Read(RecordView& v, DailyReactionPlatformerData*) {
  DailyReactionPlatformerData d;
  d.runsLeft = v.Int32("runsLeft");
  d.lastTimeWhenPlayerGot2RunsLeft = v.String("lastTimeWhenPlayerGot2RunsLeft");
  d.recordInSeconds = v.Int32("recordInSeconds");
  d.canRechargeRuns = v.Bool("canRechargeRuns");
  return d;
}

// The game's own record: a member an older file lacks keeps its default, one it does not know is
// passed over; a member of the wrong type is damage as in the five.
PreferenceData Read(RecordView& v, PreferenceData*) {
  PreferenceData d;
  auto flag = [&v](const char* name, bool& field) {
    if (v.Has(name)) field = v.Bool(name);
  };
  flag("colourAssist", d.colourAssist);
  flag("reducedMotion", d.reducedMotion);
  flag("largeText", d.largeText);
  if (v.Has("effectsVolume")) d.effectsVolume = v.Int32("effectsVolume");
  flag("effectsMuted", d.effectsMuted);
  flag("vibration", d.vibration);
  flag("compareWithOthers", d.compareWithOthers);
  if (v.Has("installId")) d.installId = v.String("installId");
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
    out.value = Read(view, static_cast<T*>(nullptr));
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
 public:
  explicit HistoryReader(std::string_view bytes)
      : p_(reinterpret_cast<const unsigned char*>(bytes.data())), n_(bytes.size()) {}

  std::optional<AchievementsData> Read() {
    if (!Byte(0) || !Int(1) || !Skip(4) || !Int(1) || !Int(0)) return std::nullopt;
    std::int32_t library = 0;
    std::string_view text;
    if (!Byte(12) || !Int32(library) || !String(text)) return std::nullopt;
    if (!Byte(5) || !Int(1) || !Literal(RecordClassName<AchievementsData>()) || !Int(3) ||
        !Literal("achievementsTexts") || !Literal("achievementsSortingIds") || !Literal("levelIds") ||
        !Byte(6) || !Byte(7) || !Byte(7) || !Byte(8) || !Byte(8) || !Int(library))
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
  if (TryAs<SettingData>(m, name, out) || TryAs<MenuData>(m, name, out) || TryAs<AchievementsData>(m, name, out) ||
      TryAs<InterstitialData>(m, name, out) || TryAs<DailyReactionPlatformerData>(m, name, out) ||
      TryAs<PreferenceData>(m, name, out)) {
    return out;
  }
  out.error = "the file holds a " + name + ", which is none of the game's records";
  return out;
}

}  // namespace tav
