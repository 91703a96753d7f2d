#pragma once
// The two number memory levels: a random order of distinct digits to reproduce. MemorizeNumbers
// shows nine digits until the player hides them, then takes them back on a digit pad;
// NumberSequence shows six digits that stay in sight and takes them on six digit buttons. A wrong
// digit is ignored: it only costs time.

#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// The digits 1 to `count` in a random order, each once: every order equally likely. Each draw
// takes one of the digits still left, by its place among them in rising order.
std::vector<int> DrawDigitOrder(Generator& random, int count);

class MemorizeNumbers : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("MemorizeNumbers");
  static constexpr int kDigits = 9;
  MemorizeNumbers();

  std::vector<Object*> buttons;      // the digit pad; position n - 1 is digit n's button
  Object* numberText = nullptr;      // the digits to remember, later the digits typed so far
  Object* hideNumberText = nullptr;  // the hide button; its first child is its label
  std::vector<int> numbers;          // the round's digits in the order shown
  int progress = 0;                  // digits typed right so far

  void StartNewLevel() override;
  void CheckLanguage() override;
  void ListBindings(Bindings& b) const override;
  // Draws and shows the round's digits, with the pad hidden and the hide button shown.
  void NewLevel();
  // The digits go, the pad comes.
  void HideNumberText();
  void ButtonClick(int number);
};

class NumberSequence : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("NumberSequence");
  static constexpr int kDigits = 6;
  NumberSequence();

  std::vector<Object*> numberTexts;    // the shown digits, in reading order
  std::vector<Object*> numberButtons;  // position i is the button of digit i + 1
  std::vector<int> numberSequence;     // the round's digits in the order shown
  int currentIndex = 0;                // the place of the next digit to press

  void StartNewLevel() override;
  void ListBindings(Bindings& b) const override;
  void PrepareNewGame();
  void ClickNumber(int index);

 protected:
  void OnStart() override;

 private:
  // The digits still to press stand centred on the card, on the places the scene gave the row.
  void CentreRemaining();
  std::vector<float> places_;
};

// The hide button's label; the scene is built with the English one.
const Localized& HideButtonLabel();

const std::vector<const Localized*>& NumberMemoryLevelTexts();

}  // namespace tav
