/*
 * Runs three levels in which the player taps one of nine shuffled buttons to match a target.
 * StartNewLevel opens the round, deals the buttons onto the grid and has the subclass draw and
 * show a target; ButtonClick later compares the tapped answer with that target. Subclasses supply
 * the buttons, the target and its numbering, which counts from 0 for colours and from 1 for
 * numbers and shapes. Random choices come from a Generator built on the spot from a seed source.
 * CheckLanguage replaces the number words, so it affects targets shown after it.
 */
#include "levels/search_levels.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The ten texts stand in language order and are picked by index, so a text moved within the list
// would show up under another language. British and American spelling differ here, so there is no
// Same({kUs}).
constexpr Localized kColorSearchDescription{"ColorSearch.description",
    {"Tap the indicated colour as quickly as possible.", "Tap the specified color as quickly as possible.",
     "Toca el color indicado lo más rápido posible.", "Touche la couleur indiquée le plus vite possible.",
     "Tippe so schnell wie möglich auf die angezeigte Farbe.", "Tryk så hurtigt som muligt på den viste farve.",
     "Tik zo snel mogelijk op de aangegeven kleur.", "Dotknij wskazanego koloru tak szybko, jak to możliwe.",
     "Toca na cor indicada o mais depressa possível.", "Toque na cor indicada o mais rápido possível."}};

constexpr Localized kNumberSearchDescription{"NumberSearch.description",
    {"Tap the number given in text as quickly as possible.", "Tap as fast as possible on the number given in text.",
     "Toca lo más rápido posible el número escrito con letras.",
     "Touche le plus vite possible le nombre écrit en toutes lettres.",
     "Tippe so schnell wie möglich auf die Zahl, die als Wort dasteht.",
     "Tryk så hurtigt som muligt på tallet, der står skrevet med bogstaver.",
     "Tik zo snel mogelijk op het getal dat in woorden staat.", "Dotknij jak najszybciej liczby podanej słownie.",
     "Toca o mais depressa possível no número escrito por extenso.",
     "Toque o mais rápido possível no número escrito por extenso."}};

// Same({kUs}) names the languages whose text is meant to match the English one.
constexpr Localized kShapeSearchDescription{"ShapeSearch.description",
    {"Tap the shape you are looking for as quickly as possible.",
     "Tap the shape you are looking for as quickly as possible.", "Toca lo más rápido posible la forma que buscas.",
     "Touche le plus vite possible la forme que tu cherches.", "Tippe so schnell wie möglich auf die gesuchte Form.",
     "Tryk så hurtigt som muligt på den figur, du leder efter.", "Tik zo snel mogelijk op de vorm die je zoekt.",
     "Dotknij jak najszybciej kształtu, którego szukasz.", "Toca o mais depressa possível na forma que procuras.",
     "Toque o mais rápido possível na forma que você está procurando."},
    Same({kUs})};

// The number words, one to nine; "pt" and "pt-br" share theirs.
constexpr std::array<Localized, 9> kNumberWords = {{
    {"NumberSearch.one", {"One", "One", "Uno", "Un", "Eins", "En", "Eén", "Jeden", "Um", "Um"}, Same({kUs})},
    {"NumberSearch.two", {"Two", "Two", "Dos", "Deux", "Zwei", "To", "Twee", "Dwa", "Dois", "Dois"}, Same({kUs})},
    {"NumberSearch.three",
     {"Three", "Three", "Tres", "Trois", "Drei", "Tre", "Drie", "Trzy", "Três", "Três"}, Same({kUs})},
    {"NumberSearch.four",
     {"Four", "Four", "Cuatro", "Quatre", "Vier", "Fire", "Vier", "Cztery", "Quatro", "Quatro"}, Same({kUs})},
    {"NumberSearch.five", {"Five", "Five", "Cinco", "Cinq", "Fünf", "Fem", "Vijf", "Pięć", "Cinco", "Cinco"}, Same({kUs})},
    // French writes six as English does.
    {"NumberSearch.six", {"Six", "Six", "Seis", "Six", "Sechs", "Seks", "Zes", "Sześć", "Seis", "Seis"}, Same({kUs, kFr})},
    {"NumberSearch.seven",
     {"Seven", "Seven", "Siete", "Sept", "Sieben", "Syv", "Zeven", "Siedem", "Sete", "Sete"}, Same({kUs})},
    {"NumberSearch.eight",
     {"Eight", "Eight", "Ocho", "Huit", "Acht", "Otte", "Acht", "Osiem", "Oito", "Oito"}, Same({kUs})},
    {"NumberSearch.nine",
     {"Nine", "Nine", "Nueve", "Neuf", "Neun", "Ni", "Negen", "Dziewięć", "Nove", "Nove"}, Same({kUs})},
}};

}  // namespace

// Builds the list once, on the first call. The pointers stay valid because they point at constants
// that live as long as the program.
const std::vector<const Localized*>& SearchLevelTexts() {
  static const std::vector<const Localized*> all = [] {
    std::vector<const Localized*> v = {&kColorSearchDescription, &kNumberSearchDescription,
                                       &kShapeSearchDescription};
    // The loop must run by reference: the address of a copy would dangle as soon as the loop moved
    // on.
    for (const Localized& w : kNumberWords) v.push_back(&w);
    return v;
  }();
  return all;
}

// ---- The grid shuffle ----

