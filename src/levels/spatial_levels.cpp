#include "levels/spatial_levels.h"

#include <string>

#include "engine/random.h"

namespace tav {
namespace {

constexpr Localized kPeripheralViewDescription{"PeripheralView.description",
    {"Look at the red dot. Then 2 numbers appear on the right and left. Touch the larger one.",
     "Look at the red dot. Then 2 numbers appear on the right and left. Tap the larger one.",
     "Mira el punto rojo. Entonces aparecerán dos números a la derecha y a la izquierda. Toca el número más grande.",
     "Regarde le point rouge. Deux chiffres apparaissent ensuite à droite et à gauche. Touche le plus grand.",
     "Sieh auf den roten Punkt. Es erscheinen anschließend rechts und links 2 Zahlen. Tippe die größere Zahl an.",
     "Se på den røde prik. Der vises to tal i højre og venstre side. Tryk på det største tal.",
     "Kijk naar de rode stip. Er verschijnen dan twee getallen aan de rechter- en linkerkant. Raak het grootste getal "
     "aan.",
     "Spójrz na czerwoną kropkę. Po prawej i lewej stronie pojawią się dwie liczby. Dotknij większej liczby.",
     "Veja-se o ponto vermelho. Dois números aparecerão então à direita e à esquerda. Toque no número maior.",
     "Olhe para o ponto vermelho. Dois números aparecerão então à direita e à esquerda. Toque no número maior."}};

void Show(Object* label, const std::string& s) {
  if (label) label->SetText(s);
}

}  // namespace

const std::vector<const Localized*>& SpatialLevelTexts() {
  static const std::vector<const Localized*> all = {&kPeripheralViewDescription};
  return all;
}

// ---- PeripheralView ----

PeripheralView::PeripheralView() : TimedLevel(kLevelId, kPeripheralViewDescription) {}

void PeripheralView::StartNewLevel() {
  BeginRound();
  showedNumbers = false;
  Generator random(*rt().services().seeds);
  showNumbersTime = static_cast<float>(random.Between(250, 599)) / 100.0f;
}

void PeripheralView::Update(float dt) {
  if (!Tick(dt)) return;
  if (time >= showNumbersTime && !showedNumbers) ShowNumbers();
}

void PeripheralView::ShowNumbers() {
  Generator random(*rt().services().seeds);
  int a = random.Between(0, 98);
  int b = random.Between(0, 98);
  while (b == a) b = random.Between(0, 98);
  Show(number1, std::to_string(a));
  Show(number2, std::to_string(b));
  // The reaction counts from the frame that shows the numbers, not including it.
  time = 0;
  showedNumbers = true;
  isNumber1Greater = a > b;
}

void PeripheralView::ButtonClick(int number1Click) {
  if (!Accepting()) return;
  Show(number1, "");
  Show(number2, "");
  // A tap before the numbers is a fail, whichever side it was on.
  Answer(showedNumbers && (number1Click == 1) == isNumber1Greater);
}

void PeripheralView::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("number1", number1);
  b.Field("number2", number2);
}

}  // namespace tav
