#pragma once
// What the player sees of an attempt besides the level itself: each round's result, large, while
// the next countdown runs, and in the top bar beside the round dots when no countdown follows; a
// fail as its penalty in the top bar for the fail notice's second, with the pressed element and
// the right answer marked on the play area itself; a row of dots for the rounds of the attempt,
// each coloured by its result against the target; the list of the rounds on the end panel; and a
// short flash on a press the level passes over. It only watches GameUI and the level: the flow,
// its timing and the records are GameUI's alone.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

class GameUI;

namespace feedbacktext {
// The fail notice of a press that came before the stimulus, over its penalty.
inline constexpr Localized kTooEarly{"RoundFeedback.tooEarly",
    {"Too early", "Too early", "Demasiado pronto", "Trop tôt", "Zu früh", "For tidligt", "Te vroeg",
     "Za wcześnie", "Cedo demais", "Cedo demais"},
    Same({kUs})};
}  // namespace feedbacktext

const std::vector<const Localized*>& RoundFeedbackTexts();

// Rims drawn on a level's own elements: a short fading flash on a press the level passes over,
// and the steady marks of a failed round. An element keeps its own rim underneath and gets it
// back when its last mark ends; a label is marked on the nearest of its parents with a picture
// (the button it is written on).
class PressSigns : public Component {
 public:
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kRimWidth = 14;

  void Update(float dt) override;
  void ListBindings(Bindings&) const override {}

  // A flash on `pressed`; a second press during one starts it again and counts again.
  void Flash(Object& pressed);
  // A steady rim until ClearMarks.
  void Mark(Object& element, Color color);
  void ClearMarks();
  // How many flashes were given in this scene (one per ignored press).
  int flashes() const { return flashes_; }
  // Whether a flash is showing on the element (or the picture a label is on).
  bool Flashing(const Object& element) const;
  // The element a mark on `o` goes to: itself when it has a picture, else its nearest parent
  // with one.
  static Object* Marked(Object* o);

 private:
  struct Rim {
    Object* object;
    Color color;
    float width;
    float flash = -1;  // seconds into a flash, -1 for none
    bool mark = false;
  };
  Rim& Take(Object& o);
  void Apply(Rim& r);
  std::vector<Rim> rims_;
  int flashes_ = 0;
};

class RoundFeedback : public Component {
 public:
  // Set in the scene.
  GameUI* gameUI = nullptr;
  PressSigns* signs = nullptr;
  Object* result = nullptr;      // the large result over the countdown's veil
  Object* resultShadow = nullptr;  // the shadow of its card
  Object* resultText = nullptr;  // its text
  Object* resultNote = nullptr;  // the level's word under it (the stopwatch's early or late)
  Object* barResult = nullptr;   // the result in the top bar, with the countdown off
  Object* failText = nullptr;    // the fail notice's text in the top bar: the penalty
  Object* dots = nullptr;        // parent of the round dots (created at start, one per round)
  Object* roundList = nullptr;   // the attempt's rounds on the end panel
  // The width the round dots keep to, under the title.
  float dotsWidth = 360;

  void Start() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;

  // The text of one round's result: its result text, or the fail with its penalty.
  static std::string RoundText(int achievement, bool failed);
  // The fail notice's text: the penalty, under "Too early" for a press before the stimulus.
  static std::string FailText(int penalty, bool early, int lang);

 private:
  void ShowDots();
  void ShowResult(bool shown);
  void MarkFail(const FailMark& mark);
  void ClearFail();
  bool countdownOn_ = true;
  int rounds_ = 5;
  int seen_ = 0;
  int lang_ = 0;
  float dotStep_ = 34, dotSize_ = 20;
  std::vector<bool> failed_;
  std::vector<bool> over_;  // each round over the level's target (a fail is too)
  std::vector<Object*> badges_;  // the crosses and ticks of a fail's marks
  bool marked_ = false;
  size_t listed_ = 0;  // how many rounds the end panel's list holds
};

}  // namespace tav
