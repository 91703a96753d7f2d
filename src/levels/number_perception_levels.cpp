/*
 * Sets and judges two one-tap questions about numbers. A new round draws its content from a fresh
 * generator, remembers the place of the right button and writes the labels; the tap is then judged
 * by comparing places, not the numbers shown. The dot level also gathers its dot pictures once at
 * the start, and its rounds change nothing but how opaque those pictures are.
 */
#include "levels/number_perception_levels.h"

#include <string>

#include "engine/random.h"
#include "levels/arithmetic_levels.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kHighestNumberDescription{"HighestNumber.description",
    {"You see five numbers. Decide which one is the highest!", "You see five numbers. Decide which one is the biggest!",
     "Ves cinco números. ¡Decide cuál es el mayor!", "Tu vois cinq nombres. Décide lequel est le plus grand\u00A0!",
     "Du siehst fünf Zahlen. Entscheide, welche die größte ist!", "Du ser fem tal. Afgør, hvilket der er størst!",
     "Je ziet vijf getallen. Bepaal welk getal het hoogste is!", "Widzisz pięć liczb. Zdecyduj, która jest największa!",
     "Vês cinco números. Decide qual é o maior!", "Você vê cinco números. Decida qual é o maior!"}};

constexpr Localized kCountDotsDescription{"CountDots.description",
    {"Count the points as fast as you can!", "Count the points as fast as you can!",
     "¡Cuenta los puntos lo más rápido que puedas!", "Compte les points le plus vite possible\u00A0!",
     "Zähle die Punkte so schnell du kannst!", "Tæl prikkerne så hurtigt du kan!",
     "Tel de stippen zo snel als je kunt!", "Policz kropki tak szybko, jak potrafisz!",
     "Conte os pontos o mais rápido possível!", "Conte os pontos o mais rápido possível!"},
    Same({kUs})};

// Dots are switched by opacity, so the object stays shown and keeps its place and the rest of its
// colour. An object without a picture is left alone.
void SetAlpha(Object& dot, float alpha) {
  if (dot.image) dot.image->color.a = alpha;
}

}  // namespace

const std::vector<const Localized*>& NumberPerceptionLevelTexts() {
  static const std::vector<const Localized*> all = {&kHighestNumberDescription, &kCountDotsDescription};
  return all;
}

// ---- HighestNumber ----

HighestNumber::HighestNumber() : TimedLevel(kLevelId, kHighestNumberDescription) {}

void HighestNumber::StartNewLevel() {
  BeginRound();
  NewLevel();
}

void HighestNumber::NewLevel() {
  Generator random(*rt().services().seeds);
  std::vector<int> numbers;
  // The draws are independent, so a number can come up twice; HighestPlace settles which place
  // then counts.
  for (int i = 0; i < kNumbers; ++i) numbers.push_back(random.Between(kLowest, kHighest));
  highestNumberId = HighestPlace(numbers);
  for (size_t i = 0; i < numbers.size() && i < numberBtns.size(); ++i) numberBtns[i]->SetText(std::to_string(numbers[i]));
}

// Returns a place, not a number: 1200, 5000, 3100, 5000, 2000 gives 1. An empty list gives 0.
int HighestNumber::HighestPlace(const std::vector<int>& numbers) {
  int highest = 0;
  // Only a strictly greater number takes the place: of two equal largest, the first is right.
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i] > numbers[static_cast<size_t>(highest)]) highest = static_cast<int>(i);
  return highest;
}

void HighestNumber::ButtonClick(int id) {
  if (!Accepting()) return;
  // Passes on the tapped label and the right one; after a right tap both are the same object.
  Answer(id == highestNumberId, {ElementAt(numberBtns, id), ElementAt(numberBtns, highestNumberId)});
}

void HighestNumber::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("numberBtns", numberBtns, kNumbers);
}

// ---- CountDots ----

CountDots::CountDots() : TimedLevel(kLevelId, kCountDotsDescription) {}

// Children without a picture are left out, so they can't be drawn as a dot. The pointers are
// borrowed: dotGrid owns the children, and a change to them after the start isn't picked up here.
void CountDots::OnStart() {
  dots.clear();
  for (const auto& child : dotGrid->children())
    if (child->image) dots.push_back(child.get());
}

void CountDots::StartNewLevel() {
  BeginRound();
  NewLevel();
}

void CountDots::NewLevel() {
  Generator random(*rt().services().seeds);
  int a = random.Between(kFewest, kMost);
  // The last round's dots are still opaque, so the whole field is blanked before the new ones are
  // drawn.
  for (Object* dot : dots) SetAlpha(*dot, 0);
  // The draw uses up a copy, because the full list is needed again next round.
  std::vector<Object*> left = dots;
  // A field of fewer places than dots to show is a fault of the scene; it shows what it has.
  for (int shown = 0; shown < a && !left.empty(); ++shown) {
    auto k = static_cast<size_t>(random.Between(0, static_cast<int>(left.size()) - 1));
    SetAlpha(*left[k], 1);
    // A place once taken leaves the copy, so no dot is picked twice and the count on the screen is
    // right.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // The count is passed with its limits, and the result is the place of the button that will carry
  // it.
  int b = DrawCandidatePlace(random, a, kFewest, kMost);
  dotButtonId = b;
  // The labels rise by one and are anchored so that place b reads a: with a = 6 and b = 2 they are
  // 4, 5, 6, 7.
  for (size_t i = 0; i < answerButtons.size(); ++i)
    answerButtons[i]->SetText(std::to_string(a - b + static_cast<int>(i)));
}

void CountDots::ButtonClick(int id) {
  if (!Accepting()) return;
  Answer(id == dotButtonId, {ElementAt(answerButtons, id), ElementAt(answerButtons, dotButtonId)});
}

// A dot field with fewer than kMost children is entered as a null field under a name of its own,
// apart from the entry for dotGrid itself. The test counts children, whether or not they have a
// picture.
void CountDots::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("dotGrid", dotGrid);
  // The field needs a place for each of the most dots a round shows.
  if (dotGrid && dotGrid->children().size() < static_cast<size_t>(kMost)) b.Field("dotGrid (nine dots)", nullptr);
  b.List("answerButtons", answerButtons, 4);
}

}  // namespace tav
