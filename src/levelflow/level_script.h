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

// floor(t * 100) with the product in single precision: the result of a time in hundredths.
int ResultOfTime(float seconds);

}  // namespace tav
