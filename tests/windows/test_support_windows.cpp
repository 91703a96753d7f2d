// The tests' helpers on Windows: the same temporary directories and files, and commands through
// the command interpreter. A file size limit has no Windows counterpart; the tests that need one
// are left out of the Windows run (tests/windows/windows_tests.cmake).
#include "support/test_support.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace tav::testing {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / ("tavrindo-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

FileSizeLimit::FileSizeLimit(std::size_t bytes) { (void)bytes; }
FileSizeLimit::~FileSizeLimit() = default;

int RunCommand(const std::string& command, std::string* out) {
  FILE* pipe = _popen(command.c_str(), "rb");
  if (!pipe) return -1;
  std::array<char, 4096> buf;
  std::string text;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) text.append(buf.data(), n);
  const int status = _pclose(pipe);
  if (out) *out = text;
  return status;
}

}  // namespace tav::testing
