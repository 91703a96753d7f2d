/*
 * Answers from the environment, the C library and, outside the browser, a spawned opener program.
 */
#include "os/os.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace tav::os {

std::string UserDataDirectory(const std::string& org, const std::string& app) {
  namespace fs = std::filesystem;
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / org / app).string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / org / app).string();
  return {};
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

long LocalUtcOffsetMinutes(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // tm_gmtoff is in seconds east of UTC, daylight saving included: 19800 gives 330.
  return local.tm_gmtoff / 60;
}

bool OpenWithSystem(const std::string& link) {
#if defined(__EMSCRIPTEN__)
  (void)link;
  return false;
#else
#if defined(__APPLE__)
  std::string program = "open";
#else
  std::string program = "xdg-open";
#endif
  std::string arg = link;
  // The array wants writable strings, hence the copies above; no shell reads the link.
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait, which is then repeated. Waiting also keeps the finished child
  // from staying behind as a zombie.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace tav::os
