#pragma once
// The records as one file a player can keep: an uncompressed ZIP archive of the five record
// files and, where the player has one, the game's own preferences.data, under their own names, in
// their own bytes. Reading one back checks everything before anything is replaced: the archive's
// form and checksums, the five names (and preferences.data, which an older archive lacks) and
// nothing else, and each record through the game's own reader.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct ArchiveFile {
  std::string name;
  std::string bytes;
};

// Far beyond the records of any player with a long round log (about 32 bytes a round, so a
// million rounds); a bigger file is refused before it is read.
inline constexpr std::size_t kMaxRecordArchiveSize = std::size_t{64} << 20;
// The round log's entry: in an archive where the game keeps one, and optional on restore.
inline constexpr const char* kRoundLogEntry = "rounds.sqlite";
inline constexpr const char* kRecordArchiveName = "tavrindo-records.zip";

// An archive of `files`, stored without compression.
std::string WriteStoredZip(const std::vector<ArchiveFile>& files);

struct ZipRead {
  enum class Status { Ok, NotAnArchive, Unsupported, Damaged };
  Status status = Status::Damaged;
  std::vector<ArchiveFile> files;
  std::string detail;
};
// Reads an archive whose files are stored without compression; anything else is refused.
ZipRead ReadStoredZip(std::string_view bytes);

// The records under the data directory as one archive: each file's own bytes, and the record's
// defaults where there is no file or it cannot be read (the game's own record goes only where its
// file exists).
std::string PackRecords();

enum class RestoreResult { Restored, TooLarge, Foreign, Damaged, Failed };
// Replaces the records with those in `archive` (an archive without preferences.data leaves it), or replaces nothing when the archive is too
// large, not an archive of the five records, or damaged. `detail` says why, for the log.
RestoreResult RestoreRecords(std::string_view archive, std::string* detail = nullptr);

}  // namespace tav
