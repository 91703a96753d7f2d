// tavrindo-save: shows record files as JSON and writes them from JSON.
//
//   tavrindo-save dump FILE...   one JSON object per file, one per line
//   tavrindo-save write FILE     reads one JSON object on standard input, writes FILE atomically
//   tavrindo-save csv DIR [LEVEL]  the result history of DIR's records as CSV
//   tavrindo-save rounds DIR [LEVEL] [--json]  every round of DIR's round log as CSV or JSON lines
//
// dump only reads: a damaged file is reported, never moved, and the values are shown exactly as the
// file holds them.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "menu/history_csv.h"
#include "menu/rounds_export.h"
#include "menu/rounds_json.h"
#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "persistence/record_json.h"
#include "scenes/registry.h"
#include "os/os.h"
#include "util/printable.h"
#include "util/utf8_path.h"

#ifndef TAVRINDO_VERSION
#define TAVRINDO_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tavrindo-save dump FILE...\n"
    "   or: tavrindo-save write FILE < RECORD.json\n"
    "   or: tavrindo-save csv DIR [LEVEL]\n"
    "   or: tavrindo-save rounds DIR [LEVEL] [--json]\n"
    "   or: tavrindo-save --help | --version\n"
    "\n"
    "Shows and writes the game's record files (setting.data, menu.data, achievements.data,\n"
    "interstitial.data, dailyReactionPlatformer.data, and the game's own preferences.data).\n"
    "\n"
    "  dump   prints each FILE as one JSON object on one line: \"class\" first, then every field in\n"
    "         file order, nulls as null. A missing or damaged file is reported on standard error,\n"
    "         the other files are still printed, and the exit status is 1. Files are only read.\n"
    "  write  reads one such JSON object on standard input and replaces FILE with that record\n"
    "         (through a temporary file, so FILE holds the old or the new record, never part of\n"
    "         one). Every field of the class must be given once, no other key, integers within\n"
    "         int32, nothing after the object, the input at most 4 MiB (about 300 000 history\n"
    "         entries) and the record no larger than the game reads. While the game runs on FILE's\n"
    "         directory, write waits two seconds for it to end, then refuses; it refuses as well\n"
    "         when the directory's lock file cannot be held. On any error nothing is written and\n"
    "         the exit status is 1.\n"
    "\n"
    "  csv    prints the result history kept in DIR/achievements.data as CSV: a header row, then\n"
    "         one row per finished attempt in the order played (level id, the level's English\n"
    "         name, the result in hundredths, the result text, which attempt at the level it was).\n"
    "         With LEVEL (a level id, 0 for Level1 to 25), only that level's rows. No history file\n"
    "         is an empty history; a damaged one is reported and the exit status is 1, and so is a\n"
    "         DIR that is no folder.\n"
    "\n"
    "  rounds prints every round kept in DIR/rounds.sqlite, the round log, as CSV: a header row,\n"
    "         then one row per round in the order played (attempt, level id and English name, when\n"
    "         it started in UTC and the player's offset from UTC then, round, result in hundredths,\n"
    "         the unrounded seconds, failed, interrupted, penalty, the attempt's result and target,\n"
    "         passed, abandoned, countdown, input, game version, colour assist). With --json, one\n"
    "         JSON object per round and line with the same keys. With LEVEL only that level's rounds.\n"
    "         No log is no rounds; a damaged or foreign one is reported and the exit status is 1;\n"
    "         rounds with values out of range are left out and counted on standard error. Only reads.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file or the input is bad or the output cannot be written\n"
    "whole, 2 on a usage error.\n";

// Every message is one line, with whatever came from a file, the input or the command line
// escaped.
void Error(const std::string& what) { std::cerr << "tavrindo-save: " << tav::Printable(what) << "\n"; }

// How long write waits for the game to let the directory go.
constexpr std::chrono::milliseconds kLockWait{2000};
// The most JSON write reads: a history of some 300 000 attempts. Parsing takes up to about 33
// times the input (an array of zeros, the densest input), so the largest input stays near 140 MB.
constexpr std::size_t kMaxInput = std::size_t{4} << 20;

// What is printed goes out whole or the command fails: a backup cut short by a full disk or a
// closed pipe must not look made. The first failed write is kept, with the system's reason.
int outputError = 0;

void Print(std::string_view text) {
  if (outputError != 0 || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) outputError = errno != 0 ? errno : EIO;
}

