// The record files' edge on Windows: the same promises as on POSIX systems, kept with Windows'
// own calls. Paths are UTF-8 inside the game and UTF-16 at every call here, so a player named
// "Zoë" or "Łukasz" keeps records under a profile folder that holds those letters. A reparse
// point (a symbolic link, a junction) where a record belongs is never followed.
#include "persistence/record_files.h"

#include <windows.h>

#include <io.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <thread>

namespace tav {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Narrow(const wchar_t* wide, int size) {
  if (size <= 0) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, size, s.data(), n, nullptr, nullptr);
  return s;
}

// The system's words for an error, in UTF-8, without the line break Windows ends them with.
std::string Reason(DWORD err) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, err,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string s = n > 0 ? Narrow(text, static_cast<int>(n)) : std::string();
  if (text) ::LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  if (s.empty()) s = "error " + std::to_string(err);
  return s;
}

bool IsMissing(DWORD err) {
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME ||
         err == ERROR_BAD_NETPATH;
}

std::size_t LastSlash(const std::string& path) { return path.find_last_of("/\\"); }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = LastSlash(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = LastSlash(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a path names when it is not a plain file, from its attributes (a reparse point is looked
// at, not through).
const char* KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a symbolic link";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a directory";
  if (attributes & FILE_ATTRIBUTE_DEVICE) return "a device";
  return nullptr;
}

bool WriteAll(HANDLE h, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(h, data, chunk, &written, nullptr)) return false;
    data += written;
    size -= written;
  }
  return true;
}

// A new file that was not there before; a link planted under its name is never followed.
HANDLE CreateNew(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::string AsideName(const std::string& path, int n) {
  return path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
}

// Which file a handle holds: its volume and its index there, as a device and an inode are.
struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE h, FileIdentity& id, DWORD* attributes = nullptr) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info)) return false;
  id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  if (attributes) *attributes = info.dwFileAttributes;
  return true;
}

// The identity of what is at `path` itself (a reparse point is looked at, not through).
bool IdentityAt(const std::wstring& path, FileIdentity& id) {
  HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IdentityOf(h, id);
  ::CloseHandle(h);
  return ok;
}

std::uint64_t FileIndex(const FileIdentity& id) { return (std::uint64_t{id.high} << 32) | id.low; }

}  // namespace

std::optional<std::string> SpecialFileKind(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD err = ::GetLastError();
    if (IsMissing(err)) return std::nullopt;
    return "something that cannot be examined (" + Reason(err) + ")";
  }
  if (const char* kind = KindOf(attributes)) return std::string(kind);
  return std::nullopt;
}

