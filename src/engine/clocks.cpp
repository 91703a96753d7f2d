/*
 * Reads the system's wall clock, dropping the fraction of a second.
 */
#include "engine/clocks.h"

namespace tav {

UtcTime SystemClock::NowUtc() {
  return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace tav
