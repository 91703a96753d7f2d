// Records under more than one writer and in a hostile data directory: one owner per directory, a
// temporary file of its own for every save, links and special files never followed or waited on,
// unreadable records never replaced by the defaults, and every problem told once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using Problem = SaveSystem::SaveProblem;

class RecordOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveSystem::ResetForTests(dir.str(), [this](std::string_view line) { log.emplace_back(line); });
    SaveSystem::OnSaveProblem([this](Problem p) { told.push_back(p); });
  }
  void TearDown() override { SaveSystem::ResetForTests(dir.str()); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing::TempDir dir;
  std::vector<std::string> log;
  std::vector<Problem> told;
};

TEST_F(RecordOwnerTest, OneProcessAtATimeOwnsADataDirectory) {
  DirectoryLock first = DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{0});
  ASSERT_EQ(first.status(), DirectoryLock::Status::Owned) << first.error();
  EXPECT_EQ(first.path(), dir.str() + "/tavrindo.lock");
  const auto before = std::chrono::steady_clock::now();
  DirectoryLock second = DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{100});
  EXPECT_EQ(second.status(), DirectoryLock::Status::Busy);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds{100}) << "it waits before it gives up";
  first = DirectoryLock();
  EXPECT_EQ(DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{0}).status(), DirectoryLock::Status::Owned);
}

// Whatever stands at the lock file's name that no game can lock (a directory, a link to a file, a
// link to nothing, a FIFO) keeps no second game out: a game that finds one plays without saving,
// as a second game does, says why once, and tells the player at the first save that does not
// happen. Nothing waits on the FIFO and nothing is created through a link.
TEST_F(RecordOwnerTest, ALockNobodyCanHoldMeansNoGameSaves) {
  testing::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "target";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
  } cases[] = {
      {"directory", [](const std::string& p) { fs::create_directory(p); }, "is a directory"},
      {"link to a file",
       [&](const std::string& p) {
         testing::WriteFile(target, "");
         fs::create_symlink(target, p);
       },
       "is a symbolic link"},
      {"link to nothing", [&](const std::string& p) { fs::create_symlink(elsewhere.path() / "nothing", p); },
       "is a symbolic link"},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir data;
    SaveSystem::ResetForTests(data.str(), [this](std::string_view line) { log.emplace_back(line); });
    SaveSystem::OnSaveProblem([this](Problem p) { told.push_back(p); });
    log.clear();
    told.clear();
    const std::string lockPath = data.str() + "/tavrindo.lock";
    c.make(lockPath);
    const auto kindBefore = fs::symlink_status(lockPath).type();

    const SaveSystem::Claim claim = SaveSystem::ClaimDataDirectory(std::chrono::milliseconds{50});
    EXPECT_EQ(claim.ownership, SaveSystem::Ownership::Unlocked);
    EXPECT_NE(claim.message.find(c.says), std::string::npos) << claim.message;
    EXPECT_NE(claim.message.find("this one plays without saving"), std::string::npos) << claim.message;
    EXPECT_FALSE(SaveSystem::Saving());
    for (int i = 0; i < 5; ++i) {
      SaveSystem::SaveSettingData(SettingData{7, false, "de"});
      SaveSystem::SaveAchievementsData(AchievementsData{{"0:45"}, {45}, {1}});
    }
    EXPECT_FALSE(fs::exists(SaveSystem::settingDataPath()));
    EXPECT_FALSE(fs::exists(SaveSystem::achievementsDataPath()));
    EXPECT_EQ(told, std::vector<Problem>{Problem::Failed});
    EXPECT_EQ(log.size(), 2u) << "one line for each record not saved";
    EXPECT_EQ(fs::symlink_status(lockPath).type(), kindBefore) << "left as it is";
    EXPECT_FALSE(fs::exists(target) && fs::file_size(target) != 0);
    // The save tool's lock, and a second game's, fail the same way.
    const DirectoryLock second = DirectoryLock::Acquire(data.str(), std::chrono::milliseconds{0});
    EXPECT_EQ(second.status(), DirectoryLock::Status::Failed);
    EXPECT_NE(second.error().find(c.says), std::string::npos) << second.error();
  }
}