FileRead ReadWholeFile(const std::string& path) {
  FileRead r;
  const std::wstring wide = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD err = ::GetLastError();
    if (IsMissing(err)) {
      r.status = FileRead::Status::Missing;
    } else {
      r.error = Reason(err);
    }
    return r;
  }
  if (const char* kind = KindOf(attributes)) {
    r.status = FileRead::Status::NotRegular;
    r.error = std::string("it is ") + kind;
    return r;
  }
  // Opened without following a reparse point that appears in between; others may still read,
  // replace or remove the file meanwhile, as on POSIX systems.
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    if (IsMissing(err)) {
      r.status = FileRead::Status::Missing;
    } else {
      r.error = Reason(err);
    }
    return r;
  }
  FileIdentity id;
  DWORD opened = 0;
  if (::GetFileType(h) != FILE_TYPE_DISK || !IdentityOf(h, id, &opened) || KindOf(opened)) {
    r.status = FileRead::Status::NotRegular;
    r.error = std::string("it is ") + (KindOf(opened) ? KindOf(opened) : "not a regular file");
    ::CloseHandle(h);
    return r;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) {
    r.error = Reason(::GetLastError());
    ::CloseHandle(h);
    return r;
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxRecordFileSize) {
    r.status = FileRead::Status::TooLarge;
    r.error = "the file is " + std::to_string(size.QuadPart) + " bytes long, too large for a record";
    ::CloseHandle(h);
    return r;
  }
  r.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buf[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      r.error = Reason(::GetLastError());
      r.bytes.clear();
      ::CloseHandle(h);
      return r;
    }
    if (n == 0) break;
    r.bytes.append(buf, n);
    if (r.bytes.size() > kMaxRecordFileSize) {
      r.status = FileRead::Status::TooLarge;
      r.error = "the file is too large for a record";
      r.bytes.clear();
      ::CloseHandle(h);
      return r;
    }
  }
  ::CloseHandle(h);
  r.status = FileRead::Status::Ok;
  return r;
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
  WriteResult r;
  auto fail = [&](const char* step, const std::string& what, DWORD err) {
    r.cause = std::string(step) + ": " + Reason(err);
    r.error = what + ": " + Reason(err);
    return r;
  };
  // A name of its own for every save: the process id and a count, created as a new file, so two
  // writers never share a temporary file and a link planted under that name is never followed.
  static std::atomic<unsigned long> counter{0};
  std::string temp;
  std::wstring wideTemp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 1000 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = path + ".tmp." + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(counter.fetch_add(1));
    wideTemp = Wide(temp);
    h = CreateNew(wideTemp);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD err = ::GetLastError();
      if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return fail("create", "cannot create " + temp, err);
    }
  }
  if (h == INVALID_HANDLE_VALUE) return fail("create", "cannot create a temporary file beside " + path, ERROR_FILE_EXISTS);
  auto drop = [&](const char* step, const std::string& what) {
    const DWORD err = ::GetLastError();
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    ::DeleteFileW(wideTemp.c_str());
    return fail(step, what, err);
  };
  if (!WriteAll(h, bytes.data(), bytes.size())) return drop("write", "cannot write " + temp);
  if (!::FlushFileBuffers(h)) return drop("flush", "cannot flush " + temp);
  const BOOL closed = ::CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
  if (!closed) return drop("close", "cannot close " + temp);
  // The replace reaches the disk before the call returns. A reader that holds the old file open
  // (a virus scanner, a backup) can refuse it for a moment: a few short retries.
  const std::wstring target = Wide(path);
  DWORD err = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (::MoveFileExW(wideTemp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      r.replaced = true;
      r.ok = true;
      return r;
    }
    err = ::GetLastError();
    if (err != ERROR_ACCESS_DENIED && err != ERROR_SHARING_VIOLATION) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!::DeleteFileW(wideTemp.c_str())) {
    return fail("rename", "cannot rename " + temp + " to " + path + " (the new record stays in " + temp + ")", err);
  }
  return fail("rename", "cannot rename " + temp + " to " + path, err);
}

std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
  const std::wstring from = Wide(path);
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = AsideName(path, n);
    // Without the replace flag a move never overwrites an existing name.
    if (::MoveFileExW(from.c_str(), Wide(candidate).c_str(), MOVEFILE_WRITE_THROUGH)) return candidate;
    const DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) continue;
    if (error) *error = "cannot rename " + path + " to " + candidate + ": " + Reason(err);
    return std::nullopt;
  }
  if (error) *error = "no free name to move " + path + " aside";
  return std::nullopt;
}

std::optional<std::string> CopyAside(const std::string& path, const std::string& bytes, std::string* error) {
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = AsideName(path, n);
    const std::wstring wide = Wide(candidate);
    HANDLE h = CreateNew(wide);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) continue;
      if (error) *error = "cannot create " + candidate + ": " + Reason(err);
      return std::nullopt;
    }
    const bool written = WriteAll(h, bytes.data(), bytes.size()) && ::FlushFileBuffers(h);
    const DWORD err = ::GetLastError();
    if (!::CloseHandle(h) || !written) {
      ::DeleteFileW(wide.c_str());
      if (error) *error = "cannot write " + candidate + ": " + Reason(written ? ::GetLastError() : err);
      return std::nullopt;
    }
    return candidate;
  }
  if (error) *error = "no free name to keep a copy of " + path;
  return std::nullopt;
}

