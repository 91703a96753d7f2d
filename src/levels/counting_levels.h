#pragma once
// The two counting levels: sixteen numbered buttons on a freshly shuffled 4 x 4 grid, tapped in
// order (up from 1, or down from 16); each right tap hides its button, a wrong one only costs time.

#include <array>
#include <vector>

#include "engine/object.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// The cell coordinates of the counting grid (x and y alike), in the buttons' parent's units.
inline constexpr std::array<float, 4> kCountingGridValues = {-75, -25, 25, 75};

class Counting : public TimedLevel {
 public:
  static constexpr int kLevelId = 0;

  std::vector<Object*> numberButtons;  // the button at position i stands for i + 1
  int nextNumber = 1;

  void Start() override;
  void StartNewLevel() override;
  void CheckLanguage() override;
  void PlaceButtonsRandomly();
  void ButtonClick(int number);
};

class CountingBackwards : public TimedLevel {
 public:
  static constexpr int kLevelId = 23;

  std::vector<Object*> numberButtons;  // the button at position i stands for i + 1
  int nextNumber = 16;

  void Start() override;
  void StartNewLevel() override;
  void CheckLanguage() override;
  void PlaceButtonsRandomly();
  void ButtonClick(int number);
};

const std::vector<const Localized*>& CountingLevelTexts();

}  // namespace tav
