/*
 * Runs two rounds in which the player gives back a random order of distinct digits. Both draw the
 * order with DrawDigitOrder, put it on the screen and compare one press at a time with the digit
 * that is due, tracked by a counter that moves on right presses alone. In the first level one text
 * object serves twice, for the digits to learn and then for the typed ones, so the hiding step
 * must come between. The second keeps the digits in sight and closes the row up after a right
 * press, working from places recorded at the start.
 */
#include "levels/number_memory_levels.h"
#include "engine/runtime.h"

#include <string>

namespace tav {
namespace {

// Each description quotes the hide button's label of its language.
constexpr Localized kMemorizeNumbersDescription{"MemorizeNumbers.description",
    {"You will see a nine-digit sequence of numbers. Memorise it and click on \"Hide\". Then type it in again.",
     "You will see a nine-digit sequence of numbers. Memorize it and click on \"Hide\". Then type them in again.",
     "Verás una secuencia de nueve cifras. Memorízala y pulsa \"Esconderse\". Después vuelve a escribirla.",
     "Tu vas voir une suite de neuf chiffres. Mémorise-la et clique sur «\u00A0Cacher\u00A0». Puis tape-la à "
     "nouveau.",
     "Du siehst eine neunstellige Zahlenfolge. Merke sie dir und klicke auf \"Verstecken\". Gib sie dann wieder "
     "ein.",
     "Du vil se en talrække med ni cifre. Husk den, og klik på \"Verstoppertje\". Indtast den derefter igen.",
     "Je ziet een reeks van negen cijfers. Onthoud hem en klik op \"Verstoppertje\". Typ hem daarna opnieuw in.",
     "Zobaczysz ciąg dziewięciu cyfr. Zapamiętaj go i kliknij \"Ukryj\". Następnie wpisz go ponownie.",
     "Vais ver uma sequência de nove algarismos. Memoriza-a e clica em \"Esconder\". Depois volta a escrevê-la.",
     "Você vai ver uma sequência de nove dígitos. Memorize-a e clique em \"Esconder\". Depois digite-a de novo."}};

constexpr Localized kHideLabel{"MemorizeNumbers.hide",
    {"Hide", "Hide", "Esconderse", "Cacher", "Verstecken", "Verstoppertje", "Verstoppertje", "Ukryj", "Esconder",
     "Esconder"},
    Same({kUs})};

constexpr Localized kNumberSequenceDescription{"NumberSequence.description",
    {"Enter the random six-digit number sequence!", "Enter the random six-digit number sequence!",
     "¡Introduce la secuencia aleatoria de seis cifras!", "Tape la suite aléatoire de six chiffres\u00A0!",
     "Gib die zufällige sechsstellige Zahlenfolge ein!", "Indtast den tilfældige talrække med seks cifre!",
     "Voer de willekeurige reeks van zes cijfers in!", "Wprowadź losowy ciąg sześciu cyfr!",
     "Introduz a sequência aleatória de seis algarismos!", "Digite a sequência aleatória de seis dígitos!"},
    Same({kUs})};

// "4 9 1 7 3 8 2 6 5": the digits with one space between them.
std::string Spaced(const std::vector<int>& digits) {
  // The space goes before a digit and not after it, so the text has none at its end.
  // MemorizeNumbers::ButtonClick builds the typed row by the same rule, and the finished row looks
  // like the one shown.
  std::string s;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0) s += ' ';
    s += std::to_string(digits[i]);
  }
  return s;
}

void ShowAll(const std::vector<Object*>& objects, bool shown) {
  for (Object* o : objects)
    if (o) o->SetShown(shown);
}

}  // namespace

const Localized& HideButtonLabel() { return kHideLabel; }

const std::vector<const Localized*>& NumberMemoryLevelTexts() {
  // Built on the first call and kept; the entries point to constants that live as long as the
  // program.
  static const std::vector<const Localized*> all = {&kMemorizeNumbersDescription, &kHideLabel,
                                                    &kNumberSequenceDescription};
  return all;
}

