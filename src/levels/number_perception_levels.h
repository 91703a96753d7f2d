#pragma once
// The two number perception levels. HighestNumber shows five numbers on five buttons and wants
// the largest; CountDots shows three to nine dots among the fixed places of a dot field and four
// consecutive numbers, and wants the number of dots. The first tap ends the round: the time when
// right, the level's penalty when wrong.

#include <vector>

#include "engine/object.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

class HighestNumber : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("HighestNumber");
  static constexpr int kNumbers = 5;
  static constexpr int kLowest = 1000;
  static constexpr int kHighest = 99999;
  HighestNumber();

  std::vector<Object*> numberBtns;  // the five buttons' labels; button i answers ButtonClick(i)
  int highestNumberId = 0;          // the place of the largest number (the first, when it is shown twice)

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  void NewLevel();
  void ButtonClick(int id);
  // The place of the largest number; of two equal largest, the first.
  static int HighestPlace(const std::vector<int>& numbers);
};

class CountDots : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("CountDots");
  static constexpr int kFewest = 3;
  static constexpr int kMost = 9;
  CountDots();

  Object* dotGrid = nullptr;           // the dot field: each child is one dot's picture
  std::vector<Object*> dots;           // the children of dotGrid with a picture, in child order
  std::vector<Object*> answerButtons;  // the four buttons' labels; button i answers ButtonClick(i)
  int dotButtonId = 0;                 // the place of the button that carries the count

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  // Shows a new number of dots, each place as likely as any other, and the four candidates.
  void NewLevel();
  void ButtonClick(int id);

 protected:
  void OnStart() override;
};

const std::vector<const Localized*>& NumberPerceptionLevelTexts();

}  // namespace tav
