// The record files' edge and the system layer on Windows: one owner per data directory through
// LockFileEx, a lock file that cannot be swapped under its owner, a replace that leaves no
// temporary file, names with letters beyond ASCII, the data folder under %APPDATA%. Under Wine
// these test Wine's calls (and its rename), not NTFS itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "persistence/save_system.h"
#include "os/os.h"
#include "support/test_support.h"
#include "util/utf8_path.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Exercises the lock, the record files and the save system against real files, with a fresh
// temporary directory for each test that writes. Names lists a directory in sorted order, since
// the iterator promises none, and tests compare the list exactly, so a forgotten temporary file
// shows up as an extra entry. Several tests set up an obstacle through Win32 calls, such as an
// open handle or a link, and then check both the reported result and what is left on disk.
// SaveSystem is used through static calls, so tests that touch it reset it before and after.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(Utf8FromPath(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsRecordFiles, OneHandleAtATimeOwnsADataDirectory) {
  testing::TempDir dir;
  DirectoryLock first = DirectoryLock::Acquire(dir.str(), 0ms);
  ASSERT_EQ(first.status(), DirectoryLock::Status::Owned) << first.error();
  // Starts as true, so the false checked below shows that Recheck really wrote to it.
  bool retaken = true;
  EXPECT_EQ(first.Recheck(&retaken), DirectoryLock::Status::Owned);  // still the file at the name
  EXPECT_FALSE(retaken);
  // LockFileEx locks belong to a handle: a second open in the same process is another owner.
  const auto start = std::chrono::steady_clock::now();
  DirectoryLock second = DirectoryLock::Acquire(dir.str(), 100ms);
  EXPECT_EQ(second.status(), DirectoryLock::Status::Busy);
  // Asks for 90 ms although the wait is 100, which leaves room for coarse timers.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);  // it waited before it gave up
  // Assigning an empty lock lets the first one go. The second object is still alive here, so the
  // third can succeed only if a Busy result holds nothing.
  first = DirectoryLock();
  DirectoryLock third = DirectoryLock::Acquire(dir.str(), 0ms);
  EXPECT_EQ(third.status(), DirectoryLock::Status::Owned) << third.error();
}

// The lock is on the file, not on its name. If the name could be freed or given to another file, a
// second process could lock the new file and both would count as owners.
TEST(WindowsRecordFiles, TheOwnersLockFileCannotBeRemovedOrReplacedUnderIt) {
  testing::TempDir dir;
  DirectoryLock lock = DirectoryLock::Acquire(dir.str(), 0ms);
  ASSERT_EQ(lock.status(), DirectoryLock::Status::Owned) << lock.error();
  const std::wstring path = (dir.path() / DirectoryLock::kFileName).wstring();
  // Windows refuses to delete a file while a handle that does not share deletion is open on it.
  EXPECT_FALSE(::DeleteFileW(path.c_str()));
  testing::WriteFile(dir.path() / "other", "x");
  EXPECT_FALSE(::MoveFileExW((dir.path() / "other").wstring().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
  // After both attempts the name still leads to the locked file, so a newcomer finds it busy.
  EXPECT_EQ(DirectoryLock::Acquire(dir.str(), 0ms).status(), DirectoryLock::Status::Busy);
}

TEST(WindowsRecordFiles, ALockFileThatIsADirectoryIsRefusedWithAMessage) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / DirectoryLock::kFileName);
  DirectoryLock lock = DirectoryLock::Acquire(dir.str(), 0ms);
  // Failed, not Busy: no other owner exists, and waiting longer would not help.
  EXPECT_EQ(lock.status(), DirectoryLock::Status::Failed);
  EXPECT_NE(lock.error().find(std::string(DirectoryLock::kFileName) + " is a directory, not a lock file"), std::string::npos)
      << lock.error();
  // And a save is refused, said once, with the records left alone.
  SaveSystem::ResetForTests(dir.str());
  EXPECT_NE(SaveSystem::ClaimDataDirectory(0ms).ownership, SaveSystem::Ownership::Owner);
  // What the refused claim left in SaveSystem would otherwise last into the next test.
  SaveSystem::ResetForTests(dir.str());
}