// Draws without putting back. With count 3 and the draws 1, 1, 0 the pool goes from 1 2 3 to 1 3
// to 1, and the order is 2 3 1. A count below 1 gives an empty order.
std::vector<int> DrawDigitOrder(Generator& random, int count) {
  std::vector<int> pool;
  for (int d = 1; d <= count; ++d) pool.push_back(d);
  std::vector<int> order;
  while (!pool.empty()) {
    auto k = static_cast<size_t>(random.Between(0, static_cast<int>(pool.size()) - 1));
    order.push_back(pool[k]);
    // Erasing closes the gap and keeps the rest in rising order, so the next range, 0 to size - 1,
    // again covers exactly the digits left.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return order;
}

// ---- MemorizeNumbers ----

MemorizeNumbers::MemorizeNumbers() : TimedLevel(kLevelId, kMemorizeNumbersDescription) {}

void MemorizeNumbers::StartNewLevel() {
  BeginRound();
  NewLevel();
}

// The label changes only when ApplyDescription yields a language and the hide button has a first
// child with a text; otherwise it keeps what it shows.
void MemorizeNumbers::CheckLanguage() {
  auto lang = ApplyDescription();
  if (!lang || !hideNumberText || hideNumberText->children().empty()) return;
  Object& label = *hideNumberText->children().front();
  if (label.text) label.text->text = std::string(kHideLabel[*lang]);
}

void MemorizeNumbers::NewLevel() {
  Generator random(*rt().services().seeds);
  // ButtonClick has no test of its own for the memorising phase, so the pad stays hidden until
  // HideNumberText.
  ShowAll(buttons, false);
  numberText->SetShown(true);
  numbers = DrawDigitOrder(random, kDigits);
  numberText->SetText(Spaced(numbers));
  progress = 0;
  hideNumberText->SetShown(true);
}

void MemorizeNumbers::HideNumberText() {
  ShowAll(buttons, true);
  // Emptying the text does more than hide the answer: ButtonClick appends to whatever the text
  // holds.
  numberText->SetText("");
  hideNumberText->SetShown(false);
}

void MemorizeNumbers::ButtonClick(int number) {
  // Before the first draw the list is empty and 0 >= 0 turns the press away; after the ninth right
  // digit 9 >= 9 does the same.
  if (!Accepting() || progress >= static_cast<int>(numbers.size())) return;
  if (number != numbers[static_cast<size_t>(progress)]) {
    SignIgnored(ElementAt(buttons, number - 1));  // a wrong digit only costs time
    return;
  }
  // The shown text is itself the record of what was typed: with 4 and 9 due first, the presses
  // give "4" and then "4 9".
  std::string typed = numberText->text ? numberText->text->text : std::string();
  if (progress > 0) typed += ' ';
  typed += std::to_string(number);
  numberText->SetText(typed);
  // A digit occurs once in the order, so its button has no further use this round; the next
  // HideNumberText shows it again.
  if (number >= 1 && number <= static_cast<int>(buttons.size())) buttons[static_cast<size_t>(number - 1)]->SetShown(false);
  ++progress;
  if (progress >= kDigits) EndRoundAfter(PressTime());
}

void MemorizeNumbers::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("buttons", buttons, kDigits);
  b.Field("numberText", numberText);
  b.Field("hideNumberText", hideNumberText);
}

// ---- NumberSequence ----

NumberSequence::NumberSequence() : TimedLevel(kLevelId, kNumberSequenceDescription) {}

void NumberSequence::OnStart() {
  // CentreRemaining moves the digits, so their places are read here, before the first move; read
  // later they would be the shifted ones.
  places_.clear();
  for (Object* t : numberTexts) places_.push_back(t->rect.position.x);
}

// Takes the recorded places as evenly spaced. With places 0, 10, ... 50 the step is 10 and the
// centre 25: six digits left start at 25 - 2.5 * 10 = 0, the scene's own layout, and five start at
// 25 - 2 * 10 = 5. The half is taken in float, since an even number left needs the .5.
void NumberSequence::CentreRemaining() {
  // One place gives no step, and a row that does not match the recorded places cannot be laid out
  // from them; the digits then stay where they are.
  if (places_.size() < 2 || places_.size() != numberTexts.size()) return;
  float step = places_[1] - places_[0];
  float centre = (places_.front() + places_.back()) / 2;
  int left = static_cast<int>(numberTexts.size()) - currentIndex;
  for (int j = 0; j < left; ++j)
    numberTexts[static_cast<size_t>(currentIndex + j)]->rect.position.x =
        centre + (static_cast<float>(j) - static_cast<float>(left - 1) / 2) * step;
}

void NumberSequence::StartNewLevel() {
  BeginRound();
  PrepareNewGame();
}

void NumberSequence::PrepareNewGame() {
  Generator random(*rt().services().seeds);
  numberSequence = DrawDigitOrder(random, kDigits);
  currentIndex = 0;
  // The last round hid digits and buttons one by one, so both rows are shown again; the shortest
  // of the three lists sets the end.
  for (size_t i = 0; i < numberSequence.size() && i < numberTexts.size() && i < numberButtons.size(); ++i) {
    numberTexts[i]->SetShown(true);
    numberButtons[i]->SetShown(true);
    numberTexts[i]->SetText(std::to_string(numberSequence[i]));
  }
  // Needs currentIndex back at 0, so that the whole row returns to its recorded places.
  CentreRemaining();
}

void NumberSequence::ClickNumber(int index) {
  if (!Accepting() || index < 0 || index >= kDigits || currentIndex >= kDigits) return;
  // Buttons count from 0 and digits from 1: when 3 is due, index 2 is the right press.
  if (numberSequence[static_cast<size_t>(currentIndex)] != index + 1) {
    SignIgnored(ElementAt(numberButtons, index));  // not the next digit: it only costs time
    return;
  }
  // The two rows are indexed differently, the text by its place in the order and the button by its
  // digit. If the order starts with 3, the first right press hides text 0 and button 2.
  numberTexts[static_cast<size_t>(currentIndex)]->SetShown(false);
  numberButtons[static_cast<size_t>(index)]->SetShown(false);
  ++currentIndex;
  // Comes after the step forward, so that the digit just hidden no longer counts in the width of
  // the row.
  CentreRemaining();
  if (currentIndex == kDigits) EndRoundAfter(PressTime());
}

void NumberSequence::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("numberTexts", numberTexts, kDigits);
  b.List("numberButtons", numberButtons, kDigits);
}

}  // namespace tav
