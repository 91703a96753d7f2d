#pragma once
// The contract of every training level with the level controller.

#include <string>

#include "engine/runtime.h"

namespace tav {

class GameUI;

class LevelScript : public Component {
 public:
  GameUI* gameUI = nullptr;      // set in the scene; GameUI also writes it at scene start
  std::string levelDescription;  // the instruction on the start panel, written by CheckLanguage
  bool breakPossible = false;    // whether the pause dialog offers to continue

  virtual void Pause() = 0;
  virtual void PauseEnd() = 0;
  virtual void StartNewLevel() = 0;
  virtual void CheckLanguage() = 0;
};

// What every level keeps: a round in progress, a paused attempt, and a clock in seconds that
// grows by the frame's elapsed time only while a round runs and the attempt is not paused. Input
// counts only then too.
class TimedLevel : public LevelScript {
 public:
  bool running = false;
  bool pause = false;
  float time = 0;

  void Pause() override { pause = true; }
  void PauseEnd() override { pause = false; }
  // A level whose round needs nothing each frame but its clock keeps this one.
  void Update(float dt) override { Tick(dt); }

 protected:
  bool Accepting() const { return running && !pause; }
  // Adds the frame's time to the clock; false (and nothing added) while the clock stands.
  bool Tick(float dt) {
    if (!Accepting()) return false;
    time += dt;
    return true;
  }
};

// floor(t * 100) with the product in single precision: the result of a time in hundredths.
int ResultOfTime(float seconds);

}  // namespace tav