std::vector<Vec2> GridCells(std::span<const float> values) {
  std::vector<Vec2> cells;
  cells.reserve(values.size() * values.size());
  // With -60, 0, 60 the order is (-60, -60), (-60, 0), (-60, 60), (0, -60) and so on, nine cells
  // in all.
  for (float x : values)
    for (float y : values) cells.push_back({x, y});
  return cells;
}

void PlaceButtonsOnGrid(const std::vector<Object*>& buttons, std::span<const float> values, SeedSource& seeds) {
  // A working copy, because the caller's order gives each button its answer and must survive the
  // shuffle.
  std::vector<Object*> left(buttons.begin(), buttons.end());
  std::vector<Vec2> free = GridCells(values);
  Generator random(seeds);
  // Each button takes one of the cells still free; a longer list than the grid stops when the
  // cells run out rather than reading past them.
  while (!left.empty() && !free.empty()) {
    // Both ends of the range can be drawn. With nine buttons the draws run over 0 to 8, then 0 to
    // 7, down to 0 alone. With four buttons on nine cells the first draw is 0 to 3 and the next 0
    // to 2, so the buttons fill just the first four cells.
    int k = random.Between(0, static_cast<int>(std::min(left.size(), free.size())) - 1);
    auto cell = free.begin() + k;
    // A null button still uses up its cell, which leaves a gap in the grid.
    if (left.front()) left.front()->rect.position = *cell;
    left.erase(left.begin());
    // The position was copied above; the erase makes the iterator invalid.
    free.erase(cell);
  }
  for (Object* b : buttons)
    if (b) b->SetShown(true);
}

// ---- What the three share ----

void SearchLevel::StartNewLevel() {
  BeginRound();
  PlaceButtonsRandomly();
  // Leads to SetColor for colours and to SetNumberToFind for numbers and shapes.
  ShowNewTarget();
}

void SearchLevel::PlaceButtonsRandomly() {
  PlaceButtonsOnGrid(GridButtons(), kSearchGridValues, *rt().services().seeds);
}

void SearchLevel::ButtonClick(int answer) {
  if (!Accepting()) return;
  // AnswerButton turns an answer into a list position by subtracting FirstAnswer: 7 is position 6
  // among the numbers but position 7 among the colours. On a right tap both buttons are the same.
  Answer(answer == Target(), {AnswerButton(answer), AnswerButton(Target())});
}

// ---- ColorSearch ----

ColorSearch::ColorSearch() : SearchLevel(kLevelId, kColorSearchDescription) {}

// Until this has run the list is empty, and SetColor leaves the sample's fill alone.
void ColorSearch::OnStart() { colors.assign(kColors.begin(), kColors.end()); }

void ColorSearch::SetColor() {
  Generator random(*rt().services().seeds);
  // The range must match the nine signs and inks, which are indexed below without a size test; the
  // colour list is filled at run time and is tested.
  colorIndex = random.Between(0, 8);
  if (colorViewer && colorIndex < static_cast<int>(colors.size()))
    colorViewer->SetColor(colors[static_cast<size_t>(colorIndex)]);
  if (viewerSign && viewerSign->image) {
    viewerSign->image->picture = kSigns[static_cast<size_t>(colorIndex)];
    viewerSign->image->color = kSignInks[static_cast<size_t>(colorIndex)];
    viewerSign->SetShown(true);
  }
}

void ColorSearch::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("colorViewer", colorViewer);
  // Button i must show colour i, so the list is declared with as many entries as there are
  // colours.
  b.List("colorButtons", colorButtons, kColors.size());
}

// ---- NumberSearch ----

NumberSearch::NumberSearch() : SearchLevel(kLevelId, kNumberSearchDescription) {}

void NumberSearch::SetNumberToFind() {
  Generator random(*rt().services().seeds);
  numberToSearch = random.Between(1, 9);
  // The words are stored from position 0, so the number 4 reads position 3.
  if (numberText && numberToSearch <= static_cast<int>(numberTexts.size()))
    numberText->SetText(numberTexts[static_cast<size_t>(numberToSearch - 1)]);
}

void NumberSearch::CheckLanguage() {
  auto lang = ApplyDescription();
  // Without a language the words already in place stay, which at first are the English defaults.
  if (!lang) return;
  std::vector<std::string> words;
  for (const Localized& w : kNumberWords) words.emplace_back(w[*lang]);
  numberTexts = std::move(words);
}

void NumberSearch::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("numberText", numberText);
  b.List("numberButtons", numberButtons, 9);
}

// ---- ShapeSearch ----

ShapeSearch::ShapeSearch() : SearchLevel(kLevelId, kShapeSearchDescription) {}

void ShapeSearch::SetNumberToFind() {
  Generator random(*rt().services().seeds);
  shapeIndexToSearch = random.Between(1, 9);
  // The picture of shape n sits at position n - 1, like its button. If the list is too short, the
  // picture shown before stays.
  if (givenShape && givenShape->image && shapeIndexToSearch <= static_cast<int>(shapes.size()))
    givenShape->image->picture = shapes[static_cast<size_t>(shapeIndexToSearch - 1)];
}

void ShapeSearch::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("givenShape", givenShape);
  b.List("buttons", buttons, 9);
  // A differing number of pictures and buttons is listed as a null field, since each button needs
  // the picture at its own position.
  if (shapes.size() != buttons.size()) b.Field("shapes", nullptr);
}

}  // namespace tav
