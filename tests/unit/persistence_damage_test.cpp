// Damaged record files: every way the reader must refuse a file, every truncation of a real one.
// Each must load as the record's defaults without a crash, be moved aside unchanged, and give one
// log line that names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "persistence/record_codec.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The macro has to be a string literal, and wrapping it in std::string is what lets + join the
// folder name to it.
const std::string kRecords = std::string(TAVRINDO_FIXTURES_DIR) + "/records/";

std::string Fixture(const std::string& name) { return testing::ReadFile(kRecords + name); }

// `bytes` with the one occurrence of `from` replaced by `to`.
std::string Patched(const std::string& bytes, const std::string& from, const std::string& to) {
  // A position found here is the start of the only match. The checks are EXPECT and not ASSERT
  // because a gtest ASSERT returns without a value and so cannot stand in a function that returns
  // a string.
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << "pattern not found";
  // Searching on from at + 1 also catches a second match that overlaps the first. When nothing was
  // found, at + 1 wraps to 0 and the search comes up empty again, so a missing pattern is reported
  // once, by the check above.
  EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "pattern found twice";
  if (at == std::string::npos) return bytes;
  std::string out = bytes;
  // The replacement may be longer or shorter than the pattern, and no length or count elsewhere in
  // the bytes is adjusted to fit. A case that needs a consistent file must put the right lengths
  // in its own pattern.
  out.replace(at, from.size(), to);
  return out;
}

// Stands for a record type at run time, since DecodeRecord takes the type as a template argument
// and the tables below need to choose it per case. A new value needs a branch in DecodeError,
// Decodes, KindOf and ExpectLoadsAsDefaultsAndMovedAside.
enum class Kind { Setting, Menu, Achievements, Interstitial, Daily };

std::string DecodeError(Kind k, const std::string& bytes) {
  switch (k) {
    case Kind::Setting: return DecodeRecord<SettingData>(bytes).error;
    case Kind::Menu: return DecodeRecord<MenuData>(bytes).error;
    case Kind::Achievements: return DecodeRecord<AchievementsData>(bytes).error;
    case Kind::Interstitial: return DecodeRecord<InterstitialData>(bytes).error;
    case Kind::Daily: return DecodeRecord<DailyReactionPlatformerData>(bytes).error;
  }
  // Reached only by a value outside the enumerators. The empty text contains none of the expected
  // messages, so such a case fails instead of passing unnoticed.
  return {};
}

// Uses the decoded result's own conversion to bool, so it answers whether there is a record
// without looking at the error text.
bool Decodes(Kind k, const std::string& bytes) {
  switch (k) {
    case Kind::Setting: return bool(DecodeRecord<SettingData>(bytes));
    case Kind::Menu: return bool(DecodeRecord<MenuData>(bytes));
    case Kind::Achievements: return bool(DecodeRecord<AchievementsData>(bytes));
    case Kind::Interstitial: return bool(DecodeRecord<InterstitialData>(bytes));
    case Kind::Daily: return bool(DecodeRecord<DailyReactionPlatformerData>(bytes));
  }
  return false;
}

// Matches anywhere in the relative path, so "edge/menu-empty.data" gives Menu. Everything
// unmatched counts as Daily, so a fixture of a new record type needs its own test above the last
// line.
Kind KindOf(const std::string& fixture) {
  if (fixture.find("setting") != std::string::npos) return Kind::Setting;
  if (fixture.find("menu") != std::string::npos) return Kind::Menu;
  if (fixture.find("achievements") != std::string::npos) return Kind::Achievements;
  if (fixture.find("interstitial") != std::string::npos) return Kind::Interstitial;
  return Kind::Daily;
}

