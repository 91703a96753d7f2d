#pragma once
// The rules of one attempt at a level, on their own: no scene, no records. The rounds an attempt
// has finished (ended and failed alike), the one-second fail notice after a failed round, whether
// more rounds follow, the attempt's result, the verdict and what the progress lists gain when the
// target is reached. GameUI drives it from the level's reports and the frame; the tests drive it
// with numbers.

#include <cstdint>
#include <vector>

namespace tav {

class Attempt {
 public:
  // How long the fail notice shows before the attempt goes on, in seconds.
  static constexpr float kFailNoticeSeconds = 1.0f;

  enum class Verdict {
    NewLevelReached,  // the target was reached and the next level is newly open
    Completed,        // the target was reached and nothing newly opened
    NotReached,       // the target was missed
  };

  Attempt() = default;
  // An attempt that has finished these rounds already (for the tests and the text checks).
  explicit Attempt(std::vector<std::int32_t> rounds) : rounds_(std::move(rounds)) {}

  // A round ended with a result.
  void EndRound(std::int32_t achievement) { rounds_.push_back(achievement); }
  // A round failed: its penalty counts as its result, and the fail notice starts.
  void Fail(std::int32_t penalty, int levelId);
  // Adds a frame to the fail notice; true on the frame on which it has shown for a second, which
  // ends it.
  bool TickFailNotice(float dt);

  int absolvedRounds() const { return static_cast<int>(rounds_.size()); }
  const std::vector<std::int32_t>& roundAchievements() const { return rounds_; }
  bool failActive() const { return failActive_; }
  // The level id passed with the last fail.
  int failLevelId() const { return failLevelId_; }

  // Whether another round follows, with this many repetitions in the settings.
  bool RoundsLeft(int repetitions) const { return absolvedRounds() < repetitions; }
  // The attempt's result (AttemptAverage of the catalogue's result rules): the rounds' sum as
  // 32-bit integers add (wrapping) divided by the repetitions, truncating toward zero;
  // repetitions below 1 count as 1.
  std::int32_t Average(int repetitions) const;

  // An average at or below the target reaches it.
  static bool Reached(std::int32_t average, std::int32_t target) { return average <= target; }
  static Verdict Judge(std::int32_t average, std::int32_t target, bool newlyUnlocked);

  // Passing level passedLevelId: it joins the levels done (once), and the next one the levels
  // unlocked unless it is open already or there is no next among levelAmount. True when the next
  // level is newly open.
  static bool Unlock(std::vector<std::int32_t>& levelsDone, std::vector<std::int32_t>& levelsUnlocked,
                     int passedLevelId, int levelAmount);
  // Whether every level of levelAmount is among the levels done (in any order: an advert can
  // open a level without the ones before it).
  static bool AllDone(const std::vector<std::int32_t>& levelsDone, int levelAmount);

 private:
  std::vector<std::int32_t> rounds_;
  bool failActive_ = false;
  float failTime_ = 0;
  int failLevelId_ = 0;
};

}  // namespace tav
