// Our written files read by the .NET runtime's own binary formatter (tests/tools/nrbf-peer,
// run under Mono): every record must come out with the same values. Skipped where Mono is absent.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "persistence/record_codec.h"
#include "persistence/record_json.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Asks the shell to look the tool up and judges by exit status alone, zero meaning found. The name
// goes into the command unquoted, so pass plain program names.
bool Have(const char* tool) { return testing::RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// Mixes default records with edge values. The 300 texts are null except the first and last, so 298
// nulls stand in one run, too long for a count held in one byte.
std::vector<AnyRecord> Samples() {
  std::vector<NullableString> manyNulls(300, std::nullopt);
  manyNulls.front() = "0:01";
  manyNulls.back() = "9:59";
  std::vector<std::int32_t> ids(300, 25), sortIds(300, -7);
  std::vector<std::int32_t> longList;
  // Runs from -3000000 up to 999 * 7919 - 3000000 = 4911081, so both signs and all four bytes of
  // an element get used.
  for (std::int32_t i = 0; i < 1000; ++i) longList.push_back(i * 7919 - 3000000);
  return {
      SettingData{},
      SettingData{3, false, std::nullopt},
      SettingData{20, true, "pt-br"},
      SettingData{-2147483647 - 1, true, ""},
      MenuData{},
      MenuData{{}, {}},
      MenuData{{0, 1, 2, 3}, {0, 1, 2, 3, 4}},
      MenuData{longList, {25}},
      AchievementsData{},
      AchievementsData{{"0:45", "0:45", std::nullopt, std::nullopt, "ä漢\xF0\x9F\x98\x80"}, {45, 45, 0, 0, 2147483647}, {0, 0, 1, 2, 25}},
      AchievementsData{manyNulls, sortIds, ids},
      InterstitialData{},
      InterstitialData{9, -1},
      DailyReactionPlatformerData{},
      DailyReactionPlatformerData{0, std::nullopt, 600, false},
      DailyReactionPlatformerData{2, "31.12.2026 23:59:59", 2147483647, true},
  };
}

TEST(PersistencePeer, TheRuntimeReadsOurFilesToTheSameValues) {
  if (!Have("mcs") || !Have("mono")) GTEST_SKIP() << "mcs and mono are not installed";
  testing::TempDir dir;
  const std::string peer = dir.str() + "/peer.exe";
  ASSERT_EQ(testing::RunCommand("sh '" TAVRINDO_SOURCE_DIR "/tests/tools/nrbf-peer/build' '" + peer + "' >/dev/null 2>&1"), 0);
  const std::vector<AnyRecord> samples = Samples();
  // One process reads all the samples, with a UTF-8 locale so that non-ASCII text survives
  // printing.
  std::string command = "LANG=C.UTF-8 LC_ALL=C.UTF-8 mono '" + peer + "' read";
  std::vector<std::string> want;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::string file = dir.str() + "/r" + std::to_string(i) + ".data";
    testing::WriteFile(file, EncodeRecord(samples[i]));
    command += " '" + file + "'";
    want.push_back(RecordToJson(samples[i]).dump());
  }
  std::string out;
  // Standard error is merged into the output for the failure message, so a stray warning would
  // also shift the line-by-line comparison below.
  EXPECT_EQ(testing::RunCommand(command + " 2>&1", &out), 0) << out;
  std::istringstream lines(out);
  std::string line;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Line i belongs to sample i because the files were passed in that order.
    ASSERT_TRUE(std::getline(lines, line)) << "the peer printed only " << i << " lines:\n" << out;
    EXPECT_EQ(line, want[i]) << "sample " << i;
  }
}

}  // namespace
}  // namespace tav