void RemoveLeftoverTemporaries(const std::string& path) {
  const std::string dirName = DirectoryOf(path);
  const std::string stem = BaseName(path) + ".tmp";
  WIN32_FIND_DATAW found{};
  HANDLE find = ::FindFirstFileW(Wide(dirName + "\\" + stem + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Narrow(found.cFileName, static_cast<int>(wcslen(found.cFileName)));
    // NAME.tmp is what saves before the per-save names left; NAME.tmp.PID.N what they leave now.
    if (name != stem && name.rfind(stem + ".", 0) != 0) continue;
    if (KindOf(found.dwFileAttributes)) continue;
    ::DeleteFileW(Wide(dirName + "\\" + name).c_str());
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

DirectoryLock DirectoryLock::Acquire(const std::string& directory, std::chrono::milliseconds wait) {
  DirectoryLock lock;
  lock.directory_ = directory;
  lock.path_ = directory + "/" + kFileName;
  const std::wstring wide = Wide(lock.path_);
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Open (or create) the lock file itself, never what a reparse point there leads to. While
    // any process has it open, nobody can remove or rename it (no delete sharing).
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_SHARING_VIOLATION && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      const DWORD there = ::GetFileAttributesW(wide.c_str());
      if (there != INVALID_FILE_ATTRIBUTES && KindOf(there)) {
        lock.error_ = lock.path_ + " is " + KindOf(there) + ", not a lock file";
      } else {
        lock.error_ = "cannot open " + lock.path_ + ": " + Reason(err);
      }
      return lock;
    }
    FileIdentity id;
    DWORD attributes = 0;
    if (::GetFileType(h) != FILE_TYPE_DISK || !IdentityOf(h, id, &attributes) || KindOf(attributes)) {
      lock.error_ = lock.path_ + " is " + (KindOf(attributes) ? KindOf(attributes) : "not a regular file") +
                    ", not a lock file";
      ::CloseHandle(h);
      return lock;
    }
    OVERLAPPED whole{};
    bool locked = false;
    for (;;) {
      if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        locked = true;
        break;
      }
      const DWORD err = ::GetLastError();
      if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
        lock.error_ = "cannot lock " + lock.path_ + ": " + Reason(err);
        ::CloseHandle(h);
        return lock;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!locked) {
      lock.status_ = Status::Busy;
      ::CloseHandle(h);
      return lock;
    }
    // The lock counts only if the name still leads to the file that was locked: one removed or
    // replaced between the open and the lock is a lock nobody else sees. Then try again.
    FileIdentity now;
    if (!IdentityAt(wide, now) || !(now == id)) {
      ::CloseHandle(h);
      if (std::chrono::steady_clock::now() >= end) {
        lock.error_ = lock.path_ + " keeps changing while it is being locked";
        return lock;
      }
      continue;
    }
    // The handle lives on as a C runtime descriptor, which the rest of the lock keeps and closes.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR);
    if (fd < 0) {
      ::CloseHandle(h);
      lock.error_ = "cannot keep the lock on " + lock.path_;
      return lock;
    }
    lock.fd_ = fd;
    lock.device_ = id.volume;
    lock.inode_ = FileIndex(id);
    lock.status_ = Status::Owned;
    return lock;
  }
}

DirectoryLock::Status DirectoryLock::Recheck(bool* retaken) {
  if (retaken) *retaken = false;
  if (status_ != Status::Owned) return status_;
  // While the owner holds it, Windows lets nobody remove or rename the lock file; the check
  // still runs, for a file system that does.
  FileIdentity named;
  if (IdentityAt(Wide(path_), named) && named.volume == device_ && FileIndex(named) == inode_) return status_;
  DirectoryLock again = Acquire(directory_, std::chrono::milliseconds{0});
  if (again.status() == Status::Owned) {
    *this = std::move(again);
    if (retaken) *retaken = true;
    return status_;
  }
  // What we held is no lock on the directory any more: let it go.
  const Status now = again.status();
  std::string error = again.status() == Status::Busy
                          ? path_ + " was removed or replaced, and another process holds the one there now"
                          : again.error();
  *this = std::move(again);
  status_ = now;
  error_ = std::move(error);
  return status_;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept { *this = std::move(other); }

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = other.fd_;
    status_ = other.status_;
    directory_ = std::move(other.directory_);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    device_ = other.device_;
    inode_ = other.inode_;
    other.fd_ = -1;
    other.status_ = Status::Failed;
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::_close(fd_);
}

}  // namespace tav
