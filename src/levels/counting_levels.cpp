/*
 * Runs a round in which numbered buttons must be tapped in sequence, up or down by the sign of one
 * step. StartNewLevel places the buttons and resets nextNumber. Each accepted ButtonClick is
 * compared with nextNumber; a right one hides its button and moves nextNumber by the step, until
 * Done ends the round. The two levels differ in id, description and step, and the downward one
 * also logs its taps.
 */
#include "levels/counting_levels.h"

#include <string>

#include "levels/search_levels.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kCountingDescription{"Counting.description",
    {"Click on the number buttons in ascending order as fast as you can!",
     "Click the number buttons in ascending order as fast as you can!",
     "¡Haz clic en los botones numerados en orden ascendente lo más rápido que puedas!",
     "Clique sur les boutons numérotés dans l'ordre croissant aussi vite que tu peux!",
     "Klicke so schnell du kannst in aufsteigender Reihenfolge auf die Zahlenknöpfe!",
     "Klik på talknapperne i stigende rækkefølge så hurtigt, du kan!",
     "Klik zo snel als je kunt in oplopende volgorde op de cijferknoppen!",
     "Klikaj przyciski z liczbami w kolejności rosnącej tak szybko, jak potrafisz!",
     "Clica nos botões numerados por ordem crescente o mais depressa que conseguires!",
     "Clique nos botões numerados em ordem crescente o mais rápido que puder!"}};

constexpr Localized kCountingBackwardsDescription{"CountingBackwards.description",
    {"Click on the number buttons in descending order as fast as you can!",
     "Click the number buttons in descending order as fast as you can!",
     "¡Haz clic en los botones numerados en orden descendente lo más rápido que puedas!",
     "Clique sur les boutons numérotés dans l'ordre décroissant aussi vite que tu peux!",
     "Klicke so schnell du kannst in absteigender Reihenfolge auf die Zahlenknöpfe!",
     "Klik på talknapperne i faldende rækkefølge så hurtigt, du kan!",
     "Klik zo snel als je kunt in aflopende volgorde op de cijferknoppen!",
     "Klikaj przyciski z liczbami w kolejności malejącej tak szybko, jak potrafisz!",
     "Clica nos botões numerados por ordem decrescente o mais depressa que conseguires!",
     "Clique nos botões numerados em ordem decrescente o mais rápido que puder!"}};

// Numbers start at 1 and list positions at 0, hence the - 1. A number outside the list or a null
// entry is passed over.
void Hide(const std::vector<Object*>& buttons, int number) {
  if (number >= 1 && number <= static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(number - 1)])
    buttons[static_cast<size_t>(number - 1)]->SetShown(false);
}

}  // namespace

const std::vector<const Localized*>& CountingLevelTexts() {
  static const std::vector<const Localized*> all = {&kCountingDescription, &kCountingBackwardsDescription};
  return all;
}

// ---- Both counting levels ----

CountingLevel::CountingLevel(int levelId, const Localized& description, int step)
    : TimedLevel(levelId, description), step_(step) {}

int CountingLevel::FirstNumber() const { return step_ > 0 ? 1 : static_cast<int>(numberButtons.size()); }
// By then nextNumber has gone one step past the last button: with sixteen buttons, 17 when
// counting up and 0 when counting down.
bool CountingLevel::Done() const {
  return step_ > 0 ? nextNumber > static_cast<int>(numberButtons.size()) : nextNumber <= 0;
}

void CountingLevel::OnStart() {
  pause = false;
  // The buttons must be in the list by now, since counting down starts from its size; the member's
  // default of 1 would suit only counting up.
  nextNumber = FirstNumber();
}

void CountingLevel::StartNewLevel() {
  PlaceButtonsRandomly();
  BeginRound();
  nextNumber = FirstNumber();
}

void CountingLevel::PlaceButtonsRandomly() {
  PlaceButtonsOnGrid(numberButtons, kCountingGridValues, *rt().services().seeds);
}

void CountingLevel::ButtonClick(int number) {
  if (!Accepting()) return;
  // Called before the check and before nextNumber moves, so an override sees the tap beside the
  // number that was due.
  Counted(number);
  if (number != nextNumber) {
    // A wrong number only costs time; its button flashes so the player sees the press was taken.
    SignIgnored(ElementAt(numberButtons, number - 1));
    return;
  }
  Hide(numberButtons, number);
  nextNumber += step_;
  if (Done()) Answer(true);
}

void CountingLevel::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("numberButtons", numberButtons, 16);
}

Counting::Counting() : CountingLevel(kLevelId, kCountingDescription, +1) {}

CountingBackwards::CountingBackwards() : CountingLevel(kLevelId, kCountingBackwardsDescription, -1) {}

// Tapping 15 while 16 is due writes "15, hihi, 16"; a right tap shows the same number twice.
void CountingBackwards::Counted(int number) {
  rt().log().Write(std::to_string(number) + ", hihi, " + std::to_string(nextNumber));
}

}  // namespace tav
