/*
 * Reads, replaces and sets aside whole files with POSIX calls, and holds the flock that marks one
 * process as the owner of a directory. System call failures come back as a status and a text. A
 * save passes through a temporary file that is written, flushed, closed and renamed over the
 * target, after which the directory is flushed. The temporary names made by WriteFileAtomically
 * are the ones RemoveLeftoverTemporaries matches, so the two must change together. None of the
 * file functions looks at the lock: calling Acquire and Recheck before them is up to the caller.
 */
#include "persistence/record_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tav {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Works on the text alone: "a.dat" gives ".", "/a.dat" gives "/", and "/d/a.dat" gives "/d".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One write may take only part of the data, so the loop goes on from where it stopped. On false,
// errno is still that of the failed write, and callers build their message from it.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Errs on the side of "taken": a dangling link counts, and so does a name that cannot be examined,
// because MoveAside would otherwise rename over it.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The link case can come up only for a mode from lstat, since stat and fstat report what a link
// leads to.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// The next name of the series path.corrupt, path.corrupt.1, ...
std::string AsideName(const std::string& path, int n) {
  return path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
}

}  // namespace

std::optional<std::string> SpecialFileKind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a parent in the path is no directory, so nothing can be at the path
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return "something that cannot be examined (" + Reason(errno) + ")";
  }
  if (S_ISREG(st.st_mode)) return std::nullopt;
  return std::string(KindOf(st.st_mode));
}

FileRead ReadWholeFile(const std::string& path) {
  FileRead r;
  // What the path leads to is looked at before it is opened, so that no FIFO or device is ever
  // opened; the open itself never waits either, should one appear in between.
  struct stat st {};
  // stat follows links, so a link to a regular file passes. ENOENT then has two meanings, a
  // missing name or a link without a target, and the lstat below tells them apart.
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT && ::lstat(path.c_str(), &link) == 0) {
      r.status = FileRead::Status::NotRegular;
      r.error = "it is a symbolic link that leads nowhere";
    } else if (err == ENOENT) {
      r.status = FileRead::Status::Missing;
    } else if (err == ELOOP) {
      r.status = FileRead::Status::NotRegular;
      r.error = "it is a loop of symbolic links";
    } else {
      // The status stays at its default, Failed, here and in the other branches that set only the
      // error.
      r.error = Reason(err);
    }
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = FileRead::Status::NotRegular;
    r.error = std::string("it is ") + KindOf(st.st_mode);
    return r;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      r.status = FileRead::Status::Missing;
    } else {
      r.error = Reason(errno);
    }
    return r;
  }
  // The name may have come to mean another file since the stat above, so type and size are taken
  // again from the open descriptor, which can no longer change its file.
  if (::fstat(fd, &st) != 0) {
    r.error = Reason(errno);
    ::close(fd);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = FileRead::Status::NotRegular;
    r.error = std::string("it is ") + KindOf(st.st_mode);
    ::close(fd);
    return r;
  }
  // A file of exactly 256 << 20 = 268435456 bytes is still accepted; one byte more is refused
  // before anything is read.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRecordFileSize) {
    r.status = FileRead::Status::TooLarge;
    r.error = "the file is " + std::to_string(st.st_size) + " bytes long, too large for a record";
    ::close(fd);
    return r;
  }
  // The size is only a hint for the allocation. The loop reads until the end of the file, whatever
  // the length was at fstat.
  r.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = Reason(errno);
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    r.bytes.append(buf, static_cast<std::size_t>(n));
    // The file may grow while it is read, so the limit is checked again after each piece; the
    // excess held in memory is at most one 65536-byte buffer.
    if (r.bytes.size() > kMaxRecordFileSize) {
      r.status = FileRead::Status::TooLarge;
      r.error = "the file is too large for a record";
      r.bytes.clear();
      ::close(fd);
      return r;
    }
  }
  ::close(fd);
  r.status = FileRead::Status::Ok;
  return r;
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
  WriteResult r;
  // Returns a copy of the result as it stands, so a failure after the rename still carries
  // replaced = true. The cause leaves out the path and the temporary name, which differs from save
  // to save.
  auto fail = [&](const char* step, const std::string& what, int err) {
    r.cause = std::string(step) + ": " + Reason(err);
    r.error = what + ": " + Reason(err);
    return r;
  };
  // A name of its own for every save: the process id and a count, created exclusively, so two
  // writers never share a temporary file and a link planted under that name is never followed.
  static std::atomic<unsigned long> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    // For path "a.dat", process 812 and count 0 the name is "a.dat.tmp.812.0". A leftover of an
    // earlier process with the same id gives EEXIST, and the next count is tried.
    temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0 && errno != EEXIST) return fail("create", "cannot create " + temp, errno);
  }
  if (fd < 0) return fail("create", "cannot create a temporary file beside " + path, EEXIST);
  auto drop = [&](const char* step, const std::string& what) {
    // Saved first, because the close and unlink below may overwrite errno.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(step, what, err);
  };
  if (!WriteAll(fd, bytes.data(), bytes.size())) return drop("write", "cannot write " + temp);
  // The data must be on disk before the rename; otherwise a power cut could leave the new name
  // pointing to an empty or partial file.
  if (::fsync(fd) != 0) return drop("flush", "cannot flush " + temp);
  const int closed = ::close(fd);
  // Cleared even when close failed, so that drop does not close the number again; another thread
  // may have been given it by then.
  fd = -1;
  if (closed != 0) return drop("close", "cannot close " + temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    if (::unlink(temp.c_str()) != 0) {
      return fail("rename", "cannot rename " + temp + " to " + path + " (the new record stays in " + temp + ")", err);
    }
    return fail("rename", "cannot rename " + temp + " to " + path, err);
  }
  // From here on the old content is gone from the path, and a failure below concerns only whether
  // the rename survives a power cut.
  r.replaced = true;
  // The rename itself reaches the disk with the directory.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("flush directory", "the new record is in place, but its directory cannot be opened", errno);
  // EINVAL is what a file system without support for flushing a directory answers; the save then
  // counts as complete.
  if (::fsync(dir) != 0 && errno != EINVAL) {
    const int err = errno;
    ::close(dir);
    return fail("flush directory", "the new record is in place, but its directory cannot be flushed", err);
  }
  ::close(dir);
  r.ok = true;
  return r;
}

