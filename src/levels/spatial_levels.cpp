/*
 * Runs the rounds of three levels: comparing two patterns, removing two odd cells from a board,
 * and tapping the larger of two numbers that appear after a delay. StartNewLevel opens a round
 * with BeginRound and draws random content, and the solution stays in a member (equal,
 * cellsToRemove or isNumber1Greater). ButtonClick drops taps while Accepting() is false, checks
 * the rest against that member and reports through Answer. The number level also overrides Update,
 * because its content appears partway through the round.
 */
#include "levels/spatial_levels.h"

#include <algorithm>
#include <string>

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The wordings stand in a fixed order: British and American English, Spanish, French, German,
// Danish, Dutch, Polish, European and Brazilian Portuguese. A language is picked by index, so the
// order must hold. Neighbouring literals without a comma form one entry; a comma between them
// would shift the languages after it.
constexpr Localized kRotatedDescription{"Rotated.description",
    {"Look at the two pictures on the right and left and decide if they match when rotated by any angle.",
     "Look at the two images on the right and left and decide if they match when rotated by any angle.",
     "Mira las dos imágenes de la derecha y de la izquierda y decide si coinciden al girarlas en cualquier ángulo.",
     "Regarde les deux images à droite et à gauche et décide si elles correspondent une fois tournées d'un angle "
     "quelconque.",
     "Sieh dir die beiden Bilder rechts und links an und entscheide, ob sie übereinstimmen, wenn man sie um einen "
     "beliebigen Winkel dreht.",
     "Se på de to billeder til højre og venstre, og afgør, om de passer sammen, når de drejes i en vilkårlig vinkel.",
     "Bekijk de twee afbeeldingen rechts en links en beslis of ze overeenkomen als je ze over een willekeurige hoek "
     "draait.",
     "Spójrz na dwa obrazki po prawej i lewej stronie i zdecyduj, czy pasują do siebie po obróceniu o dowolny kąt.",
     "Olha para as duas imagens à direita e à esquerda e decide se coincidem quando rodadas num ângulo qualquer.",
     "Olhe para as duas imagens à direita e à esquerda e decida se elas coincidem quando giradas em qualquer "
     "ângulo."}};

// The American wording repeats the first one word for word, which goes with the Same({kUs})
// argument.
constexpr Localized kExcessCellsDescription{"ExcessCells.description",
    {"Remove the two cells that point in a different direction than the others.",
     "Remove the two cells that point in a different direction than the others.",
     "Quita las dos casillas que apuntan en una dirección distinta a la de las demás.",
     "Retire les deux cases qui pointent dans une autre direction que les autres.",
     "Entferne die beiden Felder, die in eine andere Richtung zeigen als die übrigen.",
     "Fjern de to felter, der peger i en anden retning end de andre.",
     "Verwijder de twee vakjes die een andere kant op wijzen dan de rest.",
     "Usuń dwa pola, które wskazują inny kierunek niż pozostałe.",
     "Retira as duas células que apontam numa direção diferente das outras.",
     "Remova as duas células que apontam para uma direção diferente das outras."},
    Same({kUs})};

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

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new description in this file has to be added here too.
const std::vector<const Localized*>& SpatialLevelTexts() {
  static const std::vector<const Localized*> all = {&kRotatedDescription, &kExcessCellsDescription,
                                                    &kPeripheralViewDescription};
  return all;
}

// ---- Rotated ----

Rotated::Rotated() : TimedLevel(kLevelId, kRotatedDescription) {}

// The answer is drawn first and the second pattern is made to fit it. For example, a draw of 0
// sets equal, and a following draw of 2 turns the first pattern by 180 degrees.
void Rotated::StartNewLevel() {
  BeginRound();
  Generator random(*rt().services().seeds);
  equal = random.Between(0, 1) == 0;
  Pattern first = GiveRandomField();
  // A turned copy is never the unturned pattern: a quarter, a half or three quarters.
  Pattern second = equal ? RotateField(first, 90 * random.Between(1, 3)) : GiveRandomField();
  DrawFields(first, second);
}

