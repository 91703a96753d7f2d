#pragma once
// The three search levels: nine buttons on a freshly shuffled 3 x 3 grid, one target shown
// beside it (a colour, a number word, a shape); the round's result is the time to the right tap.
// The grid shuffle here is shared with the counting levels.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/services.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// The cell coordinates of the search grid (x and y alike), in the buttons' parent's units.
inline constexpr std::array<float, 3> kSearchGridValues = {-60, 0, 60};

// The cells of a square grid, x outside and y inside: (v0, v0), (v0, v1), ... (vn, vn).
std::vector<Vec2> GridCells(std::span<const float> values);

// Puts the buttons on the cells in a uniformly random arrangement, one button per cell, then shows
// every button. Each button in list order takes a cell drawn from those still free. Extra buttons
// beyond the number of cells keep their places (a grid always holds one button per cell).
void PlaceButtonsOnGrid(const std::vector<Object*>& buttons, std::span<const float> values, SeedSource& seeds);

// What the three search levels share: each round shuffles the nine buttons on the grid and picks
// a target; the right tap reports the time, any other the level's penalty.
class SearchLevel : public TimedLevel {
 public:
  void StartNewLevel() override;
  void PlaceButtonsRandomly();
  // `answer` is what the tapped button stands for, in the level's own numbering.
  void ButtonClick(int answer);

 protected:
  using TimedLevel::TimedLevel;
  virtual const std::vector<Object*>& GridButtons() const = 0;
  // Draws the round's target and shows it beside the grid.
  virtual void ShowNewTarget() = 0;
  virtual int Target() const = 0;
  // The answer the first grid button stands for (a colour's index from 0, a number from 1).
  virtual int FirstAnswer() const { return 1; }
  Object* AnswerButton(int answer) const { return ElementAt(GridButtons(), answer - FirstAnswer()); }
};

class ColorSearch : public SearchLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ColorSearch");
  ColorSearch();
  // The nine colours, in button order.
  static constexpr std::array<Color, 9> kColors = {{{1, 0, 0, 1},
                                                    {1, 1, 0, 1},
                                                    {1, 0, 1, 1},
                                                    {0, 1, 0, 1},
                                                    {0, 0, 0, 1},
                                                    {0, 1, 1, 1},
                                                    {0, 0, 1, 1},
                                                    {1, 0.5f, 0, 1},
                                                    {0.5f, 0.5f, 0.5f, 1}}};
  // With the colour assist every colour has its sign, on its button and on the sample, in black
  // or white, whichever stands out more from that colour for every kind of colour vision. The
  // colours that the colour words also use keep the same signs there.
  static constexpr std::array<Picture, 9> kSigns = {{Picture::Triangle, Picture::Star, Picture::Heart,
                                                     Picture::Circle, Picture::Square, Picture::Moon,
                                                     Picture::Diamond, Picture::Ring, Picture::Cross}};
  static constexpr Color kSignBlack{0, 0, 0, 1};
  static constexpr Color kSignWhite{1, 1, 1, 1};
  static constexpr std::array<Color, 9> kSignInks = {
      {kSignWhite, kSignBlack, kSignBlack, kSignBlack, kSignWhite, kSignBlack, kSignWhite, kSignBlack, kSignBlack}};

  Object* colorViewer = nullptr;      // the sample field; its fill is the colour to find
  std::vector<Object*> colorButtons;  // the grid buttons; button i shows colors[i]
  std::vector<Color> colors;          // built when the scene starts
  int colorIndex = 0;
  bool colourAssist = false;
  Object* viewerSign = nullptr;  // with the assist: the sample's sign

  void SetColor();
  void ListBindings(Bindings& b) const override;
  bool colourAssisted() const override { return colourAssist; }

 protected:
  void OnStart() override;
  const std::vector<Object*>& GridButtons() const override { return colorButtons; }
  void ShowNewTarget() override { SetColor(); }
  int Target() const override { return colorIndex; }
  int FirstAnswer() const override { return 0; }
};

class NumberSearch : public SearchLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("NumberSearch");
  NumberSearch();

  Object* numberText = nullptr;        // shows the number to find as a word
  std::vector<Object*> numberButtons;  // the button at position n - 1 stands for n
  std::vector<std::string> numberTexts = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
  int numberToSearch = 1;

  void CheckLanguage() override;
  void SetNumberToFind();
  void ListBindings(Bindings& b) const override;

 protected:
  const std::vector<Object*>& GridButtons() const override { return numberButtons; }
  void ShowNewTarget() override { SetNumberToFind(); }
  int Target() const override { return numberToSearch; }
};

class ShapeSearch : public SearchLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ShapeSearch");
  ShapeSearch();

  Object* givenShape = nullptr;   // shows the shape to find
  std::vector<Object*> buttons;   // the button at position n - 1 shows shape n
  std::vector<tav::Picture> shapes;  // position n - 1: the picture of shape n
  int shapeIndexToSearch = 1;

  void SetNumberToFind();
  void ListBindings(Bindings& b) const override;

 protected:
  const std::vector<Object*>& GridButtons() const override { return buttons; }
  void ShowNewTarget() override { SetNumberToFind(); }
  int Target() const override { return shapeIndexToSearch; }
};

const std::vector<const Localized*>& SearchLevelTexts();

}  // namespace tav