std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = AsideName(path, n);
    // A hard link never replaces an existing name; where the file system has none, fall back to
    // checking the name first.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      // When the old name cannot be removed, the new one is taken back, so the file does not stay
      // under both names.
      if (::unlink(path.c_str()) != 0) {
        const std::string why = Reason(errno);
        ::unlink(candidate.c_str());
        if (error) *error = "cannot remove " + path + ": " + why;
        return std::nullopt;
      }
      return candidate;
    }
    // EEXIST means that this name of the series is taken. Any other failure of link leads to the
    // rename, which replaces an existing target without asking, hence the check of the name before
    // it.
    if (errno == EEXIST) continue;
    if (Exists(candidate)) continue;
    if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
    if (error) *error = "cannot rename " + path + " to " + candidate + ": " + Reason(errno);
    return std::nullopt;
  }
  if (error) *error = "no free name to move " + path + " aside";
  return std::nullopt;
}

std::optional<std::string> CopyAside(const std::string& path, const std::string& bytes, std::string* error) {
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = AsideName(path, n);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = "cannot create " + candidate + ": " + Reason(errno);
      return std::nullopt;
    }
    // The flush is skipped when the write failed, so errno belongs to whichever step went wrong;
    // it is kept before close can change it.
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !written) {
      ::unlink(candidate.c_str());
      if (error) *error = "cannot write " + candidate + ": " + Reason(written ? errno : err);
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
  DIR* dir = ::opendir(dirName.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    // For "a.dat" this takes "a.dat.tmp" and "a.dat.tmp.812.0" but leaves "a.dat.tmpx" alone,
    // because of the dot after the stem. The process id is not looked at, so a save under way in
    // any process would lose its file.
    const std::string name = e->d_name;
    // NAME.tmp is what saves before the per-save names left; NAME.tmp.PID.N what they leave now.
    if (name != stem && name.rfind(stem + ".", 0) != 0) continue;
    const std::string full = dirName + "/" + name;
    struct stat st {};
    // lstat keeps links out, and directories and other special files stay too. A failed removal is
    // passed over silently.
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
  }
  ::closedir(dir);
}