// Each cell is drawn on its own, so the number of set cells differs from pattern to pattern. A
// value of exactly 0.5 leaves the cell empty.
Pattern Rotated::GiveRandomField() {
  RandomSource& random = *rt().services().random;
  Pattern field{};
  for (auto& row : field)
    for (bool& cell : row) cell = random.Value() > 0.5f;
  return field;
}

// Goes through the target cells and looks up the source cell of each, reading from field and
// writing to result, so no cell is overwritten before it is read. The turn is clockwise: at 90
// degrees, target row 0, column 5 reads source (5 - 5, 0), so the top left cell lands at the top
// right. At 270 it lands at the bottom left.
Pattern Rotated::RotateField(const Pattern& field, int rotation) {
  Pattern result = field;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      auto at = [&field](int row, int col) { return field[static_cast<size_t>(row)][static_cast<size_t>(col)]; };
      bool& out = result[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (rotation == 90) out = at(5 - c, r);
      else if (rotation == 180) out = at(5 - r, 5 - c);
      else if (rotation == 270) out = at(c, 5 - r);
    }
  return result;
}

void Rotated::DrawFields(const Pattern& first, const Pattern& second) {
  auto draw = [](Object* image, const Pattern& field) {
    if (!image) return;
    const auto& cells = image->children();
    // Children are numbered row by row: child 13 is row 13 / 6 = 2, column 13 % 6 = 1. The limit
    // of 36 keeps a longer child list from reading past the pattern.
    for (size_t i = 0; i < cells.size() && i < 36; ++i)
      cells[i]->SetColor(field[i / 6][i % 6] ? kOn : kOff);
  };
  draw(image1, first);
  draw(image2, second);
}

// The answer value doubles as the index into answerButtons. With equal true, a press of 0 fails,
// naming button 0 as the pressed one and button 1 as the right one.
void Rotated::ButtonClick(int equalInput) {
  if (!Accepting()) return;
  Answer(equalInput == (equal ? 1 : 0), {ElementAt(answerButtons, equalInput), ElementAt(answerButtons, equal ? 1 : 0)});
}

void Rotated::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("image1", image1);
  b.Field("image2", image2);
  b.List("answerButtons", answerButtons, 2);
  // A wrong cell count is reported as a null field, since DrawFields relies on exactly this layout
  // to place rows and columns.
  for (const Object* image : {image1, image2})
    if (image && image->children().size() != 36) b.Field("image1/2 with 36 cells", nullptr);
}

// ---- ExcessCells ----

ExcessCells::ExcessCells() : TimedLevel(kLevelId, kExcessCellsDescription) {}

void ExcessCells::StartNewLevel() {
  BeginRound();
  cellsToRemove.clear();
  DrawCells();
}

// Paints the whole board in one common direction, then overwrites two cells. With common = 2,
// other holds directions 0, 1 and 3, so a draw of 2 gives an odd cell direction 3.
void ExcessCells::DrawCells() {
  auto show = [this](int cell, const PointingPicture& p) {
    if (cell >= static_cast<int>(cells.size()) || !cells[static_cast<size_t>(cell)]) return;
    Object& c = *cells[static_cast<size_t>(cell)];
    // Brings back cells that ButtonClick hid in the round before.
    c.SetShown(true);
    if (Object* t = c.FindPath("Triangle"); t && t->image) {
      t->image->picture = p.picture;
      t->rect.rotation = p.rotation;
    }
  };
  if (triangles.size() < 4) return;
  Generator random(*rt().services().seeds);
  int common = random.Between(0, 3);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) show(i, triangles[static_cast<size_t>(common)]);
  // The range matches the indices of the kCells cells. The second index is redrawn until it
  // differs, otherwise a single tap would empty the list.
  int odd1 = random.Between(0, 15);
  int odd2 = random.Between(0, 15);
  while (odd2 == odd1) odd2 = random.Between(0, 15);
  std::vector<PointingPicture> other;
  for (size_t k = 0; k < 4; ++k)
    if (static_cast<int>(k) != common) other.push_back(triangles[k]);
  show(odd1, other[static_cast<size_t>(random.Between(0, 2))]);
  show(odd2, other[static_cast<size_t>(random.Between(0, 2))]);  // the two may point the same way
  cellsToRemove = {odd1, odd2};
}

