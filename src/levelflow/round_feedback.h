#pragma once
// What the player sees of an attempt besides the level itself: each round's result, large, while
// the next countdown runs (a fail as its penalty, "✖ +1:00", for the fail notice's second), a row
// of dots for the rounds of the attempt, and the list of the rounds on the end panel. It only
// watches GameUI: the flow, its timing and the records are GameUI's alone.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace tav {

class GameUI;

class RoundFeedback : public Component {
 public:
  // Set in the scene.
  GameUI* gameUI = nullptr;
  Object* result = nullptr;      // the large result over the countdown's veil
  Object* resultShadow = nullptr;  // the shadow of its card
  Object* resultText = nullptr;  // its text
  Object* resultNote = nullptr;  // the level's word under it (the stopwatch's early or late)
  Object* barResult = nullptr;   // the result in the top bar, with the countdown off
  Object* dots = nullptr;        // parent of the round dots (created at start, one per round)
  Object* roundList = nullptr;   // the attempt's rounds on the end panel

  // How long the top bar shows a result when no countdown follows, in seconds.
  static constexpr float kBarSeconds = 1.0f;

  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  // The text of one round's result: its result text, or the fail with its penalty.
  static std::string RoundText(int achievement, bool failed);

 private:
  void ShowDots();
  void ShowResult(bool shown);
  bool countdownOn_ = true;
  int rounds_ = 5;
  int seen_ = 0;
  std::vector<bool> failed_;
  float barTime_ = 0;
  size_t listed_ = 0;  // how many rounds the end panel's list holds
};

}  // namespace tav
