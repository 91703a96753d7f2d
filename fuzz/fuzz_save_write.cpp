// Feeds arbitrary text to what tavrindo-save write does with its standard input. It must refuse
// with a reason or give a record file, without a crash, a hang or undefined behaviour; a file it
// gives reads back as a record whose JSON gives the same file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/record_codec.h"
#include "persistence/record_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tav::Decoded<std::string> file = tav::RecordFileFromJson(text);
  if (!file) {
    if (file.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const tav::Decoded<tav::AnyRecord> record = tav::DecodeAnyRecord(*file.value);
  if (!record) std::abort();
  const std::string again = tav::RecordToJson(*record.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const tav::Decoded<std::string> same = tav::RecordFileFromJson(again);
  if (!same || *same.value != *file.value) std::abort();
  return 0;
}
