// The records as one ZIP file: what a player downloads holds the five record files in their own
// bytes, restores them exactly, and every archive that is too large, foreign or damaged is
// refused with nothing replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "persistence/record_archive.h"
#include "persistence/record_codec.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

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

}  // namespace
}  // namespace tav
