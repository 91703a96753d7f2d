// The record files the .NET runtime wrote: each reads to exactly what expected.jsonl says, and
// our writer gives the runtime's own bytes back where the values are the same.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/record_codec.h"
#include "persistence/record_json.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

const std::string kRecords = std::string(TAVRINDO_FIXTURES_DIR) + "/records/";

// One line of expected.jsonl. The ordered JSON type keeps the fields in the order they were
// written, which the comparison by text depends on; the plain json type would sort them by name.
struct Expected {
  std::string file;
  nlohmann::ordered_json record;
};

// Reads one JSON object per line. A file that cannot be opened gives an empty list and no error,
// which the count check in the first test turns into a failure.
std::vector<Expected> ExpectedRecords() {
  std::vector<Expected> out;
  std::ifstream in(kRecords + "expected.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto j = nlohmann::ordered_json::parse(line);
    // at() throws when a key is missing, so a misspelt line fails the test instead of giving an
    // empty record.
    out.push_back({j.at("file").get<std::string>(), j.at("record")});
  }
  return out;
}

TEST(PersistenceFixtures, EveryFixtureDecodesExactlyToItsExpectedRecord) {
  const auto expected = ExpectedRecords();
  // Keeps the list and the fixtures in step: a fixture added to or dropped from expected.jsonl
  // needs this number changed too.
  ASSERT_EQ(expected.size(), 14u);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    const std::string bytes = testing::ReadFile(kRecords + e.file);
    // Stops at an empty read, so it shows up as a problem with the fixture and not as a decoding
    // error.
    ASSERT_FALSE(bytes.empty());
    Decoded<AnyRecord> d = DecodeAnyRecord(bytes);
    ASSERT_TRUE(d) << d.error;
    // The same text, so field order and nulls count too.
    EXPECT_EQ(RecordToJson(*d.value).dump(), e.record.dump());
  }
}

TEST(PersistenceFixtures, EveryFixtureLoadsThroughSaveSystemAndRoundTrips) {
  for (const Expected& e : ExpectedRecords()) {
    SCOPED_TRACE(e.file);
    testing::TempDir dir;
    std::vector<std::string> log;
    // Must come before the paths below are asked for, since they depend on the directory set here.
    SaveSystem::ResetForTests(dir.str(), [&](std::string_view l) { log.emplace_back(l); });
    const std::string bytes = testing::ReadFile(kRecords + e.file);
    // Decoded directly from the bytes, this is the reference that the record loaded through
    // SaveSystem is compared with.
    Decoded<AnyRecord> original = DecodeAnyRecord(bytes);
    ASSERT_TRUE(original) << original.error;
    // The lambda is compiled once for each record type the variant can hold. Hence the if
    // constexpr lines: an ordinary if would also compile the assignments for the other four types,
    // which do not fit T.
    std::visit(
        [&](const auto& r) {
          using T = std::decay_t<decltype(r)>;
          std::string path;
          if constexpr (std::is_same_v<T, SettingData>) path = SaveSystem::settingDataPath();
          if constexpr (std::is_same_v<T, MenuData>) path = SaveSystem::menuDataPath();
          if constexpr (std::is_same_v<T, AchievementsData>) path = SaveSystem::achievementsDataPath();
          if constexpr (std::is_same_v<T, InterstitialData>) path = SaveSystem::interstitialDataPath();
          if constexpr (std::is_same_v<T, DailyReactionPlatformerData>) path = SaveSystem::dailyReactionPlatformerDataPath();
          testing::WriteFile(path, bytes);
          T loaded{};
          if constexpr (std::is_same_v<T, SettingData>) loaded = SaveSystem::LoadSettingData();
          if constexpr (std::is_same_v<T, MenuData>) loaded = SaveSystem::LoadMenuData();
          if constexpr (std::is_same_v<T, AchievementsData>) loaded = SaveSystem::LoadAchievementsData();
          if constexpr (std::is_same_v<T, InterstitialData>) loaded = SaveSystem::LoadInterstitialData();
          if constexpr (std::is_same_v<T, DailyReactionPlatformerData>) loaded = SaveSystem::LoadDailyReactionPlatformerData();
          EXPECT_EQ(loaded, r);
          // What we write for it reads back to the same record.
          Decoded<T> again = DecodeRecord<T>(EncodeRecord(r));
          // Inside the lambda this returns from the lambda only, so the log check below still
          // runs.
          ASSERT_TRUE(again) << again.error;
          EXPECT_EQ(*again.value, r);
        },
        *original.value);
    // An undamaged file must load without a word, the opposite of the one line that a damaged one
    // gives.
    EXPECT_TRUE(log.empty());
  }
}

