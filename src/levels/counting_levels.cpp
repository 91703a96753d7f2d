#include "levels/counting_levels.h"

#include <string>

#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levels/search_levels.h"
#include "persistence/save_system.h"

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

void Hide(const std::vector<Object*>& buttons, int number) {
  if (number >= 1 && number <= static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(number - 1)])
    buttons[static_cast<size_t>(number - 1)]->SetShown(false);
}

}  // namespace

const std::vector<const Localized*>& CountingLevelTexts() {
  static const std::vector<const Localized*> all = {&kCountingDescription, &kCountingBackwardsDescription};
  return all;
}

// ---- Counting ----

void Counting::Start() {
  pause = false;
  nextNumber = 1;
  gameUI->achievementToReach = Level(kLevelId).achievementToReach;
  breakPossible = false;
}

void Counting::StartNewLevel() {
  PlaceButtonsRandomly();
  running = true;
  time = 0;
  nextNumber = 1;
}

void Counting::PlaceButtonsRandomly() {
  PlaceButtonsOnGrid(numberButtons, kCountingGridValues, *rt().services().seeds);
}

void Counting::ButtonClick(int number) {
  if (!Accepting() || number != nextNumber) return;
  Hide(numberButtons, number);
  ++nextNumber;
  if (nextNumber > static_cast<int>(numberButtons.size())) {
    running = false;
    gameUI->EndRound(ResultOfTime(time), kLevelId);
  }
}

void Counting::CheckLanguage() {
  if (auto lang = LanguageIndex(SaveSystem::LoadSettingData().language)) levelDescription = kCountingDescription[*lang];
}

// ---- CountingBackwards ----

void CountingBackwards::Start() {
  pause = false;
  nextNumber = static_cast<int>(numberButtons.size());
  gameUI->achievementToReach = Level(kLevelId).achievementToReach;
  breakPossible = false;
}

void CountingBackwards::StartNewLevel() {
  PlaceButtonsRandomly();
  running = true;
  time = 0;
  nextNumber = static_cast<int>(numberButtons.size());
}

void CountingBackwards::PlaceButtonsRandomly() {
  PlaceButtonsOnGrid(numberButtons, kCountingGridValues, *rt().services().seeds);
}

void CountingBackwards::ButtonClick(int number) {
  if (!Accepting()) return;
  rt().log().Write(std::to_string(number) + ", hihi, " + std::to_string(nextNumber));
  if (number != nextNumber) return;
  Hide(numberButtons, number);
  --nextNumber;
  if (nextNumber <= 0) {
    running = false;
    gameUI->EndRound(ResultOfTime(time), kLevelId);
  }
}

void CountingBackwards::CheckLanguage() {
  if (auto lang = LanguageIndex(SaveSystem::LoadSettingData().language))
    levelDescription = kCountingBackwardsDescription[*lang];
}

}  // namespace tav
