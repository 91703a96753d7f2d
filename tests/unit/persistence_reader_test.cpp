// Forms a sound reader must take although our writer never produces them: any id values, any
// library, references forward and backward, objects nested in place, libraries between records,
// general arrays, extra members, null arrays and lists.
#include <gtest/gtest.h>

#include <string>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"
#include "persistence/record_codec.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

// Differs from kRecordLibraryName on purpose: records written under it must still decode, so the
// class is recognised without regard to its library.
constexpr std::string_view kOtherLibrary = "Some.Other.Game, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null";

// The values after a class header carry no names, so the tests must write them in exactly this
// order: texts, sorting ids, level ids.
const std::vector<nrbf::MemberSpec> kHistoryMembers = {
    {"achievementsTexts", BinaryType::StringArray},
    {"achievementsSortingIds", BinaryType::PrimitiveArray, PrimitiveType::Int32},
    {"levelIds", BinaryType::PrimitiveArray, PrimitiveType::Int32}};

// _size says how many elements of _items belong to the list; the storage may be longer, as with 6
// slots and a size of 3 in the nested list test.
const std::vector<nrbf::MemberSpec> kListMembers = {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                                                    {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                                    {"_version", BinaryType::Primitive, PrimitiveType::Int32}};

TEST(PersistenceReader, IdsAnyValueReferencesBothWaysAndAnyLibrary) {
  nrbf::Writer w;
  // Names object 1000 as the root although two other objects come first, so the reader has to find
  // the root by its id and not by its position.
  w.Header(1000);
  w.Library(-7, kOtherLibrary);
  // Zero and negative numbers serve as ids here, so no id value can be set aside to mean "none".
  w.StringObject(0, "shared");                 // before the root, referred to backward
  w.Int32Array(-5, {45, 50, 61, 99}, 4);       // also before the root
  w.ClassHeader(1000, "AchievementsData", kHistoryMembers, -7);
  w.Reference(2147483647);                     // forward
  w.Reference(-5);                             // backward
  w.Reference(42);                             // forward, to a general array
  // Four elements must follow: the reference to 0, the string 77, the reference to 88 and the
  // null. The library record among them does not count as an element, and string 88 comes after
  // the array is already full.
  w.StringArrayHeader(2147483647, 4);
  w.Reference(0);
  w.StringObject(77, "a");
  w.Reference(88);                             // forward to a string defined later
  w.Null();
  w.Library(5, "Yet.Another");                 // a library between objects
  w.StringObject(88, "later");
  // A BinaryArray: single dimension, rank 1, Int32 elements.
  w.Byte(7);
  // Field by field: id 42, which the levelIds member referred to, array kind 0 for a single
  // dimension, rank 1, length 4, element type 0 for primitive, then 8 for Int32. The four values
  // follow with no record byte of their own.
  w.Int32(42);
  w.Byte(0);
  w.Int32(1);
  w.Int32(4);
  w.Byte(0);
  w.Byte(8);
  for (std::int32_t v : {3, 1, 4, 1}) w.Int32(v);
  w.End();
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(w.bytes());
  ASSERT_TRUE(d) << d.error;
  // In element order: "shared" found backward by id 0, "a" taken in place, "later" found forward
  // by id 88, and the null.
  EXPECT_EQ(d.value->achievementsTexts, (std::vector<NullableString>{"shared", "a", "later", std::nullopt}));
  EXPECT_EQ(d.value->achievementsSortingIds, (std::vector<std::int32_t>{45, 50, 61, 99}));
  EXPECT_EQ(d.value->levelIds, (std::vector<std::int32_t>{3, 1, 4, 1}));
}

TEST(PersistenceReader, StringArrayAsGeneralArray) {
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, kRecordLibraryName);
  w.ClassHeader(1, "AchievementsData", kHistoryMembers, 2);
  w.Reference(3);
  w.Null();  // a null array reads as empty
  w.Null();
  w.Byte(7);  // BinaryArray of String
  // Id 3 is what the texts member refers to. Then come a single dimension, rank 1, length 3 and
  // element type 1 for String, which unlike a primitive type has no further type byte before the
  // elements.
  w.Int32(3);
  w.Byte(0);
  w.Int32(1);
  w.Int32(3);
  w.Byte(1);
  w.StringObject(4, "x");
  // One record stands for two elements, so 1 string + 2 nulls fill the length of 3.
  w.NullRun(2);
  w.End();
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(w.bytes());
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.value->achievementsTexts, (std::vector<NullableString>{"x", std::nullopt, std::nullopt}));
  EXPECT_TRUE(d.value->achievementsSortingIds.empty());
  EXPECT_TRUE(d.value->levelIds.empty());
}

