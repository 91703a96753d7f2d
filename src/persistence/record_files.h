#pragma once
// The file side of the records: reading a whole file without ever blocking on a special file,
// replacing a file atomically (a temporary file of its own in the same directory, flushed, renamed
// over the old one), moving or copying a damaged file aside under a name that never overwrites an
// older one, and the lock that makes one process the owner of a data directory.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tav {

struct FileRead {
  // TooLarge: the file exceeds kMaxRecordFileSize, far beyond any record the game writes.
  // NotRegular: a directory, a FIFO, a device or a socket (or a link to one) is at the path.
  // Failed: the file is there but cannot be read (a permission, an I/O error).
  enum class Status { Ok, Missing, TooLarge, NotRegular, Failed };
  Status status = Status::Failed;
  std::string bytes;
  std::string error;  // what is wrong, for every status but Ok and Missing
};

inline constexpr std::size_t kMaxRecordFileSize = std::size_t{256} << 20;

// Reads the file at `path`. A link is followed only to a regular file; a FIFO or a device is
// never waited on.
FileRead ReadWholeFile(const std::string& path);

// What is at `path` itself (a link is not followed): nullopt for nothing or a regular file,
// otherwise a few words for a message ("a symbolic link", "a directory", "a FIFO", ...).
std::optional<std::string> SpecialFileKind(const std::string& path);

struct WriteResult {
  bool ok = false;        // the file at the path holds the new bytes, on disk
  bool replaced = false;  // the file at the path holds the new bytes (perhaps not yet on disk)
  std::string error;      // what went wrong, when not ok
  std::string cause;      // the step and the system's reason, the same for every repetition
};

// Replaces the file at `path` with `bytes` so that a crash at any moment, or another writer at
// the same moment, leaves either the old or a whole new content. The temporary file is created
// exclusively, under a name no other save uses, and never through a link. The old file stays when
// it fails before the rename.
WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes);

// Renames `path` to path.corrupt, or path.corrupt.1, .2 ... whichever is free first. Returns the
// new name, or nullopt with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string* error);
// Writes `bytes` (what was read from `path`) to the first free name of the same series, leaving
// `path` as it is.
std::optional<std::string> CopyAside(const std::string& path, const std::string& bytes, std::string* error);

// Removes the temporary files that saves cut short (a kill, a power cut) left beside `path`.
// Only the owner of the directory calls it, when no save of its own is under way.
void RemoveLeftoverTemporaries(const std::string& path);

// An advisory lock on a lock file of its own in a data directory, held on an open descriptor until
// this goes away. The owner of a data directory is the one process that writes its records.
//
// The lock file is opened without following a link and must be a regular file; whatever else is
// at its name (a directory, a link, a FIFO, a file this user may not open) is a lock nobody can
// hold, and the caller then writes nothing. Someone may remove the file, or put another in its
// place, while the owner runs: a new game would then lock the new file and a second owner would
// be born. So the owner keeps the identity of the file it locked and checks it before it writes
// (`Recheck`); the same identity check follows every lock taken, for a file removed between the
// open and the lock.
class DirectoryLock {
 public:
  enum class Status { Owned, Busy, Failed };
  static constexpr const char* kFileName = "tavrindo.lock";

  // Tries to take the lock, waiting up to `wait` for another owner to let it go.
  static DirectoryLock Acquire(const std::string& directory, std::chrono::milliseconds wait);

  DirectoryLock() = default;
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  // For an owned lock: whether the file it holds is still the one at its name. When it is not
  // (removed, replaced), the lock is taken again at the name, at once: Owned when that worked
  // (`retaken` is then set), Busy when another process holds the new file, Failed when the name
  // holds no usable lock file now. A lock that is no longer Owned stays as it was left.
  Status Recheck(bool* retaken = nullptr);

  Status status() const { return status_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }  // for Failed, and after a Recheck that failed

 private:
  int fd_ = -1;
  Status status_ = Status::Failed;
  std::string directory_;
  std::string path_;
  std::string error_;
  // The identity of the locked file (device and inode).
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

}  // namespace tav
