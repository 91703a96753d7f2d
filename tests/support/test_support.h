#pragma once
// Shared helpers for the tests: fresh temporary directories and reading files.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tav::testing {

// A new empty directory under the system's temporary directory, removed when this goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);
// While it lives, no file of this process may grow beyond `bytes` (a write beyond fails with
// EFBIG, for root as well): a way to make a save fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long before_ = 0;
};
// Runs a shell command, returns its exit status; its standard output goes to `out` if given.
int RunCommand(const std::string& command, std::string* out = nullptr);

}  // namespace tav::testing
