#pragma once
// Shared helpers for the tests: fresh temporary directories and reading files.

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
// Runs a shell command, returns its exit status; its standard output goes to `out` if given.
int RunCommand(const std::string& command, std::string* out = nullptr);

}  // namespace tav::testing