// Puts `bytes` in the record's file, loads it, and checks the damage handling.
void ExpectLoadsAsDefaultsAndMovedAside(Kind k, const std::string& bytes) {
  // A new directory for each call keeps the .corrupt file of one case from being taken for that of
  // the next.
  testing::TempDir dir;
  std::vector<std::string> log;
  // The reset comes before any path is asked for, because the paths must lie in this directory.
  // From here on the log holds only what this one load says.
  SaveSystem::ResetForTests(dir.str(), [&](std::string_view l) { log.emplace_back(l); });
  std::string path;
  bool defaults = false;
  // The comparison with the defaults sits inside each branch because only there is the record's
  // type known; the checks on the file and the log are the same for all five and follow the
  // switch.
  switch (k) {
    case Kind::Setting:
      path = SaveSystem::settingDataPath();
      testing::WriteFile(path, bytes);
      defaults = SaveSystem::LoadSettingData() == SettingData{};
      break;
    case Kind::Menu:
      path = SaveSystem::menuDataPath();
      testing::WriteFile(path, bytes);
      defaults = SaveSystem::LoadMenuData() == MenuData{};
      break;
    case Kind::Achievements:
      path = SaveSystem::achievementsDataPath();
      testing::WriteFile(path, bytes);
      defaults = SaveSystem::LoadAchievementsData() == AchievementsData{};
      break;
    case Kind::Interstitial:
      path = SaveSystem::interstitialDataPath();
      testing::WriteFile(path, bytes);
      defaults = SaveSystem::LoadInterstitialData() == InterstitialData{};
      break;
    case Kind::Daily:
      path = SaveSystem::dailyReactionPlatformerDataPath();
      testing::WriteFile(path, bytes);
      defaults = SaveSystem::LoadDailyReactionPlatformerData() == DailyReactionPlatformerData{};
      break;
  }
  EXPECT_TRUE(defaults);
  EXPECT_FALSE(fs::exists(path));
  // Comparing the bytes, and not just the file's presence, shows that the damaged content was kept
  // whole for a later rescue.
  EXPECT_EQ(testing::ReadFile(path + ".corrupt"), bytes);
  // Exactly one line, and an ASSERT because the next check reads log[0]. It leaves only this
  // helper, so the caller's loop goes on with its next case.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
}

// One damaged file and the complaint it must cause. The bytes are a std::string because most cases
// contain zero bytes, which would end a C string early.
struct DamageCase {
  const char* name;
  Kind kind;
  std::string bytes;
  const char* says;  // a piece of the error text
};

