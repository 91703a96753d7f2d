// Windows' side: UTF-16 at every call, UTF-8 for the rest of the game.
#include "os/os.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <ctime>

namespace tav::os {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Narrow(const wchar_t* wide) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
  s.pop_back();  // the terminating zero
  return s;
}

}  // namespace

std::string UserDataDirectory(const std::string& org, const std::string& app) {
  wchar_t* roaming = nullptr;
  std::string base;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) == S_OK) base = Narrow(roaming);
  ::CoTaskMemFree(roaming);
  if (base.empty()) {
    // Where the shell cannot answer (a service account), the environment may.
    if (const wchar_t* env = ::_wgetenv(L"APPDATA"); env && *env) base = Narrow(env);
  }
  if (base.empty()) return {};
  return base + "\\" + org + "\\" + app;
}

// The game is a windowed program, with no console of its own. Started from a command prompt
// without redirection, what it writes goes to that prompt's console.
static void ReachTheParentsConsole() {
  const auto unusable = [](DWORD which) {
    HANDLE h = ::GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE || ::GetFileType(h) == FILE_TYPE_UNKNOWN;
  };
  const bool out = unusable(STD_OUTPUT_HANDLE);
  const bool err = unusable(STD_ERROR_HANDLE);
  if ((!out && !err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (out) (void)std::freopen("CONOUT$", "w", stdout);
  if (err) (void)std::freopen("CONOUT$", "w", stderr);
}

std::vector<std::string> Arguments(int argc, char** argv) {
  ReachTheParentsConsole();
  ::_setmode(_fileno(stdin), _O_BINARY);
  ::_setmode(_fileno(stdout), _O_BINARY);
  ::_setmode(_fileno(stderr), _O_BINARY);
  // The narrow arguments are in the system's code page; the wide ones are what was typed.
  int n = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  std::vector<std::string> args;
  if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : args;
  for (int i = 1; i < n; ++i) args.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

long LocalUtcOffsetMinutes(std::int64_t secondsSinceEpoch) {
  // The local time's fields read back as if they were UTC: the difference is the offset.
  const __time64_t t = secondsSinceEpoch;
  std::tm local{};
  if (::_localtime64_s(&local, &t) != 0) return 0;
  const __time64_t asUtc = ::_mkgmtime64(&local);
  if (asUtc == -1) return 0;
  return static_cast<long>((asUtc - t) / 60);
}

bool OpenWithSystem(const std::string& link) {
  // Above 32 means the shell found a handler for the link and handed it over.
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", Wide(link).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace tav::os
