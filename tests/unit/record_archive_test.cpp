// The records as one ZIP file: what a player downloads holds the five record files in their own
// bytes (and the round log, once it holds anything), restores them exactly, and every archive
// that is too large, foreign or damaged is refused with nothing replaced.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "persistence/record_archive.h"
#include "persistence/record_codec.h"
#include "persistence/round_log.h"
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

// One number out of an SQLite file (or -1 when it cannot be read).
std::int64_t Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::int64_t v = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return v;
}

// Runs `sql` on a copy of `bytes` and returns the copy's bytes.
std::string Changed(const std::string& bytes, const std::string& sql) {
  testing::TempDir t;
  const std::string file = (t.path() / "copy.sqlite").string();
  testing::WriteFile(file, bytes);
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close_v2(db);
  return testing::ReadFile(file);
}

LoggedAttempt Attempt(int level, std::int32_t result, std::optional<std::int64_t> historyIndex) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = 1798000000;
  a.endedUtc = 1798000030;
  a.target = 45;
  a.result = result;
  a.historyIndex = historyIndex;
  for (int i = 1; i <= 10; ++i) a.rounds.push_back({i, result, result / 100.0 + 0.004, false, false, std::nullopt});
  return a;
}

// The played records of `Played` with a round log open on them, as the game that owns them has.
struct Logged : Played {
  RoundLog log{dir.str(), {}};
  std::string logPath = (dir.path() / RoundLog::kFileName).string();
  Logged() {
    RoundLog::SetActive(&log);
    log.Reconcile(SaveSystem::LoadAchievementsData());
    EXPECT_TRUE(log.Write(Attempt(1, 25, 0)));
    EXPECT_TRUE(log.Write(Attempt(1, 31, 1)));
  }
  ~Logged() { RoundLog::SetActive(nullptr); }
  std::int64_t Rounds() { return Query(logPath, "SELECT count(*) FROM rounds"); }
  std::int64_t Attempts() { return Query(logPath, "SELECT count(*) FROM attempts"); }
  // Nothing of a download's copy or a restore's check is left in the data directory.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.find(".pack") != std::string::npos || name.find(".restore") != std::string::npos) left.push_back(name);
    }
    return left;
  }
};