// A lock file of another user cannot be opened for locking by this one: that game plays without
// saving too. Root opens every file, so the game plays as an ordinary user here.
TEST_F(RecordOwnerTest, ALockFileOfAnotherUserMeansThisGameDoesNotSave) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  const std::string lockPath = dir.str() + "/tavrindo.lock";
  testing::WriteFile(lockPath, "");
  ASSERT_EQ(chmod(lockPath.c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.str().c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    int problems = 0;
    SaveSystem::ResetForTests(dir.str());
    SaveSystem::OnSaveProblem([&](Problem p) { problems += p == Problem::Failed ? 1 : 100; });
    const SaveSystem::Claim claim = SaveSystem::ClaimDataDirectory();
    if (claim.ownership != SaveSystem::Ownership::Unlocked) _exit(11);
    if (claim.message.find("belongs to another user") == std::string::npos) _exit(12);
    for (int i = 0; i < 3; ++i) SaveSystem::SaveMenuData(MenuData{{0, 1}, {0}});
    _exit(problems == 1 ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no user to play as, 11: not unlocked, 12: not said why, 13: not one notice";
  EXPECT_FALSE(fs::exists(SaveSystem::menuDataPath())) << "the game of the other user saved";
}

// The owner keeps its lock on an open descriptor and checks, before it writes, that the file it
// locked is still the one at the name. Removed or replaced while it ran, with a new game holding
// the new file, the owner stops saving; with nobody holding one, it locks the name again.
TEST_F(RecordOwnerTest, ARemovedLockFileNeverMakesTwoOwners) {
  const std::string lockPath = dir.str() + "/tavrindo.lock";
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"removed", [&] { fs::remove(lockPath); }},
      {"replaced", [&] {
         testing::WriteFile(lockPath + ".new", "");
         fs::rename(lockPath + ".new", lockPath);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Another game starts after the change and owns the new file.
    SetUp();
    log.clear();
    told.clear();
    fs::remove(SaveSystem::settingDataPath());
    ASSERT_EQ(SaveSystem::ClaimDataDirectory().ownership, SaveSystem::Ownership::Owner);
    SaveSystem::SaveSettingData(SettingData{4, true, "en"});
    const std::string before = testing::ReadFile(SaveSystem::settingDataPath());
    c.change();
    DirectoryLock newGame = DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{0});
    ASSERT_EQ(newGame.status(), DirectoryLock::Status::Owned) << newGame.error();
    SaveSystem::SaveSettingData(SettingData{9, false, "fr"});
    SaveSystem::SaveSettingData(SettingData{9, false, "fr"});
    EXPECT_EQ(testing::ReadFile(SaveSystem::settingDataPath()), before) << "the old owner wrote after it lost the lock";
    EXPECT_FALSE(SaveSystem::Saving());
    EXPECT_EQ(told, std::vector<Problem>{Problem::NotOwner});
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("another game took over the records in " + dir.str()), std::string::npos) << log[0];
    newGame = DirectoryLock();

    // Nobody took it: the owner locks the name again at its next save and goes on saving.
    SetUp();
    log.clear();
    told.clear();
    ASSERT_EQ(SaveSystem::ClaimDataDirectory().ownership, SaveSystem::Ownership::Owner);
    c.change();
    SaveSystem::SaveSettingData(SettingData{6, true, "nl"});
    EXPECT_EQ(SaveSystem::LoadSettingData(), (SettingData{6, true, "nl"}));
    EXPECT_TRUE(SaveSystem::Saving());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{0}).status(), DirectoryLock::Status::Busy)
        << "the name is locked again";
  }
}

