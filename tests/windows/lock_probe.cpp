// What `flock -n FILE true` asks, answered the Windows way, for the end-to-end scripts under
// Wine: exits 0 when this process could take the game's lock on FILE (and lets it go at once),
// 1 when another process holds it, 2 when FILE cannot be opened.
#include <windows.h>

#include <shellapi.h>

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc != 2) return 2;
  HANDLE h = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 2;
  OVERLAPPED whole{};
  const BOOL locked = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole);
  if (locked) ::UnlockFileEx(h, 0, 1, 0, &whole);
  ::CloseHandle(h);
  return locked ? 0 : 1;
}
