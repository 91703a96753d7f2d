#include "persistence/record_archive.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "util/span_bounds.h"
#include "util/utf8_path.h"

namespace tav {
namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50, kCentralSig = 0x02014b50, kEndSig = 0x06054b50;
constexpr std::size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day

std::uint32_t Crc32(std::string_view bytes) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
std::uint32_t Get16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
std::uint32_t Get32(std::string_view b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

struct RecordSlot {
  const char* name;  // the file's name in the data directory and in the archive
  std::function<const std::string&()> path;
  std::function<bool(std::string_view, std::string&)> check;  // the game's own reader
  std::function<std::string()> defaults;
  // The game's own record: packed where its file exists, and an archive made before it may lack
  // it (a restore then leaves the record as it is).
  bool optional = false;
};

template <class T>
bool Reads(std::string_view bytes, std::string& error) {
  Decoded<T> d = DecodeRecord<T>(bytes);
  if (!d) error = d.error;
  return static_cast<bool>(d);
}

const std::vector<RecordSlot>& Slots() {
  static const std::vector<RecordSlot> slots = {
      {"menu.data", &SaveSystem::menuDataPath, &Reads<MenuData>,
       [] { return EncodeRecord(SaveSystem::LoadMenuData()); }},
      {"achievements.data", &SaveSystem::achievementsDataPath, &Reads<AchievementsData>,
       [] { return EncodeRecord(SaveSystem::LoadAchievementsData()); }},
      {"setting.data", &SaveSystem::settingDataPath, &Reads<SettingData>,
       [] { return EncodeRecord(SaveSystem::LoadSettingData()); }},
      {"interstitial.data", &SaveSystem::interstitialDataPath, &Reads<InterstitialData>,
       [] { return EncodeRecord(SaveSystem::LoadInterstitialData()); }},
      {"dailyReactionPlatformer.data", &SaveSystem::dailyReactionPlatformerDataPath,
       &Reads<DailyReactionPlatformerData>, [] { return EncodeRecord(SaveSystem::LoadDailyReactionPlatformerData()); }},
      {"preferences.data", &SaveSystem::preferenceDataPath, &Reads<PreferenceData>,
       [] { return EncodeRecord(SaveSystem::LoadPreferenceData()); }, true},
  };
  return slots;
}

}  // namespace

std::string WriteStoredZip(const std::vector<ArchiveFile>& files) {
  std::string out, central;
  for (const ArchiveFile& f : files) {
    auto offset = static_cast<std::uint32_t>(out.size());
    std::uint32_t crc = Crc32(f.bytes);
    auto size = static_cast<std::uint32_t>(f.bytes.size());
    auto nameLen = static_cast<std::uint32_t>(f.name.size());
    Put32(out, kLocalSig);
    Put16(out, 10);  // version needed: stored files
    Put16(out, 0);   // flags
    Put16(out, 0);   // stored
    Put16(out, 0);   // time
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, nameLen);
    Put16(out, 0);
    out += f.name;
    out += f.bytes;

    Put32(central, kCentralSig);
    Put16(central, 20);  // made by: MS-DOS attributes, version 2.0
    Put16(central, 10);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, kDosDate);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, nameLen);
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += f.name;
  }
  auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, kEndSig);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(files.size()));
  Put16(out, static_cast<std::uint32_t>(files.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

ZipRead ReadStoredZip(std::string_view b) {
  ZipRead r;
  auto fail = [&r](ZipRead::Status s, std::string why) {
    r.status = s;
    r.detail = std::move(why);
    r.files.clear();
    return r;
  };
  if (b.size() < 4 || Get32(b, 0) != kLocalSig)
    return fail(b.size() >= 4 && Get32(b, 0) == kEndSig ? ZipRead::Status::Unsupported : ZipRead::Status::NotAnArchive,
                "the file is not a ZIP archive");
  if (b.size() < kEndSize) return fail(ZipRead::Status::Damaged, "the archive ends too early");
  // The end record: the last one in the file (a comment of up to 64 KiB may follow it).
  std::size_t end = std::string_view::npos;
  std::size_t lowest = b.size() > kEndSize + 0xFFFF ? b.size() - kEndSize - 0xFFFF : 0;
  for (std::size_t at = b.size() - kEndSize + 1; at-- > lowest;) {
    if (Get32(b, at) == kEndSig && at + kEndSize + Get16(b, at + 20) == b.size()) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) return fail(ZipRead::Status::Damaged, "the archive has no end record");
  std::uint32_t count = Get16(b, end + 10), centralSize = Get32(b, end + 12), centralAt = Get32(b, end + 16);
  if (Get16(b, end + 4) != 0 || Get16(b, end + 6) != 0 || Get16(b, end + 8) != count)
    return fail(ZipRead::Status::Unsupported, "the archive spans several disks");
  if (count == 0xFFFF || centralAt == 0xFFFFFFFFu) return fail(ZipRead::Status::Unsupported, "a ZIP64 archive");
  // Every offset and size below is checked as "fits in what is left", never as a sum, so that a
  // value near 4 GiB cannot wrap round in the page's 32-bit arithmetic.
  if (!SpanFits<std::size_t>(centralAt, centralSize, end))
    return fail(ZipRead::Status::Damaged, "the directory lies outside the archive");
  const std::size_t centralEnd = static_cast<std::size_t>(centralAt) + centralSize;
  std::size_t at = centralAt;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!SpanFits(at, kCentralSize, centralEnd) || Get32(b, at) != kCentralSig)
      return fail(ZipRead::Status::Damaged, "entry " + std::to_string(i + 1) + " of the directory is damaged");
    std::uint32_t flags = Get16(b, at + 8), method = Get16(b, at + 10), crc = Get32(b, at + 16);
    std::size_t packed = Get32(b, at + 20), size = Get32(b, at + 24);
    std::size_t nameLen = Get16(b, at + 28), extraLen = Get16(b, at + 30), commentLen = Get16(b, at + 32);
    std::size_t localAt = Get32(b, at + 42);
    // Each of the three lengths is at most 64 KiB, so their sum cannot wrap.
    if (!SpanFits(at + kCentralSize, nameLen + extraLen + commentLen, centralEnd))
      return fail(ZipRead::Status::Damaged, "entry " + std::to_string(i + 1) + " of the directory is cut short");
    std::string name(b.substr(at + kCentralSize, nameLen));
    at += kCentralSize + nameLen + extraLen + commentLen;
    if (flags & 1) return fail(ZipRead::Status::Unsupported, "\"" + name + "\" is encrypted");
    if (method != 0 || packed != size) return fail(ZipRead::Status::Unsupported, "\"" + name + "\" is compressed");
    // The files lie before the directory.
    if (!SpanFits(localAt, kLocalSize, static_cast<std::size_t>(centralAt)))
      return fail(ZipRead::Status::Damaged, "the header of \"" + name + "\" lies outside the archive");
    if (Get32(b, localAt) != kLocalSig) return fail(ZipRead::Status::Damaged, "the header of \"" + name + "\" is missing");
    std::size_t localExtra = std::size_t{Get16(b, localAt + 26)} + Get16(b, localAt + 28);
    if (!SpanFits(localAt + kLocalSize, localExtra, static_cast<std::size_t>(centralAt)))
      return fail(ZipRead::Status::Damaged, "the header of \"" + name + "\" is cut short");
    std::size_t dataAt = localAt + kLocalSize + localExtra;
    if (!SpanFits(dataAt, size, static_cast<std::size_t>(centralAt)))
      return fail(ZipRead::Status::Damaged, "\"" + name + "\" is cut short");
    std::string bytes(b.substr(dataAt, size));
    if (Crc32(bytes) != crc) return fail(ZipRead::Status::Damaged, "\"" + name + "\" fails its checksum");
    r.files.push_back({std::move(name), std::move(bytes)});
  }
  if (at != centralEnd) return fail(ZipRead::Status::Damaged, "the directory's size does not match its entries");
  r.status = ZipRead::Status::Ok;
  return r;
}