// The second game on a directory reads the records and changes nothing there: no save, no damaged
// file moved aside, no history kept aside; it says so once, and tells the player once.
TEST_F(RecordOwnerTest, ASecondGameReadsTheRecordsButNeverWritesThem) {
  SaveSystem::SaveSettingData(SettingData{7, false, "de"});
  const std::string settings = testing::ReadFile(SaveSystem::settingDataPath());
  testing::WriteFile(SaveSystem::menuDataPath(), "damaged");
  SaveSystem::SaveAchievementsData(AchievementsData{{"0:45", "0:50"}, {45}, {1, 2}});
  const std::string history = testing::ReadFile(SaveSystem::achievementsDataPath());
  ASSERT_TRUE(log.empty());

  DirectoryLock otherGame = DirectoryLock::Acquire(dir.str(), std::chrono::milliseconds{0});
  ASSERT_EQ(otherGame.status(), DirectoryLock::Status::Owned);
  const SaveSystem::Claim claim = SaveSystem::ClaimDataDirectory();
  EXPECT_EQ(claim.ownership, SaveSystem::Ownership::OtherOwner);
  EXPECT_NE(claim.message.find("another game is using the records in " + dir.str()), std::string::npos) << claim.message;
  EXPECT_FALSE(SaveSystem::Saving());

  EXPECT_EQ(SaveSystem::LoadSettingData(), (SettingData{7, false, "de"}));
  EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{});
  EXPECT_EQ(SaveSystem::LoadAchievementsData().levelIds, std::vector<std::int32_t>{1});
  for (int i = 0; i < 10; ++i) {
    SaveSystem::SaveSettingData(SettingData{3, true, "fr"});
    SaveSystem::SaveMenuData(MenuData{{0, 1}, {0}});
  }
  EXPECT_EQ(testing::ReadFile(SaveSystem::settingDataPath()), settings);
  EXPECT_EQ(testing::ReadFile(SaveSystem::menuDataPath()), "damaged");
  EXPECT_EQ(testing::ReadFile(SaveSystem::achievementsDataPath()), history);
  EXPECT_EQ(Files(), (std::vector<std::string>{"achievements.data", "menu.data", "setting.data", "tavrindo.lock"}));
  EXPECT_EQ(told, std::vector<Problem>{Problem::NotOwner});
  // One line each: the damaged progress, the uneven history, the settings and progress not saved.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(RecordOwnerTest, TheOwnerClearsWhatSavesCutShortLeftBehind) {
  for (const char* name : {"menu.data.tmp", "menu.data.tmp.4242.7", "setting.data.tmp.1.0", "menu.data.tmpfile", "notes.tmp.1"})
    testing::WriteFile(dir.path() / name, "left over");
  const SaveSystem::Claim claim = SaveSystem::ClaimDataDirectory();
  EXPECT_EQ(claim.ownership, SaveSystem::Ownership::Owner) << claim.message;
  EXPECT_EQ(Files(), (std::vector<std::string>{"menu.data.tmpfile", "notes.tmp.1", "tavrindo.lock"}));
  EXPECT_TRUE(log.empty());
}

// A link planted where a temporary file used to be created is never written through.
TEST_F(RecordOwnerTest, ASaveNeverWritesThroughAPlantedLink) {
  testing::TempDir elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  testing::WriteFile(victim, "precious");
  fs::create_symlink(victim, SaveSystem::achievementsDataPath() + ".tmp");
  SaveSystem::SaveAchievementsData(AchievementsData{{"0:45"}, {45}, {1}});
  EXPECT_EQ(testing::ReadFile(victim), "precious");
  EXPECT_EQ(SaveSystem::LoadAchievementsData(), (AchievementsData{{"0:45"}, {45}, {1}}));
}

// Two writers at once (two games before the lock, or the game and the save tool): every read sees
// one whole record of either, never an empty or a cut file.
TEST_F(RecordOwnerTest, TwoWritersAtOnceNeverTearARecord) {
  AchievementsData a, b;
  for (int i = 0; i < 2000; ++i) {
    a.achievementsTexts.push_back("0:" + std::to_string(10 + i % 90));
    a.achievementsSortingIds.push_back(10 + i % 90);
    a.levelIds.push_back(i % 26);
  }
  b.achievementsTexts = {"9:99"};
  b.achievementsSortingIds = {999};
  b.levelIds = {25};
  SaveSystem::SaveAchievementsData(a);
  std::vector<pid_t> writers;
  for (const AchievementsData* record : {&a, &b}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveSystem::ResetForTests(dir.str());
      for (int i = 0; i < 300; ++i) SaveSystem::SaveAchievementsData(*record);
      _exit(0);
    }
    writers.push_back(child);
  }
  int reads = 0, bad = 0;
  std::string firstBad;
  for (;;) {
    int done = 0;
    for (pid_t w : writers) done += waitpid(w, nullptr, WNOHANG) == w || kill(w, 0) != 0;
    const FileRead file = ReadWholeFile(SaveSystem::achievementsDataPath());
    ++reads;
    const Decoded<AchievementsData> d = DecodeRecord<AchievementsData>(file.bytes);
    if (file.status != FileRead::Status::Ok || !d || !(*d.value == a || *d.value == b)) {
      if (bad++ == 0) firstBad = file.error + d.error;
    }
    if (done == static_cast<int>(writers.size())) break;
  }
  for (pid_t w : writers) waitpid(w, nullptr, 0);
  EXPECT_EQ(bad, 0) << bad << " of " << reads << " reads were torn, the first: " << firstBad;
  EXPECT_EQ(Files(), std::vector<std::string>{"achievements.data"}) << "every temporary file is gone";
}

