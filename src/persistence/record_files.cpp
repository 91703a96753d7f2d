#include "persistence/record_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path) {
  FileRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      r.status = FileRead::Status::Missing;
    } else {
      r.error = Reason(errno);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = Reason(errno);
    ::close(fd);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.error = "not a regular file";
    ::close(fd);
    return r;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRecordFileSize) {
    r.status = FileRead::Status::TooLarge;
    r.error = "the file is " + std::to_string(st.st_size) + " bytes long, too large for a record";
    ::close(fd);
    return r;
  }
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

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp + ": " + Reason(errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    const std::string why = Reason(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return "cannot write " + temp + ": " + why;
  }
  if (::fsync(fd) != 0) {
    const std::string why = Reason(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return "cannot flush " + temp + ": " + why;
  }
  if (::close(fd) != 0) {
    const std::string why = Reason(errno);
    ::unlink(temp.c_str());
    return "cannot close " + temp + ": " + why;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = Reason(errno);
    ::unlink(temp.c_str());
    return "cannot rename " + temp + " to " + path + ": " + why;
  }
  // The rename itself reaches the disk with the directory.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
  for (int n = 0; n < 100000; ++n) {
    const std::string candidate = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
    // A hard link never replaces an existing name; where the file system has none, fall back to
    // checking the name first.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        const std::string why = Reason(errno);
        ::unlink(candidate.c_str());
        if (error) *error = "cannot remove " + path + ": " + why;
        return std::nullopt;
      }
      return candidate;
    }
    if (errno == EEXIST) continue;
    if (Exists(candidate)) continue;
    if (::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
    if (error) *error = "cannot rename " + path + " to " + candidate + ": " + Reason(errno);
    return std::nullopt;
  }
  if (error) *error = "no free name to move " + path + " aside";
  return std::nullopt;
}

}  // namespace tav
