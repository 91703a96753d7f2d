#pragma once
// The two plain visual reaction levels: wait for a colour change, tap as fast as possible.

#include <vector>

#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

class ColorChange : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ColorChange");
  explicit ColorChange(Object& frame);
  static constexpr Color kWaiting{0.9511f, 0.9511f, 0.9511f, 1};
  static constexpr Color kChanged{1, 0, 0, 1};

  Object& button;  // the frame the player taps (set in the scene)
  float switchTime = 0;
  bool switched = false;

  void Update(float dt) override;
  void StartNewLevel() override;
  void ButtonClick();
};

class FastClick : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("FastClick");
  using Fields = Elements<4>;
  explicit FastClick(const Fields& fields);
  static constexpr Color kWaiting{0.9f, 0.9f, 0.9f, 1};
  static constexpr Color kShown{0.3f, 0.3f, 0.5f, 1};

  const Fields btns;  // the four fields, by index (set in the scene)
  float timeToShow = 0;
  int btnIndex = 0;
  bool showed = false;

  void Update(float dt) override;
  void StartNewLevel() override;
  void ButtonClick(int index);
  void NewLevel();
  void ShowBtn();

 protected:
  void OnStart() override;
};

const std::vector<const Localized*>& VisualLevelTexts();

}  // namespace tav
