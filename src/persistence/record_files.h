#pragma once
// The file side of the records: reading a whole file, replacing a file atomically (temporary file
// in the same directory, flushed to disk, renamed over the old one), and moving a damaged file
// aside under a name that never overwrites an older one.

#include <cstddef>
#include <optional>
#include <string>

namespace tav {

struct FileRead {
  // TooLarge: the file exceeds kMaxRecordFileSize, far beyond any record the game writes.
  enum class Status { Ok, Missing, TooLarge, Failed };
  Status status = Status::Failed;
  std::string bytes;
  std::string error;  // for Failed
};

inline constexpr std::size_t kMaxRecordFileSize = std::size_t{256} << 20;

FileRead ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the old or
// the new content. Returns an error text, or nullopt on success. The old file stays when it fails.
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& bytes);

// Renames `path` to path.corrupt, or path.corrupt.1, .2 ... whichever is free first. Returns the
// new name, or nullopt with `error` set.
std::optional<std::string> MoveAside(const std::string& path, std::string* error);

}  // namespace tav