std::string PackRecords() {
  std::vector<ArchiveFile> files;
  for (const RecordSlot& slot : Slots()) {
    FileRead read = ReadWholeFile(slot.path());
    if (slot.optional && read.status == FileRead::Status::Missing) continue;
    std::string error;
    if (read.status == FileRead::Status::Ok && slot.check(read.bytes, error))
      files.push_back({slot.name, std::move(read.bytes)});
    else
      files.push_back({slot.name, slot.defaults()});
  }
  // The round log, once it holds anything, as one consistent file without a WAL (VACUUM INTO a
  // file of its own, which is read and removed again).
  if (RoundLog* log = RoundLog::Active(); log && std::filesystem::exists(PathFromUtf8(log->path()))) {
    const std::string copy = log->path() + ".pack";
    std::error_code ec;
    std::filesystem::remove(PathFromUtf8(copy), ec);
    std::string error;
    if (log->CopyTo(copy, &error)) {
      FileRead read = ReadWholeFile(copy);
      if (read.status == FileRead::Status::Ok) files.push_back({kRoundLogEntry, std::move(read.bytes)});
    }
    std::filesystem::remove(PathFromUtf8(copy), ec);
  }
  return WriteStoredZip(files);
}

namespace {

// Why a restore stops before it is done.
struct Refusal {
  RestoreResult result;
  std::string why;
};

// The archive's records by slot, and its round log.
struct Entries {
  std::vector<const ArchiveFile*> bySlot;
  const ArchiveFile* roundLog = nullptr;
};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Exactly the five records, each once, and the game's own and the round log at most once; then
// each record read by the game's own reader.
std::optional<Refusal> SortEntries(const ZipRead& zip, Entries& entries) {
  const auto& slots = Slots();
  entries.bySlot.assign(slots.size(), nullptr);
  for (const ArchiveFile& f : zip.files) {
    if (f.name == kRoundLogEntry) {
      if (entries.roundLog) return Refusal{RestoreResult::Foreign, Quoted(f.name) + " is in the archive twice"};
      entries.roundLog = &f;
      continue;
    }
    std::size_t i = 0;
    while (i < slots.size() && f.name != slots[i].name) ++i;
    if (i == slots.size()) return Refusal{RestoreResult::Foreign, Quoted(f.name) + " is not one of the game's records"};
    if (entries.bySlot[i]) return Refusal{RestoreResult::Foreign, Quoted(f.name) + " is in the archive twice"};
    entries.bySlot[i] = &f;
  }
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (!entries.bySlot[i] && !slots[i].optional) return Refusal{RestoreResult::Foreign, Quoted(slots[i].name) + " is missing"};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::string error;
    if (entries.bySlot[i] && !slots[i].check(entries.bySlot[i]->bytes, error))
      return Refusal{RestoreResult::Damaged, Quoted(slots[i].name) + " cannot be read: " + error};
  }
  return std::nullopt;
}

