// The records as one ZIP file: what a player downloads holds the five record files in their own
// bytes, restores them exactly, and every archive that is too large, foreign or damaged is
// refused with nothing replaced.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "persistence/record_archive.h"
#include "persistence/record_codec.h"
#include "persistence/save_system.h"
#include "support/test_support.h"
#include "util/span_bounds.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNames = {"menu.data", "achievements.data", "setting.data", "interstitial.data",
                                         "dailyReactionPlatformer.data"};

struct Played {
  testing::TempDir dir;
  Played() {
    SaveSystem::ResetForTests(dir.str());
    SettingData s;
    s.language = "de";
    s.repeatTraining = 7;
    SaveSystem::SaveSettingData(s);
    AchievementsData a;
    a.achievementsTexts = {std::string("0:25"), std::string("0:31")};
    a.achievementsSortingIds = {25, 31};
    a.levelIds = {1, 1};
    SaveSystem::SaveAchievementsData(a);
    MenuData m;
    m.levelsUnlocked = {0, 2};
    m.levelsDone = {1};
    SaveSystem::SaveMenuData(m);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> bytes;
    for (const auto& n : kNames) bytes.push_back(fs::exists(dir.path() / n) ? testing::ReadFile(dir.path() / n) : "-");
    return bytes;
  }
};

TEST(RecordArchive, TheDownloadHoldsTheFiveRecordsAndRestoresThemExactly) {
  Played p;
  const std::string zip = PackRecords();
  ZipRead read = ReadStoredZip(zip);
  ASSERT_EQ(read.status, ZipRead::Status::Ok) << read.detail;
  ASSERT_EQ(read.files.size(), 5u);
  for (std::size_t i = 0; i < kNames.size(); ++i) EXPECT_EQ(read.files[i].name, kNames[i]);
  // Saved records go in their own bytes; records never saved go as their defaults.
  EXPECT_EQ(read.files[2].bytes, testing::ReadFile(p.dir.path() / "setting.data"));
  EXPECT_EQ(read.files[3].bytes, EncodeRecord(InterstitialData{}));
  const std::vector<std::string> before = p.Files();

  // The player plays on, then restores the download: the records are those of the download.
  AchievementsData more = SaveSystem::LoadAchievementsData();
  more.achievementsTexts.push_back(std::string("0:20"));
  more.achievementsSortingIds.push_back(20);
  more.levelIds.push_back(2);
  SaveSystem::SaveAchievementsData(more);
  SaveSystem::SaveInterstitialData(InterstitialData{2, 3});
  std::string detail = "unset";
  EXPECT_EQ(RestoreRecords(zip, &detail), RestoreResult::Restored) << detail;
  EXPECT_EQ(SaveSystem::LoadAchievementsData().achievementsTexts.size(), 2u);
  EXPECT_EQ(SaveSystem::LoadSettingData().language, std::optional<std::string>("de"));
  std::vector<std::string> after = p.Files();
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (before[i] != "-") {
      EXPECT_EQ(after[i], before[i]) << kNames[i];
    }
  }
  EXPECT_EQ(after[3], EncodeRecord(InterstitialData{}));
}

// An archive of the five records with one change made by `edit`.
std::string Edited(const std::function<void(std::vector<ArchiveFile>&)>& edit) {
  std::vector<ArchiveFile> files = ReadStoredZip(PackRecords()).files;
  edit(files);
  return WriteStoredZip(files);
}