// Unknown members sit between known ones in both the record and the list. Their values must still
// be consumed, or the values after them would be read from the wrong place.
TEST(PersistenceReader, ListsNestedInPlaceWithExtraMembersAndNullStorage) {
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, kRecordLibraryName);
  w.ClassHeader(1, "MenuData",
                {{"levelsUnlocked", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName},
                 {"somethingNewer", BinaryType::Primitive, PrimitiveType::Int32},
                 {"levelsDone", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName}},
                2);
  // The first list stands in place of its member, with its storage nested in place too.
  std::vector<nrbf::MemberSpec> listWithExtra = kListMembers;
  listWithExtra.push_back({"_syncRoot", BinaryType::Object});
  w.ClassHeader(10, kInt32ListClassName, listWithExtra, std::nullopt);
  // Six slots of storage with a size of 3 below: the three trailing zeros are spare room and must
  // not appear in the loaded list, which is 7, 8, 9.
  w.Int32Array(11, {7, 8, 9, 0, 0, 0}, 6);
  w.Int32(3);
  // This is _version; 99 matches neither the size nor the storage length and must have no effect
  // on the result.
  w.Int32(99);
  w.Null();
  w.Int32(12345);  // somethingNewer
  w.Reference(20);
  // The second list as a full description of its own, its storage null.
  w.ClassHeader(20, kInt32ListClassName, kListMembers, std::nullopt);
  // Null storage is accepted because the size that follows is 0. With a size of 2 it is an error,
  // as StorageWithoutSizeIsDamage shows.
  w.Null();
  w.Int32(0);
  w.Int32(0);
  w.End();
  Decoded<MenuData> d = DecodeRecord<MenuData>(w.bytes());
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.value->levelsUnlocked, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_TRUE(d.value->levelsDone.empty());
}

// Goes through SaveSystem and not just the decoder, to show that null members do not count as
// damage: a damaged file would leave a line in the log.
TEST(PersistenceReader, NullListsAndArraysLoadAsEmpty) {
  testing::TempDir dir;
  std::vector<std::string> log;
  SaveSystem::ResetForTests(dir.str(), [&](std::string_view l) { log.emplace_back(l); });
  {
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, kRecordLibraryName);
    w.ClassHeader(1, "MenuData",
                  {{"levelsUnlocked", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName},
                   {"levelsDone", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName}},
                  2);
    w.Null();
    w.Null();
    w.End();
    testing::WriteFile(SaveSystem::menuDataPath(), w.bytes());
  }
  {
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, kRecordLibraryName);
    w.ClassHeader(1, "AchievementsData", kHistoryMembers, 2);
    w.Null();
    w.Null();
    w.Null();
    w.End();
    testing::WriteFile(SaveSystem::achievementsDataPath(), w.bytes());
  }
  // The empty lists tell a real read from a fallback, since a default MenuData has level 0
  // unlocked. A default history is empty anyway, so for that record only the empty log makes the
  // difference.
  EXPECT_EQ(SaveSystem::LoadMenuData(), (MenuData{{}, {}}));
  EXPECT_EQ(SaveSystem::LoadAchievementsData(), AchievementsData{});
  EXPECT_TRUE(log.empty());
}

TEST(PersistenceReader, StorageWithoutSizeIsDamage) {
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, kRecordLibraryName);
  w.ClassHeader(1, "MenuData",
                {{"levelsUnlocked", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName},
                 {"levelsDone", BinaryType::SystemClass, PrimitiveType::Null, kInt32ListClassName}},
                2);
  w.Reference(3);
  // The second list is null, which is allowed, so the error can only come from the first one.
  w.Null();
  w.ClassHeader(3, kInt32ListClassName, kListMembers, std::nullopt);
  w.Null();
  w.Int32(2);  // two elements claimed, no storage
  w.Int32(2);
  w.End();
  Decoded<MenuData> d = DecodeRecord<MenuData>(w.bytes());
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("no _items"), std::string::npos) << d.error;
}

// A settings record whose class declares `extra` members beyond its three, each an Int32.
std::string SettingsWithExtraMembers(int extra, bool repeatAName = false) {
  std::vector<std::string> names;
  for (int i = 0; i < extra; ++i) names.push_back("extra" + std::to_string(i));
  // Renames the last extra member after a real one. The member count stays the same, so a refusal
  // is due to the name and not to the number.
  if (repeatAName && !names.empty()) names.back() = "countdown";
  std::vector<nrbf::MemberSpec> members = {{"repeatTraining", BinaryType::Primitive, PrimitiveType::Int32},
                                           {"countdown", BinaryType::Primitive, PrimitiveType::Boolean},
                                           {"language", BinaryType::String}};
  for (const std::string& n : names) members.push_back({n, BinaryType::Primitive, PrimitiveType::Int32});
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, kOtherLibrary);
  w.ClassHeader(1, "SettingData", members, 2);
  w.Int32(7);
  w.Bool(false);
  w.StringObject(3, "de");
  // One value for each extra member, after the three real ones, to match the order in which the
  // header declares them.
  for (int i = 0; i < extra; ++i) w.Int32(i);
  w.End();
  return w.take();
}

