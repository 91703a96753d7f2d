#include "levelflow/level_script.h"

#include "levelflow/game_ui.h"
#include "common/profile.h"

namespace tav {

TimedLevel::TimedLevel(int levelId, const Localized& description) : levelId_(levelId), description_(&description) {
  levelDescription = std::string(description[kEn]);
}

void TimedLevel::Start() {
  gameUI->achievementToReach = info().achievementToReach;
  breakPossible = info().breakPossible;
  OnStart();
}

void TimedLevel::BeginRound() {
  running = true;
  time = 0;
  leftOutAtStart_ = rt().timeLeftOutCount();
}

bool TimedLevel::roundInterrupted() const { return rt().timeLeftOutCount() != leftOutAtStart_; }

void TimedLevel::Answer(bool right) {
  running = false;
  if (right) {
    gameUI->EndRound(ResultOfTime(time), levelId_);
  } else {
    gameUI->Fail(info().failPenalty, levelId_);
  }
}

void TimedLevel::EndRoundWith(int result) {
  running = false;
  gameUI->EndRound(result, levelId_);
}

std::optional<int> TimedLevel::ApplyDescription() {
  std::optional<int> lang = Profile::Language();
  if (lang) levelDescription = std::string((*description_)[*lang]);
  return lang;
}

void TimedLevel::ListBindings(Bindings& b) const { b.Field("gameUI", gameUI); }

}  // namespace tav