void FlushOutput() {
  errno = 0;
  if (outputError == 0 && std::fflush(stdout) != 0) outputError = errno != 0 ? errno : EIO;
}

// Called once, after the last line: the final flush and close count as writes too.
int Finish(int status) {
  FlushOutput();
  errno = 0;
  if (std::fclose(stdout) != 0 && outputError == 0) outputError = errno != 0 ? errno : EIO;
  if (outputError == 0) return status;
  Error(std::string("cannot write standard output: ") + std::strerror(outputError) + "; what was printed is not whole");
  return 1;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int Dump(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    tav::FileRead file = tav::ReadWholeFile(path);
    switch (file.status) {
      case tav::FileRead::Status::Missing:
        Error(path + ": no such file");
        status = 1;
        continue;
      case tav::FileRead::Status::Failed:
      case tav::FileRead::Status::NotRegular:
      case tav::FileRead::Status::TooLarge:
        Error(path + ": cannot read: " + file.error);
        status = 1;
        continue;
      case tav::FileRead::Status::Ok: break;
    }
    tav::Decoded<tav::AnyRecord> d = tav::DecodeAnyRecord(file.bytes);
    if (!d) {
      Error(path + ": damaged: " + d.error);
      status = 1;
      continue;
    }
    Print(tav::RecordToJson(*d.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    FlushOutput();
  }
  return status;
}

bool ReadInput(std::string& input, std::string& error) {
  char buf[1 << 16];
  while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
    input.append(buf, static_cast<std::size_t>(std::cin.gcount()));
    if (input.size() > kMaxInput) {
      error = "standard input is more than " + std::to_string(kMaxInput) + " bytes, the most write reads";
      return false;
    }
  }
  return true;
}

int Write(const std::string& path) {
  std::string input, error;
  if (!ReadInput(input, error)) {
    Error(path + ": " + error + "; nothing written");
    return 1;
  }
  tav::Decoded<std::string> bytes = tav::RecordFileFromJson(input);
  if (!bytes) {
    Error(path + ": " + bytes.error + "; nothing written");
    return 1;
  }
  // The game owns its data directory while it runs: wait a moment for it, then refuse.
  const std::string dir = DirectoryOf(path);
  tav::DirectoryLock lock = tav::DirectoryLock::Acquire(dir, kLockWait);
  if (lock.status() == tav::DirectoryLock::Status::Busy) {
    Error(path + ": the game is running on the records in " + dir + " (" + lock.path() +
          " is locked); close it and try again; nothing written");
    return 1;
  }
  // A lock nobody can hold (something else at its name, a file of another user) keeps no game
  // out either: refuse rather than write beside one that may be running.
  if (lock.status() != tav::DirectoryLock::Status::Owned) {
    Error(path + ": the records in " + dir + " cannot be locked (" + lock.error() + "); nothing written");
    return 1;
  }
  if (std::optional<std::string> kind = tav::SpecialFileKind(path)) {
    Error(path + ": it is " + *kind + ", not a record file; it is left as it is; nothing written");
    return 1;
  }
  if (lock.Recheck() != tav::DirectoryLock::Status::Owned) {
    Error(path + ": the records in " + dir + " cannot be locked (" + lock.error() + "); nothing written");
    return 1;
  }
  const tav::WriteResult written = tav::WriteFileAtomically(path, *bytes.value);
  if (!written.ok) {
    Error(path + ": " + written.error + (written.replaced ? "; the new record is in place" : "; nothing written"));
    return 1;
  }
  return 0;
}

// A level id as given on the command line: a whole number from 0 to 25.
std::optional<int> LevelArgument(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > 25) return std::nullopt;
  return v;
}