// The round log is checked whole before anything is replaced: SQLite's integrity check, its
// tables and a schema version this game knows. It is checked as a file of its own beside the
// log at `logPath`, removed again whatever the outcome.
std::optional<Refusal> CheckRoundLog(const ArchiveFile& roundLog, const std::string& logPath) {
  const std::string staged = logPath + ".restore";
  auto removeStaged = [&staged] {
    std::error_code ec;
    for (const char* side : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(PathFromUtf8(staged + side), ec);
  };
  removeStaged();  // what a restore cut short left
  WriteResult written = WriteFileAtomically(staged, roundLog.bytes);
  std::string error;
  const bool checked = (written.ok || written.replaced) && RoundLog::CheckFile(staged, &error);
  removeStaged();
  if (!written.ok && !written.replaced)
    return Refusal{RestoreResult::Failed, Quoted(kRoundLogEntry) + " could not be written: " + written.error};
  if (!checked) return Refusal{RestoreResult::Damaged, Quoted(kRoundLogEntry) + " cannot be read: " + error};
  return std::nullopt;
}

std::optional<Refusal> WriteRecords(const Entries& entries) {
  const auto& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!entries.bySlot[i]) continue;  // an older archive without the game's own record
    WriteResult written = WriteFileAtomically(slots[i].path(), entries.bySlot[i]->bytes);
    if (!written.ok && !written.replaced)
      return Refusal{RestoreResult::Failed, Quoted(slots[i].name) + " could not be written: " + written.error};
  }
  return std::nullopt;
}

}  // namespace

RestoreResult RestoreRecords(std::string_view archive, std::string* detail) {
  auto answer = [detail](Refusal r) {
    if (detail) *detail = std::move(r.why);
    return r.result;
  };
  if (archive.size() > kMaxRecordArchiveSize)
    return answer({RestoreResult::TooLarge, "the file has " + std::to_string(archive.size()) + " bytes, more than " +
                                                std::to_string(kMaxRecordArchiveSize)});
  ZipRead zip = ReadStoredZip(archive);
  if (zip.status == ZipRead::Status::NotAnArchive || zip.status == ZipRead::Status::Unsupported)
    return answer({RestoreResult::Foreign, zip.detail});
  if (zip.status == ZipRead::Status::Damaged) return answer({RestoreResult::Damaged, zip.detail});
  Entries entries;
  if (std::optional<Refusal> refused = SortEntries(zip, entries)) return answer(std::move(*refused));
  const std::string logPath =
      Utf8FromPath(PathFromUtf8(SaveSystem::settingDataPath()).parent_path() / RoundLog::kFileName);
  if (entries.roundLog)
    if (std::optional<Refusal> refused = CheckRoundLog(*entries.roundLog, logPath)) return answer(std::move(*refused));
  if (std::optional<Refusal> refused = WriteRecords(entries)) return answer(std::move(*refused));
  const ArchiveFile* roundLog = entries.roundLog;
  RoundLog* active = RoundLog::Active();
  std::string logError;
  const bool logPlaced = !roundLog || (active ? active->Replace(roundLog->bytes, &logError)
                                              : RoundLog::PutInPlace(logPath, roundLog->bytes, &logError));
  // The history came from the archive: the log follows it (an archive without a log keeps the
  // rounds played here, marked where the history no longer holds their attempts).
  if (active) active->Reconcile(SaveSystem::LoadAchievementsData());
  if (!logPlaced)
    return answer({RestoreResult::Failed, "the records were restored, but " + Quoted(kRoundLogEntry) +
                                              " could not be put in place: " + logError});
  return answer({RestoreResult::Restored, ""});
}

}  // namespace tav
