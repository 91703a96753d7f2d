#pragma once
// The clocks a back-end gives the game: the system's own, and one that stands where it is set
// (a script's --now, the tests).

#include "engine/services.h"

namespace tav {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(UtcTime now) : now_(now) {}
  UtcTime NowUtc() override { return now_; }
  void Set(UtcTime t) { now_ = t; }
  void Advance(std::chrono::seconds s) { now_ += s; }

 private:
  UtcTime now_;
};

class SystemClock final : public Clock {
 public:
  UtcTime NowUtc() override;
};

}  // namespace tav