// With cellsToRemove at {3, 9}, a tap on 5 only hides cell 5, a tap on 9 leaves {3}, and a tap on
// 3 empties the list and ends the round as passed. No path here answers false.
void ExcessCells::ButtonClick(int id) {
  if (!Accepting()) return;
  cellsToRemove.erase(std::remove(cellsToRemove.begin(), cellsToRemove.end(), id), cellsToRemove.end());
  // Any cell tapped is removed; a wrong one costs only time.
  if (id >= 0 && id < static_cast<int>(cells.size()) && cells[static_cast<size_t>(id)])
    cells[static_cast<size_t>(id)]->SetShown(false);
  if (cellsToRemove.empty()) Answer(true);
}

void ExcessCells::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("cells", cells, kCells);
  // DrawCells picks one common direction and three others, so any count but four is reported as a
  // null field.
  if (triangles.size() != 4) b.Field("triangles", nullptr);
  for (const Object* c : cells)
    if (c && !c->FindPath("Triangle")) b.Field("cells[i]/Triangle", nullptr);
}

// ---- PeripheralView ----

PeripheralView::PeripheralView(Object& left, Object& right)
    : TimedLevel(kLevelId, kPeripheralViewDescription), number1(left), number2(right) {}

void PeripheralView::StartNewLevel() {
  BeginRound();
  showedNumbers = false;
  number1.SetText("");
  number2.SetText("");
  Generator random(*rt().services().seeds);
  // Drawn in whole hundredths of a second: 374 becomes 3.74 s.
  showNumbersTime = static_cast<float>(random.Between(250, 599)) / 100.0f;
}

void PeripheralView::Update(float dt) {
  if (!Tick(dt)) return;
  // ShowNumbers restarts the clock, so time can reach showNumbersTime again while the player is
  // still deciding. The flag keeps that from drawing new numbers and restarting the clock a second
  // time.
  if (time >= showNumbersTime && !showedNumbers) ShowNumbers();
}

// The second number is redrawn until it differs from the first, so one of them is always the
// larger. With 41 and 7, isNumber1Greater becomes true.
void PeripheralView::ShowNumbers() {
  Generator random(*rt().services().seeds);
  int a = random.Between(0, 98);
  int b = random.Between(0, 98);
  while (b == a) b = random.Between(0, 98);
  number1.SetText(std::to_string(a));
  number2.SetText(std::to_string(b));
  // The reaction counts from the frame that shows the numbers, not including it.
  RestartClock();
  showedNumbers = true;
  isNumber1Greater = a > b;
}

// With 12 on the left and 80 on the right, isNumber1Greater is false, so a click value of 0 is
// right. showedNumbers is tested first because isNumber1Greater still holds an older value until
// this round's numbers are drawn.
void PeripheralView::ButtonClick(int number1Click) {
  if (!Accepting()) return;
  bool right = showedNumbers && (number1Click == 1) == isNumber1Greater;
  // A right answer clears the numbers; a wrong one leaves them for the fail notice, and the next
  // round clears them.
  if (right || !showedNumbers) {
    number1.SetText("");
    number2.SetText("");
  }
  // A tap before the numbers is a fail, whichever side it was on.
  Answer(right, {.pressed = number1Click == 1 ? &number1 : &number2,
                 .right = showedNumbers ? (isNumber1Greater ? &number1 : &number2) : nullptr,
                 .early = !showedNumbers});
}

}  // namespace tav
