// tavrindo-save: shows record files as JSON and writes them from JSON.
//
//   tavrindo-save dump FILE...   one JSON object per file, one per line
//   tavrindo-save write FILE     reads one JSON object on standard input, writes FILE atomically
//
// dump only reads: a damaged file is reported, never moved, and the values are shown exactly as the
// file holds them.
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "persistence/record_codec.h"
#include "persistence/record_files.h"
#include "persistence/record_json.h"

#ifndef TAVRINDO_VERSION
#define TAVRINDO_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tavrindo-save dump FILE...\n"
    "       tavrindo-save write FILE < RECORD.json\n"
    "       tavrindo-save --help | --version\n"
    "\n"
    "Shows and writes the game's record files (setting.data, menu.data, achievements.data,\n"
    "interstitial.data, dailyReactionPlatformer.data).\n"
    "\n"
    "  dump   prints each FILE as one JSON object on one line: \"class\" first, then every field in\n"
    "         file order, nulls as null. A missing or damaged file is reported on standard error,\n"
    "         the other files are still printed, and the exit status is 1. Files are only read.\n"
    "  write  reads one such JSON object on standard input and replaces FILE with that record\n"
    "         (through a temporary file, so FILE holds the old or the new record, never part of\n"
    "         one). Every field of the class must be given, no other key, integers within int32.\n"
    "         On any error nothing is written and the exit status is 1.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file or the input is bad, 2 on a usage error.\n";

void Error(const std::string& what) { std::cerr << "tavrindo-save: " << what << "\n"; }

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
    std::cout << tav::RecordToJson(*d.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"
              << std::flush;
  }
  return status;
}

int Write(const std::string& path) {
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(input);
  } catch (const nlohmann::json::parse_error& e) {
    Error(path + ": standard input is no JSON object: " + e.what());
    return 1;
  }
  tav::Decoded<tav::AnyRecord> record = tav::RecordFromJson(j);
  if (!record) {
    Error(path + ": " + record.error + "; nothing written");
    return 1;
  }
  std::string bytes;
  try {
    bytes = tav::EncodeRecord(*record.value);
  } catch (const std::exception& e) {
    Error(path + ": " + e.what() + "; nothing written");
    return 1;
  }
  if (std::optional<std::string> error = tav::WriteFileAtomically(path, bytes)) {
    Error(path + ": " + *error + "; nothing written");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view cmd = argc > 1 ? argv[1] : "";
  if (cmd == "--help" || cmd == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (cmd == "--version") {
    std::cout << "tavrindo-save " << TAVRINDO_VERSION << "\n";
    return 0;
  }
  if (cmd == "dump" && argc >= 3) return Dump(argc, argv);
  if (cmd == "write" && argc == 3) return Write(argv[2]);
  if (cmd.empty()) {
    Error("no command given");
  } else if (cmd == "dump") {
    Error("dump needs at least one FILE");
  } else if (cmd == "write") {
    Error("write needs exactly one FILE");
  } else {
    Error("unknown command \"" + std::string(cmd) + "\"");
  }
  std::cerr << kUsage;
  return 2;
}
