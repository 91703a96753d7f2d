/*
 * Times a training round from its start to its reported result. BeginRound zeroes the clock and
 * lets input count; Answer or EndRoundAfter stops it and hands the result to gameUI. RoundClock
 * remembers the frame it was restarted in and what the last counted frame added, so a press can be
 * timed inside a frame instead of at its edge. Result seconds are stored before gameUI is called,
 * so they are already current during that call.
 */
#include "levelflow/level_script.h"

#include <algorithm>

#include "levelflow/game_ui.h"
#include "levelflow/round_feedback.h"
#include "common/profile.h"
#include "engine/runtime.h"

namespace tav {

// Only the address of the description is kept, and ApplyDescription reads it later, so the
// Localized must outlive the level.
TimedLevel::TimedLevel(int levelId, const Localized& description) : levelId_(levelId), description_(&description) {
  levelDescription = std::string(description[kEn]);
}

void TimedLevel::Start() {
  gameUI->achievementToReach = info().achievementToReach;
  breakPossible = info().breakPossible;
  OnStart();
}

void RoundClock::Restart(const Runtime& rt, float& clock) {
  clock = 0;
  zeroFrame_ = rt.frameCount();
  // The largest value stands for "no frame counted yet", so AtPress takes nothing back from the
  // clock until Advance has run.
  tickFrame_ = ~std::uint64_t{0};
  tickAdded_ = 0;
}

float RoundClock::Advance(const Runtime& rt, float dt) {
  std::uint64_t frame = rt.frameCount();
  float add = dt;
  if (rt.realMoments()) {
    if (frame == zeroFrame_) add = 0;  // not on screen before this frame is shown
    else if (frame == zeroFrame_ + 1) add = std::max(0.0f, dt - rt.shownLag());
  }
  tickFrame_ = frame;
  tickAdded_ = add;
  return add;
}

float RoundClock::AtPress(const Runtime& rt, float clock) const {
  if (!rt.realMoments()) return clock;
  std::uint64_t frame = rt.frameCount();
  // Pressed before the frame that starts the clock was even shown.
  if (frame == zeroFrame_) return 0;
  // The clock as this frame's span began, then the part of the span up to the press.
  float begun = tickFrame_ == frame ? clock - tickAdded_ : clock;
  // With the clock at 0.516 after this frame added 0.016, a press 0.010 into the span reads 0.500
  // + 0.010 = 0.510.
  float into = rt.pressSeconds();
  if (frame == zeroFrame_ + 1) into -= rt.shownLag();
  return std::max(0.0f, begun + into);
}

void TimedLevel::BeginRound() {
  running = true;
  failMark_ = {};
  RestartClock();
  resultSeconds_ = 0;
  // Only a change of this count matters: roundInterrupted compares it with the current one.
  leftOutAtStart_ = rt().interruptionCount();
}

void TimedLevel::RestartClock() { clock_.Restart(rt(), time); }

bool TimedLevel::roundInterrupted() const { return rt().interruptionCount() != leftOutAtStart_; }

void TimedLevel::Answer(bool right, FailMark mark) {
  // The press time must replace the frame's sum first, since the result seconds and the reported
  // time are both taken from it.
  time = PressTime();
  running = false;
  resultSeconds_ = time;
  failMark_ = right ? FailMark{} : mark;
  if (right) {
    gameUI->EndRound(ResultOfTime(time), levelId_);
  } else {
    gameUI->Fail(info().failPenalty, levelId_);
  }
}

void TimedLevel::EndRoundAfter(float seconds) {
  running = false;
  resultSeconds_ = seconds;
  gameUI->EndRound(ResultOfTime(seconds), levelId_);
}

void TimedLevel::SignIgnored(Object* pressed) {
  if (pressSigns && pressed) pressSigns->Flash(*pressed);
}

std::optional<int> TimedLevel::ApplyDescription() {
  std::optional<int> lang = Profile::Language();
  if (lang) levelDescription = std::string((*description_)[*lang]);
  return lang;
}

void TimedLevel::ListBindings(Bindings& b) const {
  b.Field("gameUI", gameUI);
  b.Field("pressSigns", pressSigns);
}

}  // namespace tav