TEST(WindowsRecordFiles, AReplaceLeavesTheNewBytesAndNoTemporaryFile) {
  testing::TempDir dir;
  const std::string path = dir.str() + "\\menu.data";
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok);
  // Far longer than the old three bytes, so a mix of old and new content would not compare equal
  // below.
  const WriteResult w = WriteFileAtomically(path, std::string(100000, 'n'));
  ASSERT_TRUE(w.ok) << w.error;
  const FileRead r = ReadWholeFile(path);
  ASSERT_EQ(r.status, FileRead::Status::Ok) << r.error;
  EXPECT_EQ(r.bytes, std::string(100000, 'n'));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"menu.data"});
}

// A replace that fails has to leave three things behind: the old bytes, no temporary file, and a
// reason for the caller.
TEST(WindowsRecordFiles, AFailedReplaceSaysWhyAndKeepsTheOldFile) {
  testing::TempDir dir;
  const std::string path = dir.str() + "\\menu.data";
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok);
  // A reader without delete sharing: Windows refuses to replace the file while it is open.
  HANDLE reader = ::CreateFileW(PathFromUtf8(path).wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  // Without this open handle the replace would go through and the test would prove nothing, so it
  // stops here.
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const WriteResult w = WriteFileAtomically(path, "new");
  ::CloseHandle(reader);
  EXPECT_FALSE(w.ok);
  // rfind with position 0 can match only at the start, so this checks that the cause begins with
  // the step that failed.
  EXPECT_EQ(w.cause.rfind("rename: ", 0), 0u) << w.cause;
  EXPECT_FALSE(w.error.empty());
  // Read only after the reader's handle is closed, so that handle has no part in the result.
  EXPECT_EQ(ReadWholeFile(path).bytes, "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"menu.data"});
}

TEST(WindowsRecordFiles, WhatIsNoFileIsToldApartFromWhatIsMissing) {
  testing::TempDir dir;
  fs::create_directory(dir.path() / "menu.data");
  const FileRead d = ReadWholeFile(dir.str() + "\\menu.data");
  EXPECT_EQ(d.status, FileRead::Status::NotRegular);
  EXPECT_EQ(d.error, "it is a directory");
  EXPECT_EQ(SpecialFileKind(dir.str() + "\\menu.data"), std::optional<std::string>("a directory"));
  EXPECT_EQ(ReadWholeFile(dir.str() + "\\setting.data").status, FileRead::Status::Missing);
  // Windows has a separate error code for a missing folder on the way to a file; both cases have
  // to come out as Missing.
  EXPECT_EQ(ReadWholeFile(dir.str() + "\\no\\such\\folder\\setting.data").status, FileRead::Status::Missing);
  // A missing file is not a special one, so there is no kind to name.
  EXPECT_EQ(SpecialFileKind(dir.str() + "\\setting.data"), std::nullopt);
}

TEST(WindowsRecordFiles, ALinkWhereARecordBelongsIsNeverFollowed) {
  testing::TempDir dir;
  testing::WriteFile(dir.path() / "elsewhere.data", "theirs");
  const fs::path link = dir.path() / "menu.data";
  // Making links needs a privilege or, with this flag, developer mode. Where neither is given the
  // test is skipped, since that says nothing about the record files.
  if (!::CreateSymbolicLinkW(link.wstring().c_str(), (dir.path() / "elsewhere.data").wstring().c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "this system makes no symbolic links for this user (error " << ::GetLastError() << ")";
  }
  const DWORD attributes = ::GetFileAttributesW(link.wstring().c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so the reparse bit alone would seem present after a
  // failed call; hence the separate comparison.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    GTEST_SKIP() << "this system's links are no reparse points";
  }
  EXPECT_EQ(SpecialFileKind(Utf8FromPath(link)), std::optional<std::string>("a symbolic link"));
  // The target is an ordinary readable file, so following the link would have given Ok and its
  // bytes.
  EXPECT_EQ(ReadWholeFile(Utf8FromPath(link)).status, FileRead::Status::NotRegular);
  EXPECT_EQ(testing::ReadFile(dir.path() / "elsewhere.data"), "theirs");
}

TEST(WindowsRecordFiles, ADamagedFileMovedAsideNeverOverwritesAnOlderOne) {
  testing::TempDir dir;
  const std::string path = dir.str() + "\\menu.data";
  testing::WriteFile(dir.path() / "menu.data.corrupt", "older");
  testing::WriteFile(dir.path() / "menu.data", "damaged");
  std::string error;
  const auto moved = MoveAside(path, &error);
  ASSERT_TRUE(moved) << error;
  // The plain .corrupt name is taken by the older file, so the first free number is used.
  EXPECT_EQ(*moved, path + ".corrupt.1");
  EXPECT_EQ(testing::ReadFile(dir.path() / "menu.data.corrupt"), "older");
  EXPECT_EQ(testing::ReadFile(dir.path() / "menu.data.corrupt.1"), "damaged");
  // The content is passed in, so it does not matter that menu.data itself has just been moved
  // away. With .corrupt and .corrupt.1 both taken, the copy becomes .corrupt.2.
  const auto copied = CopyAside(path, "again", &error);
  ASSERT_TRUE(copied) << error;
  EXPECT_EQ(*copied, path + ".corrupt.2");
}

TEST(WindowsRecordFiles, LeftoverTemporariesGoAndNothingElse) {
  testing::TempDir dir;
  // Only the second and third names are leftovers of menu.data. The fourth goes on after ".tmp"
  // without a dot, and the last belongs to another record.
  for (const char* name : {"menu.data", "menu.data.tmp", "menu.data.tmp.12.3", "menu.data.tmpx", "setting.data.tmp.1.1"})
    testing::WriteFile(dir.path() / name, "x");
  // Its name fits the pattern of a leftover, but it is a directory and has to stay. Of six
  // entries, two go and four remain.
  fs::create_directory(dir.path() / "menu.data.tmp.9.9");
  RemoveLeftoverTemporaries(dir.str() + "\\menu.data");
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"menu.data", "menu.data.tmp.9.9", "menu.data.tmpx", "setting.data.tmp.1.1"}));
}

