// Feeds arbitrary bytes to the five record decoders. A decoder must refuse or accept without a
// crash, a leak or undefined behaviour; whatever it accepts must write out and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/record_codec.h"

namespace {

template <class T>
void Check(std::string_view bytes) {
  tav::Decoded<T> d = tav::DecodeRecord<T>(bytes);
  if (!d) {
    if (d.error.empty()) std::abort();  // a refusal always says why
    return;
  }
  tav::Decoded<T> again = tav::DecodeRecord<T>(tav::EncodeRecord(*d.value));
  if (!again || !(*again.value == *d.value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check<tav::SettingData>(bytes);
  Check<tav::MenuData>(bytes);
  Check<tav::AchievementsData>(bytes);
  Check<tav::InterstitialData>(bytes);
  Check<tav::DailyReactionPlatformerData>(bytes);
  tav::Decoded<tav::AnyRecord> any = tav::DecodeAnyRecord(bytes);
  if (any.value.has_value() == !any.error.empty()) std::abort();
  return 0;
}