std::vector<DamageCase> DamageCases() {
  const std::string setting = Fixture("played/setting.data");
  const std::string menu = Fixture("played/menu.data");
  const std::string history = Fixture("edge/achievements.data");
  const std::string daily = Fixture("played/dailyReactionPlatformer.data");
  const std::string emptyHistory = Fixture("default/achievements.data");
  // The string object holding the language: its id 3, its length 2, then the text. The literal is
  // split before "de" because d and e are hex digits and would be swallowed by the \x02 escape.
  // The s suffix keeps the zero bytes.
  const std::string de = "\x06\x03\x00\x00\x00\x02" "de"s;
  // Length prefixes carry seven bits per byte, lowest first, with the top bit meaning that more
  // follow. So 82 80 80 80 80 00 is still 2 but takes six bytes, and ff ff ff ff 0f is 4294967295,
  // above the int32 limit of 2147483647. In the null runs, 0d has a one-byte count, raised from 3
  // to 5, and 0e a four-byte count, here 00 00 00 40, which is 1073741824.
  return {
      {"empty file", Kind::Setting, "", "empty"},
      {"not a record file", Kind::Setting, "{\"class\":\"SettingData\"}", "no record file"},
      {"format version 2.0", Kind::Setting, Patched(setting, "\xff\xff\xff\xff\x01\x00\x00\x00"s, "\xff\xff\xff\xff\x02\x00\x00\x00"s),
       "version"},
      {"bytes after the message end", Kind::Setting, setting + "\x0b"s, "follow the end"},
      {"another class name", Kind::Setting, Patched(setting, "SettingData", "SettingDatX"), "SettingDatX"},
      {"another record's class", Kind::Menu, setting, "the class SettingData, not MenuData"},
      {"a member missing", Kind::Setting, Patched(setting, "countdown", "countdowX"), "countdown"},
      {"a member of another type", Kind::Daily,
       Patched(daily, "\x00\x01\x00\x00\x08\x08\x01"s, "\x00\x02\x00\x00\x08\x08\x01"s), "is not a string"},
      {"the root id names no object", Kind::Setting, Patched(setting, "\x00\x01\x00\x00\x00\xff"s, "\x00\x07\x00\x00\x00\xff"s),
       "root object 7 is missing"},
      {"the root is a string", Kind::Setting, Patched(setting, "\x00\x01\x00\x00\x00\xff"s, "\x00\x03\x00\x00\x00\xff"s),
       "no class object"},
      {"an undeclared library id", Kind::Setting,
       Patched(setting, "\x08\x01\x02\x00\x00\x00\x08"s, "\x08\x01\x09\x00\x00\x00\x08"s), "library id 9"},
      {"an object id used twice", Kind::Achievements,
       Patched(emptyHistory, "\x0f\x05\x00\x00\x00"s, "\x0f\x04\x00\x00\x00"s), "used twice"},
      {"a reference to a missing object", Kind::Achievements,
       Patched(emptyHistory, "\x09\x05\x00\x00\x00"s, "\x09\x63\x00\x00\x00"s), "does not hold"},
      {"a class reusing an unknown description", Kind::Menu,
       Patched(menu, "\x01\x04\x00\x00\x00\x03\x00\x00\x00"s, "\x01\x04\x00\x00\x00\x09\x00\x00\x00"s), "no earlier class"},
      {"_size above the _items length", Kind::Menu,
       Patched(menu, "\x09\x05\x00\x00\x00\x05\x00\x00\x00"s, "\x09\x05\x00\x00\x00\x09\x00\x00\x00"s), "_size 9"},
      {"_size negative", Kind::Menu,
       Patched(menu, "\x09\x05\x00\x00\x00\x05\x00\x00\x00"s, "\x09\x05\x00\x00\x00\xff\xff\xff\xff"s), "_size -1"},
      {"a length prefix of six bytes", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\x82\x80\x80\x80\x80\x00" "de"s),
       "longer than five bytes"},
      {"a length prefix beyond int32", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\xff\xff\xff\xff\x0f" "de"s),
       "out of range"},
      {"a string longer than the file", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\x7f" "de"s), "ends in the middle"},
      {"invalid UTF-8", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\x02\xc3\x28"s), "UTF-8"},
      {"an overlong UTF-8 form", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\x02\xc0\xaf"s), "UTF-8"},
      {"a UTF-8 surrogate", Kind::Setting, Patched(setting, de, "\x06\x03\x00\x00\x00\x03\xed\xa0\x80"s), "UTF-8"},
      {"a null run longer than its array", Kind::Achievements, Patched(history, "\x0d\x03"s, "\x0d\x05"s), "longer than"},
      {"a long null run longer than its array", Kind::Achievements, Patched(history, "\x0d\x03"s, "\x0e\x00\x00\x00\x40"s),
       "longer than"},
      {"a null run for a class member", Kind::Setting, Patched(setting, de, "\x0d\x01"s), "run of nulls"},
      {"an array longer than the file", Kind::Achievements,
       Patched(emptyHistory, "\x0f\x05\x00\x00\x00\x00\x00\x00\x00"s, "\x0f\x05\x00\x00\x00\xff\xff\xff\x7f"s), "more than the file"},
      {"a negative array length", Kind::Achievements,
       Patched(emptyHistory, "\x0f\x05\x00\x00\x00\x00\x00\x00\x00"s, "\x0f\x05\x00\x00\x00\xff\xff\xff\xff"s), "negative"},
      {"a member count beyond the file", Kind::Setting, Patched(setting, "\x03\x00\x00\x00\x0e"s, "\xff\xff\xff\x7f\x0e"s),
       "more than the file"},
      {"an unknown record type", Kind::Setting, setting.substr(0, setting.size() - 1) + "\x2a"s, "unknown record type 42"},
      {"an unsupported record type", Kind::Achievements,
       Patched(emptyHistory, "\x0f\x05\x00\x00\x00\x00\x00\x00\x00\x08"s, "\x10\x05\x00\x00\x00\x00\x00\x00\x00"s),
       "not supported"},
      {"a second header", Kind::Setting, setting.substr(0, setting.size() - 1) + setting, "not allowed"},
      {"a message end inside an object", Kind::Setting, Patched(setting, de, "\x0b"s), "ends inside"},
      {"an invalid member type", Kind::Setting, Patched(setting, "\x00\x00\x01\x08\x01"s, "\x00\x00\x09\x08\x01"s),
       "invalid member type"},
      {"an invalid primitive type", Kind::Setting, Patched(setting, "\x00\x00\x01\x08\x01"s, "\x00\x00\x01\x13\x01"s),
       "invalid primitive type"},
      {"a member name declared twice", Kind::Setting, Patched(setting, "\x08" "language"s, "\x09" "countdown"s), "declared twice"},
  };
}

TEST(PersistenceDamage, EveryRejectionIsReportedAndLoadsAsDefaults) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    const std::string error = DecodeError(c.kind, c.bytes);
    // The text is checked as well as the refusal, since a patch that broke the file in some other
    // way would also be refused but would not test the rule that the case is named for.
    EXPECT_NE(error.find(c.says), std::string::npos) << "error was: " << error;
    ExpectLoadsAsDefaultsAndMovedAside(c.kind, c.bytes);
  }
}

TEST(PersistenceDamage, EveryTruncationOfEveryFixtureIsRejected) {
  for (const char* f : {"default/setting.data", "default/menu.data", "default/achievements.data", "default/interstitial.data",
                        "default/dailyReactionPlatformer.data", "played/setting.data", "played/menu.data",
                        "played/achievements.data", "played/interstitial.data", "played/dailyReactionPlatformer.data",
                        "edge/achievements.data", "edge/menu.data", "edge/menu-empty.data", "edge/setting.data"}) {
    SCOPED_TRACE(f);
    const std::string bytes = Fixture(f);
    // The whole file must decode first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(Decodes(KindOf(f), bytes));
    // n stops one short of the full size. The cuts run from the empty file to one that lacks only
    // its last byte, the message end, so even a file with all its data must be refused without
    // that mark.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(Decodes(KindOf(f), bytes.substr(0, n))) << "cut at " << n;
    }
  }
}