TEST(RecordArchive, AnArchiveThatIsTooLargeForeignOrDamagedReplacesNothing) {
  Played p;
  const std::string good = PackRecords();
  std::string flipped = good;
  flipped[30 + 9 + 2] ^= 0x20;  // inside menu.data's bytes, after its header: the checksum fails
  std::string compressed = good;
  compressed[8] = 8;  // the first local header says "deflated"
  compressed[good.find("PK\x01\x02") + 10] = 8;
  struct Case {
    const char* what;
    std::string bytes;
    RestoreResult expected;
  } cases[] = {
      {"far too large", std::string(kMaxRecordArchiveSize + 1, 'P'), RestoreResult::TooLarge},
      {"no archive at all", "menu.data achievements.data", RestoreResult::Foreign},
      {"an empty file", "", RestoreResult::Foreign},
      {"an empty archive", WriteStoredZip({}), RestoreResult::Foreign},
      {"a file that is not a record",
       Edited([](auto& f) { f.push_back({"photo.jpg", "\xff\xd8\xff"}); }), RestoreResult::Foreign},
      {"a record missing", Edited([](auto& f) { f.erase(f.begin() + 1); }), RestoreResult::Foreign},
      {"a record twice", Edited([](auto& f) { f[1] = f[0]; }), RestoreResult::Foreign},
      {"a compressed entry", compressed, RestoreResult::Foreign},
      {"a changed byte", flipped, RestoreResult::Damaged},
      {"cut short", good.substr(0, good.size() / 2), RestoreResult::Damaged},
      {"its end cut off", good.substr(0, good.size() - 4), RestoreResult::Damaged},
      {"a record the reader refuses", Edited([](auto& f) { f[2].bytes = f[2].bytes.substr(0, 40); }),
       RestoreResult::Damaged},
      {"a record of another class under its name", Edited([](auto& f) { std::swap(f[0].bytes, f[2].bytes); }),
       RestoreResult::Damaged},
  };
  const std::vector<std::string> before = p.Files();
  for (const Case& c : cases) {
    std::string detail;
    EXPECT_EQ(RestoreRecords(c.bytes, &detail), c.expected) << c.what << ": " << detail;
    EXPECT_FALSE(detail.empty()) << c.what;
    EXPECT_EQ(p.Files(), before) << c.what << " replaced something";
  }
}

// The page's sizes are 32 bits wide: a stretch near 4 GiB must not wrap round into the buffer.
TEST(RecordArchive, BoundsCannotWrapAtAnyWidth) {
  constexpr std::uint32_t kTop = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    std::uint32_t at, length, limit;
    bool fits;
  } cases[] = {
      {0, 0, 0, true},          {0, 100, 100, true},       {100, 0, 100, true},   {99, 1, 100, true},
      {99, 2, 100, false},      {101, 0, 100, false},      {0, 101, 100, false},  {0xFFFFFFF0u, 30, 100, false},
      {10, 0xFFFFFFF0u, 100, false}, {kTop, 1, kTop, false}, {1, kTop, kTop, false}, {kTop, 0, kTop, true},
      {0, kTop, kTop, true},    {0x80000000u, 0x80000000u, kTop, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpanFits<std::uint32_t>(c.at, c.length, c.limit), c.fits) << c.at << " + " << c.length << " in " << c.limit;
    EXPECT_EQ(SpanFits<std::uint64_t>(c.at, c.length, c.limit), c.fits) << c.at << " + " << c.length << " in " << c.limit;
  }
  constexpr std::uint64_t kTop64 = std::numeric_limits<std::uint64_t>::max();
  EXPECT_FALSE(SpanFits<std::uint64_t>(kTop64 - 4, 8, kTop64));
  EXPECT_TRUE(SpanFits<std::uint64_t>(kTop64 - 8, 8, kTop64));
}

// Little-endian fields written into an archive at a known place.
void Poke32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(RecordArchive, HostileSizesAndOffsetsAreRefusedForWhatTheyAre) {
  Played p;
  const std::string good = PackRecords();
  const std::size_t central = good.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // menu.data comes first: its header at 0, its bytes after the header and its 9-byte name.
  const auto pastData = static_cast<std::uint32_t>(central - 30 - 9 + 1);
  const auto pastHeader = static_cast<std::uint32_t>(central - 30 + 1);
  const char* cutShort = "\"menu.data\" is cut short";
  const char* outside = "the header of \"menu.data\" lies outside the archive";
  struct Case {
    const char* what;
    std::size_t field;  // in the first directory entry
    std::uint32_t value;
    const char* detail;
  } cases[] = {
      {"a size near 4 GiB", 24, 0xFFFFFFF0u, cutShort},
      {"a size one byte past the files", 24, pastData, cutShort},
      {"an offset near 4 GiB", 42, 0xFFFFFFF0u, outside},
      {"an offset at the very top", 42, 0xFFFFFFFEu, outside},
      {"an offset whose header runs into the directory", 42, pastHeader, outside},
  };
  const std::vector<std::string> before = p.Files();
  for (const Case& c : cases) {
    std::string bytes = good;
    Poke32(bytes, central + c.field, c.value);
    if (c.field == 24) Poke32(bytes, central + 20, c.value);  // stored: the packed size is the size
    std::string detail;
    EXPECT_EQ(RestoreRecords(bytes, &detail), RestoreResult::Damaged) << c.what;
    EXPECT_EQ(detail, c.detail) << c.what;
    EXPECT_EQ(p.Files(), before) << c.what << " replaced something";
  }
}

}  // namespace
}  // namespace tav