// No record has more than four members: a class that declares many more is refused as soon as
// its member count is read, and a name given twice is found however many members there are.
TEST(PersistenceReader, AClassWithFarMoreMembersThanAnyRecordIsRefusedAtOnce) {
  // 3 real members + 29 extra = 32, exactly the limit, and the record still loads. One more makes
  // 33 and is refused.
  Decoded<SettingData> most = DecodeRecord<SettingData>(SettingsWithExtraMembers(29));
  ASSERT_TRUE(most) << most.error;
  EXPECT_EQ(*most.value, (SettingData{7, false, "de"}));
  Decoded<SettingData> wide = DecodeRecord<SettingData>(SettingsWithExtraMembers(30));
  ASSERT_FALSE(wide);
  EXPECT_NE(wide.error.find("declares 33 members, more than any record has (32)"), std::string::npos) << wide.error;
  // Again 32 members, so the count check lets the class through and the repeated name is what gets
  // reported.
  Decoded<SettingData> twice = DecodeRecord<SettingData>(SettingsWithExtraMembers(29, true));
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.error.find("member \"countdown\" is declared twice"), std::string::npos) << twice.error;
}

TEST(PersistenceReader, Utf8CheckTakesWhatIsWellFormedOnly) {
  // Sequences of one to four bytes, with the empty text at one end and U+10FFFF, the highest code
  // point, at the other.
  for (const char* ok : {"", "en", "pt-br", "\xc3\xa4", "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"}) {
    EXPECT_TRUE(nrbf::IsValidUtf8(ok)) << ok;
  }
  // In order: a lone continuation byte, a cut-off sequence, a wrong second byte, two overlong
  // forms, a surrogate, a value above U+10FFFF, two bytes that can never start a sequence, and
  // good text with a cut-off end.
  for (const char* bad : {"\x80", "\xc3", "\xc3\x28", "\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                          "\xf5\x80\x80\x80", "\xff", "ok\xe6\xbc"}) {
    EXPECT_FALSE(nrbf::IsValidUtf8(bad)) << bad;
  }
}

TEST(PersistenceWriter, TextThatIsNotUtf8IsWrittenSoItReadsBack) {
  // The literal is split because a hex escape takes all the hex digits that follow: unsplit, the
  // "e" would become part of the escape.
  SettingData s{5, true, std::string("d\xff" "e")};
  Decoded<SettingData> d = DecodeRecord<SettingData>(EncodeRecord(s));
  ASSERT_TRUE(d) << d.error;
  // The single bad byte comes back as U+FFFD, three bytes in UTF-8, while the letters around it
  // stay. The text therefore does not compare equal to what was saved.
  EXPECT_EQ(d.value->language, NullableString("d\xef\xbf\xbd" "e"));
}

TEST(PersistenceWriter, NullRunsTakeTheRuntimesThreeForms) {
  // One null, a run under 256, a run of 256 or more.
  AchievementsData a;
  // Builds 1 null, "a", 255 nulls, "b" and 256 nulls: 1 + 1 + 255 + 1 + 256 = 514 elements, with
  // 255 and 256 on either side of the switch to the longer form.
  a.achievementsTexts = {std::nullopt, "a"};
  for (int i = 0; i < 255; ++i) a.achievementsTexts.push_back(std::nullopt);
  a.achievementsTexts.push_back("b");
  for (int i = 0; i < 256; ++i) a.achievementsTexts.push_back(std::nullopt);
  a.achievementsSortingIds.assign(a.achievementsTexts.size(), 1);
  a.levelIds.assign(a.achievementsTexts.size(), 2);
  const std::string bytes = EncodeRecord(a);
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside the pattern; a plain literal would end at the first
  // one. The pattern is the string array with id 3 and length 514, or 0x0202 with the low byte
  // first, then a single null (0a) and the start of a string (06).
  EXPECT_NE(bytes.find("\x11\x03\x00\x00\x00\x02\x02\x00\x00\x0a\x06"s), std::string::npos);
  // A run of 255 has its count in one byte, ff, and the string "b" starts right after it.
  EXPECT_NE(bytes.find("\x0d\xff\x06"s), std::string::npos);
  // A run of 256 has its count in four bytes, low byte first: 00 01 00 00. The 0f after it starts
  // the next array, so the run closes the texts exactly.
  EXPECT_NE(bytes.find("\x0e\x00\x01\x00\x00\x0f"s), std::string::npos);
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(bytes);
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(*d.value, a);
}

}  // namespace
}  // namespace tav