TEST(PersistenceFixtures, WriterGivesTheRuntimesBytes) {
  // edge/menu.data and edge/achievements.data are left out. Their spare list storage and their
  // repeated string object are ways of writing that the decoded record does not keep, so the
  // writer cannot give them back.
  const std::vector<std::string> files = {
      "default/setting.data", "default/menu.data",  "default/achievements.data", "default/interstitial.data",
      "default/dailyReactionPlatformer.data", "played/setting.data", "played/menu.data", "played/achievements.data",
      "played/interstitial.data", "played/dailyReactionPlatformer.data", "edge/setting.data",
      // Two empty lists share the runtime's one empty storage array.
      "edge/menu-empty.data"};
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const std::string bytes = testing::ReadFile(kRecords + f);
    Decoded<AnyRecord> d = DecodeAnyRecord(bytes);
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(EncodeRecord(*d.value), bytes);
  }
}

// Ties the initial values in the structs to the runtime's files. Changing a default, or the way it
// is encoded, breaks this test, and it also changes what a damaged record loads as.
TEST(PersistenceFixtures, FreshDefaultsAreTheDefaultFiles) {
  EXPECT_EQ(EncodeRecord(SettingData{}), testing::ReadFile(kRecords + "default/setting.data"));
  EXPECT_EQ(EncodeRecord(MenuData{}), testing::ReadFile(kRecords + "default/menu.data"));
  EXPECT_EQ(EncodeRecord(AchievementsData{}), testing::ReadFile(kRecords + "default/achievements.data"));
  EXPECT_EQ(EncodeRecord(InterstitialData{}), testing::ReadFile(kRecords + "default/interstitial.data"));
  EXPECT_EQ(EncodeRecord(DailyReactionPlatformerData{}),
            testing::ReadFile(kRecords + "default/dailyReactionPlatformer.data"));
}

TEST(PersistenceFixtures, EdgeFormsReadAsTheGameMeansThem) {
  // A list whose storage is longer than its size yields exactly its size.
  auto menu = DecodeRecord<MenuData>(testing::ReadFile(kRecords + "edge/menu.data"));
  ASSERT_TRUE(menu) << menu.error;
  // Only the elements within the size count; the unused slots behind them must not turn up as
  // extra levels.
  EXPECT_EQ(menu.value->levelsUnlocked, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(menu.value->levelsDone, (std::vector<std::int32_t>{0}));
  // The same string object twice, a null, a run of three nulls.
  auto history = DecodeRecord<AchievementsData>(testing::ReadFile(kRecords + "edge/achievements.data"));
  ASSERT_TRUE(history) << history.error;
  const auto& t = history.value->achievementsTexts;
  // An ASSERT, because the checks below index up to t[8].
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[2], NullableString("0:45"));
  // A null must stay a null and not become an empty string, as the two are different values to the
  // record.
  EXPECT_EQ(t[3], std::nullopt);
  EXPECT_EQ(t[5], std::nullopt);
  // Together with t[5] this checks both ends of the run of three, and t[8] then shows that reading
  // goes on at the right entry after it.
  EXPECT_EQ(t[7], std::nullopt);
  EXPECT_EQ(t[8], NullableString("12:34"));
}

}  // namespace
}  // namespace tav