int Csv(const std::string& dir, std::optional<std::string_view> levelText) {
  std::optional<int> level;
  if (levelText) {
    level = LevelArgument(*levelText);
    if (!level) {
      Error("\"" + tav::Clipped(*levelText) + "\" is not a level id (0 for Level1 to 25)");
      return 2;
    }
  }
  // A mistyped folder is no empty history.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(tav::PathFromUtf8(dir), ec);
  if (!std::filesystem::exists(st)) {
    Error(dir + ": no such folder (" + (ec ? ec.message() : std::string("No such file or directory")) + ")");
    return 1;
  }
  if (!std::filesystem::is_directory(st)) {
    Error(dir + ": not a folder of records");
    return 1;
  }
  const std::string path = dir + "/achievements.data";
  tav::FileRead file = tav::ReadWholeFile(path);
  tav::AchievementsData history;
  switch (file.status) {
    case tav::FileRead::Status::Missing: break;  // no attempt finished yet
    case tav::FileRead::Status::Failed:
    case tav::FileRead::Status::NotRegular:
    case tav::FileRead::Status::TooLarge:
      Error(path + ": cannot read: " + file.error);
      return 1;
    case tav::FileRead::Status::Ok: {
      tav::Decoded<tav::AchievementsData> d = tav::DecodeRecord<tav::AchievementsData>(file.bytes);
      if (!d) {
        Error(path + ": damaged: " + d.error);
        return 1;
      }
      history = *d.value;
      break;
    }
  }
  Print(tav::HistoryCsv(history, tav::LevelNames(), level));
  return 0;
}

int Rounds(const std::string& dir, std::optional<std::string_view> levelText, bool json) {
  std::optional<int> level;
  if (levelText) {
    level = LevelArgument(*levelText);
    if (!level) {
      Error("\"" + std::string(*levelText) + "\" is not a level id (0 for Level1 to 25)");
      return 2;
    }
  }
  // A mistyped folder is no empty log.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(tav::PathFromUtf8(dir), ec);
  if (!std::filesystem::exists(st)) {
    Error(dir + ": no such folder (" + (ec ? ec.message() : std::string("No such file or directory")) + ")");
    return 1;
  }
  if (!std::filesystem::is_directory(st)) {
    Error(dir + ": not a folder of records");
    return 1;
  }
  if (!json) Print(tav::RoundsCsvHeader());
  const tav::RoundLog::Read read = tav::RoundLog::ReadRounds(dir, level, [&](const tav::RoundRow& row) {
    Print(json ? tav::RoundJsonLine(row, tav::LevelNames()) : tav::RoundCsvRow(row, tav::LevelNames()));
  });
  if (!read.ok) {
    Error(read.error);
    return 1;
  }
  if (read.leftOut > 0)
    Error(dir + "/" + tav::RoundLog::kFileName + ": " + std::to_string(read.leftOut) +
          " rounds with values out of range were left out");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe or a file size limit is a failed write to report, not the end of the tool.
  tav::IgnoreWriteSignals();
  // The arguments as UTF-8 (on Windows the narrow ones are in the system's code page).
  std::vector<std::string> utf8 = tav::os::Arguments(argc, argv);
  utf8.insert(utf8.begin(), argc > 0 ? argv[0] : "tavrindo-save");
  std::vector<char*> pointers;
  for (std::string& a : utf8) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(utf8.size());
  argv = pointers.data();
  const std::string_view cmd = argc > 1 ? argv[1] : "";
  if (cmd == "--help" || cmd == "-h") {
    Print(kUsage);
    return Finish(0);
  }
  if (cmd == "--version") {
    Print(std::string("tavrindo-save ") + TAVRINDO_VERSION + "\n");
    return Finish(0);
  }
  if (cmd == "dump" && argc >= 3) return Finish(Dump(argc, argv));
  if (cmd == "write" && argc == 3) return Write(argv[2]);
  if (cmd == "csv" && (argc == 3 || argc == 4))
    return Finish(Csv(argv[2], argc == 4 ? std::optional<std::string_view>(argv[3]) : std::nullopt));
  if (cmd == "rounds") {
    std::vector<std::string_view> rest;
    bool json = false;
    for (int i = 2; i < argc; ++i) {
      if (std::string_view(argv[i]) == "--json") {
        json = true;
      } else {
        rest.emplace_back(argv[i]);
      }
    }
    if (rest.size() == 1 || rest.size() == 2)
      return Finish(Rounds(std::string(rest[0]),
                           rest.size() == 2 ? std::optional<std::string_view>(rest[1]) : std::nullopt, json));
    Error("rounds needs a DIR, at most one LEVEL and perhaps --json");
    std::cerr << kUsage;
    return 2;
  }
  if (cmd.empty()) {
    Error("no command given");
  } else if (cmd == "dump") {
    Error("dump needs at least one FILE");
  } else if (cmd == "write") {
    Error("write needs exactly one FILE");
  } else if (cmd == "csv") {
    Error("csv needs a DIR and at most one LEVEL");
  } else {
    Error("unknown command \"" + tav::Clipped(cmd) + "\"");
  }
  std::cerr << kUsage;
  return 2;
}