TEST(RecordArchive, TheRoundLogGoesWithTheRecordsAsOneWholeFileAndComesBackWithThem) {
  Logged p;
  const std::string zip = PackRecords();
  ZipRead read = ReadStoredZip(zip);
  ASSERT_EQ(read.status, ZipRead::Status::Ok) << read.detail;
  ASSERT_EQ(read.files.size(), 6u);
  EXPECT_EQ(read.files[5].name, kRoundLogEntry);
  const std::string& entry = read.files[5].bytes;
  // A database file of its own, without the WAL the game writes beside it (bytes 18 and 19 of the
  // header say 1, a rollback journal, where a file that needs its WAL says 2).
  ASSERT_GT(entry.size(), 100u);
  EXPECT_EQ(entry.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(entry[18], 1);
  EXPECT_EQ(entry[19], 1);
  EXPECT_EQ(p.Leftovers(), std::vector<std::string>{});

  // The player plays on, then restores the download: the log is the download's again, with the
  // history it goes with.
  AchievementsData more = SaveSystem::LoadAchievementsData();
  more.achievementsTexts.push_back(std::string("0:20"));
  more.achievementsSortingIds.push_back(20);
  more.levelIds.push_back(2);
  SaveSystem::SaveAchievementsData(more);
  ASSERT_TRUE(p.log.Write(Attempt(2, 20, 2)));
  EXPECT_EQ(p.Rounds(), 30);
  std::string detail = "unset";
  EXPECT_EQ(RestoreRecords(zip, &detail), RestoreResult::Restored) << detail;
  EXPECT_EQ(detail, "");
  EXPECT_EQ(p.Rounds(), 20);
  EXPECT_EQ(p.Attempts(), 2);
  EXPECT_EQ(Query(p.logPath, "SELECT count(*) FROM attempts WHERE left_history = 1"), 0);
  EXPECT_EQ(p.Leftovers(), std::vector<std::string>{});
  // The game goes on writing into the restored log.
  EXPECT_TRUE(p.log.Write(Attempt(3, 40, std::nullopt)));
  EXPECT_EQ(p.Rounds(), 30);
}

TEST(RecordArchive, AnArchiveWithoutARoundLogRestoresAndKeepsTheRoundsPlayedHere) {
  Played p;
  AchievementsData h = SaveSystem::LoadAchievementsData();
  h.achievementsTexts[1] = std::string("0:20");
  h.achievementsSortingIds[1] = 20;
  h.levelIds[1] = 2;
  SaveSystem::SaveAchievementsData(h);
  const std::string older = PackRecords();  // as archives were before the log
  ASSERT_EQ(ReadStoredZip(older).files.size(), 5u);
  // A log that has nothing yet goes into no archive either, and gets no file from one.
  RoundLog fresh(p.dir.str(), {});
  RoundLog::SetActive(&fresh);
  EXPECT_EQ(ReadStoredZip(PackRecords()).files.size(), 5u);
  EXPECT_FALSE(fs::exists(p.dir.path() / RoundLog::kFileName));
  RoundLog::SetActive(nullptr);
  Logged logged;  // a second player's records, with their rounds
  std::string detail;
  EXPECT_EQ(RestoreRecords(older, &detail), RestoreResult::Restored) << detail;
  EXPECT_EQ(logged.Rounds(), 20);
  // The restored history differs in its second entry: the attempt played for it here stays,
  // marked, and the entry comes in as an attempt without rounds.
  EXPECT_EQ(logged.Attempts(), 3);
  EXPECT_EQ(Query(logged.logPath, "SELECT count(*) FROM attempts WHERE left_history = 1"), 1);
  EXPECT_EQ(Query(logged.logPath, "SELECT count(*) FROM attempts WHERE imported = 1 AND level_id = 2"), 1);
}

TEST(RecordArchive, ABadRoundLogInTheArchiveReplacesNothingAndSaysWhy) {
  Logged p;
  const std::string good = PackRecords();
  const std::string entry = ReadStoredZip(good).files.back().bytes;
  auto with = [](const std::string& bytes) {
    return Edited([&bytes](auto& f) { f.back().bytes = bytes; });
  };
  std::string torn = entry;
  const std::size_t page = 4096;
  ASSERT_GT(torn.size(), 3 * page);
  for (std::size_t i = 2 * page + 8; i < 2 * page + 200; ++i) torn[i] = static_cast<char>(0xA5);
  sqlite3* other = nullptr;
  testing::TempDir t;
  const std::string otherPath = (t.path() / "other.sqlite").string();
  sqlite3_open(otherPath.c_str(), &other);
  sqlite3_exec(other, "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  struct Case {
    const char* what;
    std::string zip;
    RestoreResult expected;
    const char* detail;
  } cases[] = {
      {"not a database", with("These are not the rounds you are looking for."), RestoreResult::Damaged,
       "\"rounds.sqlite\" cannot be read"},
      {"an empty file", with(""), RestoreResult::Damaged, "\"rounds.sqlite\" cannot be read"},
      {"damaged pages", with(torn), RestoreResult::Damaged, "\"rounds.sqlite\" cannot be read"},
      {"cut short", with(entry.substr(0, entry.size() / 2)), RestoreResult::Damaged, "\"rounds.sqlite\" cannot be read"},
      {"another program's database", with(testing::ReadFile(otherPath)), RestoreResult::Damaged,
       "\"rounds.sqlite\" cannot be read"},
      {"a newer schema", with(Changed(entry, "PRAGMA user_version = 99")), RestoreResult::Damaged, "newer"},
      {"a table missing", with(Changed(entry, "DROP TABLE daily_runs")), RestoreResult::Damaged,
       "\"rounds.sqlite\" cannot be read"},
      {"the log twice", Edited([&entry](auto& f) { f.push_back({kRoundLogEntry, entry}); }),
       RestoreResult::Foreign, "\"rounds.sqlite\" is in the archive twice"},
  };
  // The records change after the download, so a restore would show.
  ASSERT_TRUE(p.log.Write(Attempt(2, 20, std::nullopt)));
  SaveSystem::SaveInterstitialData(InterstitialData{2, 3});
  const std::vector<std::string> before = p.Files();
  for (const Case& c : cases) {
    std::string detail;
    EXPECT_EQ(RestoreRecords(c.zip, &detail), c.expected) << c.what << ": " << detail;
    EXPECT_NE(detail.find(c.detail), std::string::npos) << c.what << ": " << detail;
    EXPECT_EQ(p.Files(), before) << c.what << " replaced a record";
    EXPECT_EQ(p.Rounds(), 30) << c.what << " replaced the round log";
    EXPECT_EQ(p.Leftovers(), std::vector<std::string>{}) << c.what;
  }
  EXPECT_TRUE(p.log.writable());
}

}  // namespace
}  // namespace tav
