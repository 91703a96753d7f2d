#pragma once
// The spatial levels: reading two numbers at the edge of the field of view while looking at a
// red dot in the middle.

#include <vector>

#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// After a wait of 2.50 to 5.99 s two different numbers from 0 to 98 appear left and right of the
// red dot; the player taps the larger. A tap before the numbers, or on the smaller one, fails.
class PeripheralView : public TimedLevel {
 public:
  static constexpr int kLevelId = 2;
  static constexpr Color kFixationDot{1, 0, 0, 1};
  PeripheralView();

  Object* number1 = nullptr;  // the text of the left number
  Object* number2 = nullptr;  // the text of the right number
  bool isNumber1Greater = false;
  bool showedNumbers = false;
  float showNumbersTime = 0;  // seconds from the round's start to the numbers

  void StartNewLevel() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;
  // The left number's button passes 1, the right one's 0.
  void ButtonClick(int number1Click);
  void ShowNumbers();
};

const std::vector<const Localized*>& SpatialLevelTexts();

}  // namespace tav
