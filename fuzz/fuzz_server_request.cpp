// Feeds arbitrary bytes to what the score server reads from a request: the attempt's JSON body,
// the install id header, a day and a number from the query, a client address and a forwarded
// one. Each must refuse with a reason or give values within the rules, without a crash, a hang
// or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "levelflow/catalogue.h"
#include "server/guard.h"
#include "server/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tav::server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int today = 20447;  // 2025-12-25: a fixed day, so a run repeats
  ParsedAttempt parsed = ParseAttempt(text, today);
  if (!parsed.attempt) {
    if (parsed.error.empty()) std::abort();  // a refusal always says why
  } else {
    const Attempt& a = *parsed.attempt;
    if (!IsBoard(a.level) || a.day > today || a.day < today - kRetentionDays) std::abort();
    Bounds b = BoundsOf(a.level);
    if (a.result < b.floor || a.result > b.ceiling) std::abort();
    if (a.level != kDaily) {
      if (a.rounds.size() < 3 || a.rounds.size() > 20) std::abort();
      if (tav::AttemptAverage(a.rounds, static_cast<std::int32_t>(a.rounds.size())) != a.result) std::abort();
    } else if (!a.rounds.empty()) {
      std::abort();
    }
    if (BinOf(a.level, a.result) < 0 || BinOf(a.level, a.result) >= BinCount(a.level)) std::abort();
  }
  if (auto id = NormalizeInstallId(text); id && id->size() != 32) std::abort();
  if (auto day = ParseDay(text); day && DayText(*day) != text) std::abort();
  if (auto n = ParseSmallNumber(text); n && (*n < 0 || std::to_string(*n).size() > text.size())) std::abort();
  (void)ClientPrefix(text);
  std::string forwarded(text);
  std::string client = ClientAddress("127.0.0.1", forwarded, "127.0.0.1");
  if (client != "127.0.0.1" && !ClientPrefix(client)) std::abort();
  (void)JsonDepth(text);
  return 0;
}
