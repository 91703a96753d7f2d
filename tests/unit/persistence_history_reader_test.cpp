// The history's own reader (its usual layout in one pass) reads every file exactly as the general
// reader does: the runtime's files, ours with nulls and runs of nulls, and every file one byte away
// from one of them; where the general reader refuses a file, the error is the general reader's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/record_codec.h"
#include "support/test_support.h"

namespace tav {
namespace {

const std::string kRecords = std::string(TAVRINDO_FIXTURES_DIR) + "/records/";

void ExpectSameAsGeneral(const std::string& bytes, const std::string& what) {
  if (std::optional<AchievementsData> direct = ReadHistoryDirectly(bytes)) {
    Decoded<AchievementsData> general = DecodeHistoryInGeneral(bytes);
    ASSERT_TRUE(general.value) << what << ": read directly, refused in general: " << general.error;
    EXPECT_EQ(direct->achievementsTexts, general.value->achievementsTexts) << what;
    EXPECT_EQ(direct->achievementsSortingIds, general.value->achievementsSortingIds) << what;
    EXPECT_EQ(direct->levelIds, general.value->levelIds) << what;
  }
  Decoded<AchievementsData> fast = DecodeRecord<AchievementsData>(bytes);
  Decoded<AchievementsData> general = DecodeHistoryInGeneral(bytes);
  ASSERT_EQ(fast.value.has_value(), general.value.has_value()) << what << ": " << general.error;
  if (general.value) {
    EXPECT_EQ(fast.value->achievementsTexts, general.value->achievementsTexts) << what;
    EXPECT_EQ(fast.value->achievementsSortingIds, general.value->achievementsSortingIds) << what;
    EXPECT_EQ(fast.value->levelIds, general.value->levelIds) << what;
  } else {
    EXPECT_EQ(fast.error, general.error) << what;
  }
}

std::vector<std::string> Histories() {
  std::vector<std::string> out;
  for (const char* file : {"default/achievements.data", "played/achievements.data"})
    out.push_back(testing::ReadFile(kRecords + file));
  std::vector<NullableString> manyNulls(300, std::nullopt);
  manyNulls[7] = "0:07";
  manyNulls[299] = "ä漢\xF0\x9F\x98\x80";
  out.push_back(EncodeRecord(AchievementsData{manyNulls, std::vector<std::int32_t>(300, 7), std::vector<std::int32_t>(300, 1)}));
  out.push_back(EncodeRecord(AchievementsData{{"0:45", std::nullopt, "", "1:00"}, {45, 0, 2147483647}, {0, 25}}));
  out.push_back(EncodeRecord(AchievementsData{}));
  return out;
}

TEST(HistoryReader, ReadsEveryHistoryAsTheGeneralReaderDoes) {
  int direct = 0;
  for (const std::string& bytes : Histories()) {
    // The runtime's files and ours are all in the usual layout.
    EXPECT_TRUE(ReadHistoryDirectly(bytes).has_value()) << "a history of " << bytes.size() << " bytes";
    ExpectSameAsGeneral(bytes, "unchanged");
    // The same file with any one byte changed, or cut short anywhere.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      for (int delta : {1, -1, 0x80, 0x55}) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(static_cast<unsigned char>(changed[i]) + delta);
        ExpectSameAsGeneral(changed, "byte " + std::to_string(i) + " changed by " + std::to_string(delta));
        if (ReadHistoryDirectly(changed)) ++direct;
      }
      ExpectSameAsGeneral(bytes.substr(0, i), "cut at " + std::to_string(i));
    }
  }
  EXPECT_GT(direct, 100);  // changed texts and numbers still read directly
}

TEST(HistoryReader, AStringRepeatedByReferenceIsLeftToTheGeneralReader) {
  // The runtime wrote this one with a result repeated as a reference to the string before.
  const std::string bytes = testing::ReadFile(kRecords + "edge/achievements.data");
  EXPECT_FALSE(ReadHistoryDirectly(bytes).has_value());
  ExpectSameAsGeneral(bytes, "edge");
  EXPECT_TRUE(DecodeRecord<AchievementsData>(bytes).value);
}

TEST(HistoryReader, ALongHistoryReadsBackWhole) {
  AchievementsData a;
  for (int i = 0; i < 5000; ++i) {
    a.achievementsTexts.push_back(i % 97 == 0 ? NullableString() : NullableString(std::to_string(i)));
    a.achievementsSortingIds.push_back(i);
    a.levelIds.push_back(i % 26);
  }
  const std::string bytes = EncodeRecord(a);
  Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(bytes);
  ASSERT_TRUE(d.value) << d.error;
  EXPECT_EQ(d.value->achievementsTexts, a.achievementsTexts);
  EXPECT_EQ(d.value->achievementsSortingIds, a.achievementsSortingIds);
  EXPECT_EQ(d.value->levelIds, a.levelIds);
  ExpectSameAsGeneral(bytes, "5,000 entries");
}

}  // namespace
}  // namespace tav
