#pragma once
// The two arithmetic levels. Maths shows an equation whose first operand is missing and four
// consecutive candidates for it; Compare shows a sum and a reference number, and asks whether the
// sum is smaller, equal or greater. The first answer ends the round: the time when right, the
// level's penalty when wrong.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// The place 0 to 3 of `value` among four consecutive candidates value - b ... value - b + 3 that
// all lie within lowest to highest: b is drawn from 0 to 3 again until they do. A value outside
// that range has no such place; it stands first.
int DrawCandidatePlace(Generator& random, int value, int lowest, int highest);

// One equation of Maths: "_" for the missing first operand, the operator, a one-digit second
// operand, "=", a one-digit result; and the digit that belongs in place of the "_".
struct MathsTask {
  std::string_view equation;
  int answer;
};

// The 94 equations in table order (two of them stand twice, so they come up twice as often).
std::span<const MathsTask> MathsTaskTable();

class Maths : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Maths");
  Maths();

  std::vector<Object*> answerBtns;  // the four answer buttons' labels; button i answers ButtonClick(i)
  Object* task = nullptr;           // shows the equation
  std::vector<std::string> tasks;   // built when the scene starts
  std::vector<int> answers;         // the solution of tasks[i]
  int rightAnswer = 0;              // the place of the button that carries the solution

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  void NewTask();
  void ButtonClick(int id);

 protected:
  void OnStart() override;
};

class Compare : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Compare");
  // The smallest reference number that leaves room for two summands of at least 20.
  static constexpr int kLeastReference = 40;
  Compare();

  Object* calculation = nullptr;     // shows the sum, as 37+25
  Object* referenceValue = nullptr;  // shows the reference number
  std::vector<Object*> signButtons;  // the three answers, each labelled with its sign
  std::vector<int> referenceValues;  // the pool of reference numbers, each at least 40
  std::string compare;               // the right sign of the round: "<", "=" or ">"

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  // The answer labelled `sign`.
  Object* SignButton(const std::string& sign) const;
  void NewTask();
  // The addition for the reference number: its sum is 1 to 10 above it for relation 0 (">"),
  // equal to it for 1 ("="), 1 to 10 below it for 2 ("<").
  static std::string CreateCalculation(int referenceValue, int compareMethod, Generator& random);
  void Answer(const std::string& answer);
};

const std::vector<const Localized*>& ArithmeticLevelTexts();

}  // namespace tav
