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

// The round both counting levels share: `step` +1 counts up from 1, -1 down from the number of
// buttons.
class CountingLevel : public TimedLevel {
 public:
  std::vector<Object*> numberButtons;  // the button at position i stands for i + 1
  int nextNumber = 1;

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  void PlaceButtonsRandomly();
  void ButtonClick(int number);

 protected:
  CountingLevel(int levelId, const Localized& description, int step);
  void OnStart() override;
  // Every counted tap, right or wrong, before it is checked.
  virtual void Counted(int /*number*/) {}

 private:
  int FirstNumber() const;
  bool Done() const;
  int step_;
};

class Counting : public CountingLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Counting");
  Counting();
};

class CountingBackwards : public CountingLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("CountingBackwards");
  CountingBackwards();

 protected:
  void Counted(int number) override;
};

const std::vector<const Localized*>& CountingLevelTexts();

}  // namespace tav
