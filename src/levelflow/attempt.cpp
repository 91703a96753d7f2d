/*
 * Keeps the state of one attempt and the rules that judge it. Finished and failed rounds share one
 * list, so a penalty weighs in the average like a result; Judge, Unlock and AllDone hold no state
 * and work on what the caller passes.
 */
#include "levelflow/attempt.h"

#include <algorithm>

#include "levelflow/catalogue.h"

namespace tav {

namespace {
bool Contains(const std::vector<std::int32_t>& v, std::int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

void Attempt::Fail(std::int32_t penalty, int levelId) {
  rounds_.push_back(penalty);
  failActive_ = true;
  failTime_ = 0;
  failLevelId_ = levelId;
}

bool Attempt::TickFailNotice(float dt) {
  if (!failActive_) return false;
  failTime_ += dt;
  if (failTime_ < kFailNoticeSeconds) return false;
  // Cleared before returning, so one fail gives true once.
  failActive_ = false;
  return true;
}

std::int32_t Attempt::Average(int repetitions) const { return AttemptAverage(rounds_, repetitions); }

Attempt::Verdict Attempt::Judge(std::int32_t average, std::int32_t target, bool newlyUnlocked) {
  if (!Reached(average, target)) return Verdict::NotReached;
  return newlyUnlocked ? Verdict::NewLevelReached : Verdict::Completed;
}

bool Attempt::Unlock(std::vector<std::int32_t>& levelsDone, std::vector<std::int32_t>& levelsUnlocked,
                     int passedLevelId, int levelAmount) {
  if (!Contains(levelsDone, passedLevelId)) levelsDone.push_back(passedLevelId);
  const int next = passedLevelId + 1;
  // With 26 levels, passing id 25 makes next 26, which is no level: nothing opens, but the pass is
  // already recorded above.
  if (Contains(levelsUnlocked, next) || next >= levelAmount) return false;
  levelsUnlocked.push_back(next);
  return true;
}

bool Attempt::AllDone(const std::vector<std::int32_t>& levelsDone, int levelAmount) {
  for (int id = 0; id < levelAmount; ++id)
    if (!Contains(levelsDone, id)) return false;
  return levelAmount > 0;
}

}  // namespace tav