TEST(PersistenceDamage, TornFilesLoadAsDefaultsAndAreMovedAside) {
  // Through the whole load path, at every offset of a list record and of a history.
  for (const char* f : {"played/menu.data", "edge/achievements.data", "played/dailyReactionPlatformer.data"}) {
    SCOPED_TRACE(f);
    const std::string bytes = Fixture(f);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // The offset goes into the trace because the checks that can fail are inside the helper,
      // which does not know where the file was cut.
      SCOPED_TRACE(n);
      ExpectLoadsAsDefaultsAndMovedAside(KindOf(f), bytes.substr(0, n));
    }
  }
}

TEST(PersistenceDamage, SingleByteChangesNeverCrashTheReader) {
  // Every byte of a record with lists set to a few telling values: the reader either refuses the
  // file or gives a record, never anything else.
  const std::string bytes = Fixture("played/menu.data");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // 0x80 and 0xff have the top bit set, which makes a length prefix run on into the next byte
    // and a four-byte number negative when it falls in the highest byte. Where the byte already
    // has the value, the file is unchanged and must simply decode.
    for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string b = bytes;
      b[i] = static_cast<char>(v);
      // Decoded as whichever record it claims to be, so the test does not fix the class in
      // advance.
      Decoded<AnyRecord> d = DecodeAnyRecord(b);
      // True when exactly one of the two is there: a record with no error text, or an error text
      // with no record. Both together or neither fails.
      EXPECT_TRUE(d.value.has_value() != !d.error.empty()) << i;
    }
  }
}

TEST(PersistenceDamage, RepeatedTextCannotBlowUpMemory) {
  // One long string referenced many times: refused once the text read exceeds what the file could
  // fairly hold, instead of growing the history without bound.
  const std::string text(200000, 'x');
  std::string b;
  b += "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s;
  // Declares library 2, the id the copied class record refers to, under a one-letter name. Without
  // it the file would be refused for an undeclared library before any text was counted.
  b += "\x0c\x02\x00\x00\x00\x01" "L"s;
  // These offsets hold for this fixture's exact bytes and must be found anew if the file changes.
  b += Fixture("default/achievements.data").substr(0x56, 0xba - 0x56);  // the class record and its three references
  const std::int32_t n = 200000;
  // The array of strings with id 3, with room for n entries. The count is copied straight from
  // memory, which matches the file's byte order only on a little-endian machine.
  b += "\x11\x03\x00\x00\x00"s + std::string(reinterpret_cast<const char*>(&n), 4);
  // Entry 0 is the text itself, as object 6. Its length prefix c0 9a 0c is 64 + 26 * 128 + 12 *
  // 16384 = 200000, so it has to change along with the size of the text.
  b += "\x06\x06\x00\x00\x00\xc0\x9a\x0c"s + text;
  // Starts at 1 because the text already fills entry 0. The 199999 references take five bytes
  // each, about 1 MB, yet read out in full they would make 200000 * 200000 characters, some 40 GB.
  for (std::int32_t i = 1; i < n; ++i) b += "\x09\x06\x00\x00\x00"s;
  // The two empty number arrays, ids 4 and 5, and the message end complete the file, so that the
  // repeated text is the only thing left to refuse.
  b += "\x0f\x04\x00\x00\x00\x00\x00\x00\x00\x08\x0f\x05\x00\x00\x00\x00\x00\x00\x00\x08\x0b"s;
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(b);
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("repeats more text"), std::string::npos) << d.error;
}

TEST(PersistenceDamage, RunsOfNullsCannotBlowUpMemory) {
  // Thousands of long string arrays, each filled by one five-byte run of nulls: refused once the
  // elements exceed what the file could fairly hold, instead of claiming gigabytes.
  std::string b = Fixture("default/achievements.data");
  // The fixture's own objects stay whole, and the arrays are added after them, before a new
  // message end.
  b.resize(b.size() - 1);  // drop the message end
  const std::int32_t length = 100000;
  const std::string len(reinterpret_cast<const char*>(&length), 4);
  // The ids start at 100 to stay clear of those the fixture uses; an id used twice would be
  // refused for that reason instead.
  for (std::int32_t id = 100; id < 20100; ++id) {
    // Each array is 14 bytes: 1 for its type, 4 for the id, 4 for the length and 5 for the run.
    // The run is exactly as long as the array, so it breaks no rule by itself. Together 20000 of
    // them make 280000 bytes that claim 2000000000 elements.
    b += "\x11"s + std::string(reinterpret_cast<const char*>(&id), 4) + len + "\x0e"s + len;
  }
  b += "\x0b"s;
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(b);
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("more elements than it can hold"), std::string::npos) << d.error;
}

}  // namespace
}  // namespace tav