// What may stand where a record belongs: it loads as the defaults at once (nothing waits on a FIFO),
// is left as it is by every save, and is reported in one line.
TEST_F(RecordOwnerTest, SpecialFilesAndLinksAreNeverFollowedForWritingNorWaitedOn) {
  testing::TempDir elsewhere;
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
  } cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
      {"directory", [](const std::string& p) { fs::create_directory(p); }, "directory"},
      {"link to a directory", [&](const std::string& p) { fs::create_directory_symlink(elsewhere.path(), p); },
       "directory"},
      {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "device"},
      {"link to nothing", [&](const std::string& p) { fs::create_symlink(elsewhere.path() / "nothing", p); },
       "leads nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    log.clear();
    told.clear();
    const std::string path = SaveSystem::settingDataPath();
    fs::remove_all(path);
    c.make(path);
    const auto kindBefore = fs::symlink_status(path).type();
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{});
      SaveSystem::SaveSettingData(SettingData{9, false, "pl"});
    }
    EXPECT_EQ(fs::symlink_status(path).type(), kindBefore) << "left as it is";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("not a record file"), std::string::npos) << log[0];
    EXPECT_EQ(told, std::vector<Problem>{Problem::Failed});
  }
}

TEST_F(RecordOwnerTest, ALinkToARecordIsReadButNeverWrittenThrough) {
  testing::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "setting.data";
  testing::WriteFile(target, EncodeRecord(SettingData{4, false, "nl"}));
  const std::string bytes = testing::ReadFile(target);
  fs::create_symlink(target, SaveSystem::settingDataPath());
  EXPECT_EQ(SaveSystem::LoadSettingData(), (SettingData{4, false, "nl"}));
  SaveSystem::SaveSettingData(SettingData{9, true, "en"});
  SaveSystem::SaveSettingData(SettingData{9, true, "en"});
  EXPECT_TRUE(fs::is_symlink(SaveSystem::settingDataPath()));
  EXPECT_EQ(testing::ReadFile(target), bytes);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("symbolic link"), std::string::npos) << log[0];
}

// A record the game cannot read now (a permission taken away, a failing disk) still holds what the
// player did: the game plays on the defaults and never saves them over it.
TEST_F(RecordOwnerTest, AnUnreadableRecordIsNeverReplacedByTheDefaults) {
  const std::string path = SaveSystem::menuDataPath();
  SaveSystem::SaveMenuData(MenuData{{0, 1, 2, 3}, {0, 1, 2}});
  const std::string progress = testing::ReadFile(path);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.str().c_str(), 0777), 0);
  // Root reads every file: the game plays as an ordinary user here.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    std::vector<std::string> lines;
    int problems = 0;
    SaveSystem::ResetForTests(dir.str(), [&](std::string_view l) { lines.emplace_back(l); });
    SaveSystem::OnSaveProblem([&](Problem) { ++problems; });
    for (int i = 0; i < 30; ++i) {
      MenuData m = SaveSystem::LoadMenuData();
      if (!(m == MenuData{})) _exit(11);
      m.levelsUnlocked.push_back(1);
      SaveSystem::SaveMenuData(m);
    }
    if (lines.size() != 1 || lines[0].find("cannot read") == std::string::npos) _exit(12);
    _exit(problems == 1 ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no user to play as, 11: not the defaults, 12: not one line, 13: not one notice";
  chmod(path.c_str(), 0644);
  EXPECT_EQ(testing::ReadFile(path), progress);
  EXPECT_EQ(SaveSystem::LoadMenuData(), (MenuData{{0, 1, 2, 3}, {0, 1, 2}}));
}

}  // namespace
}  // namespace tav
