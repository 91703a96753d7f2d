#pragma once
// The two colour reaction levels: six dots at the edges that turn red one by one, and a colour
// word whose font colour may or may not be the colour it names.

#include <array>
#include <string>
#include <vector>

#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// Six grey dots turn red, each at its own moment from 2.00 to 5.99 s into the round; each red dot
// counts its reaction time until it is tapped. The round's result is the average over the six.
class ColorDot : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ColorDot");
  static constexpr int kDotCount = 6;
  static constexpr Color kWaiting{0.7372f, 0.7372f, 0.7372f, 1};
  static constexpr Color kTurned{1, 0, 0, 1};
  static constexpr Color kTapped{0, 1, 0, 1};
  using Dots = Elements<kDotCount>;
  explicit ColorDot(const Dots& sceneDots);

  const Dots dots;  // set in the scene; the press of dot i calls DotClick(i)
  std::vector<float> clickTimes;
  std::vector<float> timesToSwitch;
  std::vector<bool> switched;
  std::vector<bool> clicked;

  void StartNewLevel() override;
  void Update(float dt) override;
  void CheckButton(int id, float dt);
  void DotClick(int id);

 private:
  // Each red dot's reaction time runs on a clock of its own, read at the moment of its press.
  std::vector<RoundClock> dotClocks_;
};

// A colour word in a font colour, both drawn anew every 1.3 s until the word names its own
// colour; from then on the combination stays and the reaction time counts. A tap before that is
// a fail.
class ColorText : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("ColorText");
  static constexpr double kChangeSeconds = 1.3;
  // Entry i is the colour that word i names: green, red, black, blue, grey.
  static constexpr std::array<Color, 5> kColors = {{{0, 0.7843f, 0, 1},
                                                    {1, 0, 0, 1},
                                                    {0, 0, 0, 1},
                                                    {0, 0, 1, 1},
                                                    {0.5f, 0.5f, 0.5f, 1}}};
  // With the colour assist, each font colour also has its sign, drawn under the word in that
  // colour (in the order of kColors): the question no longer rests on telling the colours apart.
  static constexpr std::array<Picture, 5> kSigns = {
      {Picture::Circle, Picture::Triangle, Picture::Square, Picture::Diamond, Picture::Cross}};
  ColorText(Object& word, Object& card);

  // Set in the scene.
  Object& colorText;  // shows the word in its font colour
  Object& wordCard;   // the card the word is on
  bool colourAssist = false;
  Object* colourSign = nullptr;  // with the assist: the sign of the font colour, under the word
  std::array<Object*, 5> legendWords{};  // with the assist: the colour word beside each sign
  std::vector<std::string> colorTexts = {"GREEN", "RED", "BLACK", "BLUE", "GREY"};
  std::vector<Color> colors;  // built when the scene starts
  bool showedRightCombination = false;
  int differentVariations = 0;

  void StartNewLevel() override;
  void Update(float dt) override;
  void CheckLanguage() override;
  void ShowNewVariation();
  void ButtonClick();
  bool colourAssisted() const override { return colourAssist; }

 protected:
  void OnStart() override;
};

const std::vector<const Localized*>& ColorLevelTexts();

}  // namespace tav
