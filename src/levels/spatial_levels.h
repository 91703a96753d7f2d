#pragma once
// The spatial levels: recognising a turned pattern, spotting the cells that point another way,
// and reading two numbers at the edge of the field of view while looking at a red dot.

#include <array>
#include <vector>

#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// A 6 x 6 pattern, [row][column].
using Pattern = std::array<std::array<bool, 6>, 6>;

// Two patterns side by side: is the second a turned copy of the first (by 90, 180 or 270
// degrees), or a pattern of its own? A wrong answer fails.
class Rotated : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Rotated");
  static constexpr Color kOn{0, 1, 0, 1};   // a set cell
  static constexpr Color kOff{1, 1, 1, 1};  // an empty one
  Rotated();

  // The two patterns; each has exactly its 36 cell images as children, row by row.
  Object* image1 = nullptr;
  Object* image2 = nullptr;
  std::vector<Object*> answerButtons;  // by the answer: 0 different, 1 a turned copy
  bool equal = false;  // the second pattern is a turned copy of the first

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  // The match button passes 1, the no-match button 0.
  void ButtonClick(int equalInput);

  Pattern GiveRandomField();
  // The pattern turned by 90, 180 or 270 degrees; any other angle leaves it as it is.
  static Pattern RotateField(const Pattern& field, int rotation);
  void DrawFields(const Pattern& first, const Pattern& second);
};

// A picture pointing one way: its shape and how far it is turned (degrees, counter-clockwise).
struct PointingPicture {
  Picture picture = Picture::Triangle;
  float rotation = 0;
};

// Sixteen cells with a triangle each; two point another way than the rest. The player removes
// those two; any other cell removed costs only time.
class ExcessCells : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ExcessCells");
  static constexpr int kCells = 16;
  ExcessCells();

  // The cells, by index; each shows its triangle on a child named "Triangle".
  std::vector<Object*> cells;
  std::vector<PointingPicture> triangles;  // one per direction
  std::vector<int> cellsToRemove;          // the odd cells not yet removed

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  void ButtonClick(int id);
  void DrawCells();
};

// After a wait of 2.50 to 5.99 s two different numbers from 0 to 98 appear left and right of the
// red dot; the player taps the larger. A tap before the numbers, or on the smaller one, fails.
class PeripheralView : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("PeripheralView");
  static constexpr Color kFixationDot{1, 0, 0, 1};
  PeripheralView(Object& left, Object& right);

  // Set in the scene.
  Object& number1;  // the text of the left number
  Object& number2;  // the text of the right number
  bool isNumber1Greater = false;
  bool showedNumbers = false;
  float showNumbersTime = 0;  // seconds from the round's start to the numbers

  void StartNewLevel() override;
  void Update(float dt) override;
  // The left number's button passes 1, the right one's 0.
  void ButtonClick(int number1Click);
  void ShowNumbers();
};

const std::vector<const Localized*>& SpatialLevelTexts();

}  // namespace tav