namespace {

// Why the lock file at `path` cannot be opened for locking, in words that name what is there.
std::string LockOpenProblem(const std::string& path, int err) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return path + " is " + KindOf(st.st_mode) + ", not a lock file";
    if (err == EACCES && st.st_uid != ::geteuid()) {
      return "cannot open " + path + ": it belongs to another user (" + Reason(err) + ")";
    }
  }
  return "cannot open " + path + ": " + Reason(err);
}

// An inode number is unique only within its device, so both must agree.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

DirectoryLock DirectoryLock::Acquire(const std::string& directory, std::chrono::milliseconds wait) {
  DirectoryLock lock;
  lock.directory_ = directory;
  lock.path_ = directory + "/" + kFileName;
  // One deadline for all passes: starting again on a replaced file does not extend the wait.
  const auto end = std::chrono::steady_clock::now() + wait;
  // Each pass opens the file at the name and locks it; a pass whose file is no longer the one at
  // the name when it holds the lock (removed or replaced meanwhile) starts again.
  for (int pass = 0;; ++pass) {
    // No link is followed, and a FIFO put at the name does not hold the open.
    const int fd = ::open(lock.path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
      lock.error_ = LockOpenProblem(lock.path_, errno);
      return lock;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0) {
      lock.error_ = "cannot examine " + lock.path_ + ": " + Reason(errno);
      ::close(fd);
      return lock;
    }
    if (!S_ISREG(held.st_mode)) {
      lock.error_ = lock.path_ + " is " + KindOf(held.st_mode) + ", not a lock file";
      ::close(fd);
      return lock;
    }
    for (;;) {
      // The lock is polled without blocking, since flock has no timeout of its own.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        lock.error_ = "cannot lock " + lock.path_ + ": " + Reason(errno);
        ::close(fd);
        return lock;
      }
      // Checked after the attempt, so a wait of zero still tries once. With 100 ms and sleeps of
      // 20 ms there are about six attempts.
      if (std::chrono::steady_clock::now() >= end) {
        lock.status_ = Status::Busy;
        ::close(fd);
        return lock;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    struct stat named {};
    // A lock on a file that has lost its name keeps nobody out, as the next process would create
    // and lock a new one.
    if (::lstat(lock.path_.c_str(), &named) == 0 && SameFile(named, held)) {
      lock.fd_ = fd;
      // While fd_ stays open the inode is not given to another file, so Recheck can rely on these
      // two numbers.
      lock.device_ = static_cast<std::uint64_t>(held.st_dev);
      lock.inode_ = static_cast<std::uint64_t>(held.st_ino);
      lock.status_ = Status::Owned;
      return lock;
    }
    ::close(fd);
    if (pass >= 100) {
      lock.error_ = lock.path_ + " keeps being replaced while it is locked";
      return lock;
    }
  }
}

DirectoryLock::Status DirectoryLock::Recheck(bool* retaken) {
  if (retaken) *retaken = false;
  if (status_ != Status::Owned) return status_;
  struct stat named {};
  if (::lstat(path_.c_str(), &named) == 0 && static_cast<std::uint64_t>(named.st_dev) == device_ &&
      static_cast<std::uint64_t>(named.st_ino) == inode_) {
    return status_;
  }
  // The old descriptor stays open during this attempt, and a zero wait keeps the check before a
  // save from stalling.
  DirectoryLock again = Acquire(directory_, std::chrono::milliseconds{0});
  if (again.status() == Status::Owned) {
    *this = std::move(again);
    if (retaken) *retaken = true;
    return status_;
  }
  // What we held is no lock on the directory any more: let it go.
  const Status now = again.status();
  // Acquire leaves the error empty for Busy, so the text is made here, before the move below
  // replaces path_ and error_. That move also closes the old descriptor, as `again` holds none of
  // its own.
  std::string error = again.status() == Status::Busy ? path_ + " was removed or replaced, and another process holds the one there now"
                                                      : again.error();
  *this = std::move(again);
  status_ = now;
  error_ = std::move(error);
  return status_;
}

// The member defaults set fd_ to -1 before the assignment runs, so it finds nothing to close.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept { *this = std::move(other); }

// A lock already held here is released first. The source ends with fd_ = -1 and Failed, so its
// destructor cannot close the descriptor handed over; the self check keeps an object from closing
// its own.
DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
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

// Closing the descriptor gives up the flock. The lock file itself stays in the directory for the
// next owner to open.
DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tav
