#pragma once
// File names are UTF-8 strings throughout the game. A path made from one is the same bytes on
// POSIX systems and UTF-16 on Windows, where a plain std::string would be read in the system's
// code page ("Zoë" would not be found).

#include <filesystem>
#include <string>

namespace tav {

inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

}  // namespace tav