// A player whose profile folder holds letters beyond ASCII keeps records like anyone else.
TEST(WindowsRecordFiles, RecordsLiveUnderFoldersNamedInAnyLanguage) {
  testing::TempDir dir;
  // Written as escaped UTF-8 bytes, so the names do not depend on the character set the compiler
  // assumes for the source.
  for (const std::string name : {"Zo\xC3\xAB", "\xC5\x81ukasz", "\xE5\xA4\xAA\xE9\x83\x8E"}) {
    const std::string folder = dir.str() + "\\" + name + "\\AppData\\tavrindo";
    SaveSystem::ResetForTests(folder);
    // Nothing in the test creates these folders, so becoming the owner also shows that missing
    // levels are made on the way.
    ASSERT_EQ(SaveSystem::ClaimDataDirectory(0ms).ownership, SaveSystem::Ownership::Owner) << name;
    SettingData s;
    s.language = "pl";
    s.repeatTraining = 4;
    SaveSystem::SaveSettingData(s);
    // Resets between save and load, so that the values have to come from the file and not from
    // what the save left in memory.
    SaveSystem::ResetForTests(folder);
    EXPECT_EQ(SaveSystem::LoadSettingData().language, std::optional<std::string>("pl")) << name;
    EXPECT_EQ(SaveSystem::LoadSettingData().repeatTraining, 4) << name;
    // The folder has its name in UTF-16 on disk, not the UTF-8 bytes read as another code page.
    const std::wstring wide = (dir.path() / PathFromUtf8(name) / "AppData" / "tavrindo" / "setting.data").wstring();
    EXPECT_NE(::GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES) << name;
    // Turns SaveSystem away from this folder before the next name is tried or the temporary
    // directory is removed.
    SaveSystem::ResetForTests(dir.str());
  }
}

TEST(WindowsSystem, TheDataFolderIsUnderTheRoamingApplicationData) {
  const std::string folder = os::UserDataDirectory("tavrindo", "Tavrindo");
  const wchar_t* appdata = ::_wgetenv(L"APPDATA");
  // Has to stop the test: building a path from a null pointer is undefined.
  ASSERT_NE(appdata, nullptr);
  // Compares paths, not strings, with the UTF-8 result converted first, so a profile folder with
  // letters beyond ASCII compares correctly too.
  EXPECT_EQ(PathFromUtf8(folder), fs::path(appdata) / "tavrindo" / "Tavrindo");
}

// Only the refusal is tried, since a link the shell accepts would start a program on the machine
// running the tests.
TEST(WindowsSystem, OnlyLinksTheShellCanOpenAreTakenAsOpened) {
  // A scheme nobody handles is refused by the shell; nothing is started.
  EXPECT_FALSE(os::OpenWithSystem("tavrindo-no-such-scheme-xyzzy:nothing"));
}

}  // namespace
}  // namespace tav
