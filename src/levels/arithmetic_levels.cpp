/*
 * Runs two timed levels: one shows an equation with a blank and four candidate numbers, the other
 * a sum to compare with a reference number by picking a sign. StartNewLevel begins the round, then
 * NewTask draws a task, writes it to the scene and keeps the right answer. The press handler
 * compares the press with that answer and leaves clock, result and fail marks to
 * TimedLevel::Answer. Presses count only while Accepting() holds, so a second press after the
 * round has ended changes nothing.
 */
#include "levels/arithmetic_levels.h"
#include "engine/runtime.h"

#include <array>

namespace tav {
namespace {

constexpr Localized kMathsDescription{"Maths.description",
    {"Solve the task as fast as you can.", "Solve the task as fast as you can.",
     "Resuelve la tarea lo más rápido que puedas.", "Résous le calcul le plus vite possible.",
     "Löse die Aufgabe so schnell du kannst.", "Løs opgaven så hurtigt du kan.",
     "Los de opgave zo snel mogelijk op.", "Rozwiąż zadanie tak szybko, jak potrafisz.",
     "Resolve a tarefa o mais depressa possível.", "Resolva a tarefa o mais rápido que puder."},
    Same({kUs})};

constexpr Localized kCompareDescription{"Compare.description",
    {"Select the right answer!", "Choose the right answer!", "¡Elige la respuesta correcta!",
     "Choisis la bonne réponse\u00A0!", "Wähle die richtige Antwort!", "Vælg det rigtige svar!",
     "Kies het juiste antwoord!", "Wybierz właściwą odpowiedź!", "Escolha a resposta certa!",
     "Escolha a resposta certa!"}};

// Division, multiplication, then for each second operand 1 to 9 the sums up to 9.
constexpr std::array<MathsTask, 94> kTasks = {{
    {"_/9=1", 9}, {"_/8=1", 8}, {"_/7=1", 7}, {"_/6=1", 6}, {"_/5=1", 5}, {"_/4=1", 4}, {"_/3=1", 3}, {"_/2=1", 2},
    {"_/1=1", 1}, {"_/3=3", 9}, {"_/4=2", 8}, {"_/2=4", 8}, {"_/3=2", 6}, {"_/2=3", 6}, {"_/1=9", 9}, {"_/1=8", 8},
    {"_/1=7", 7}, {"_/1=6", 6}, {"_/1=5", 5}, {"_/1=4", 4}, {"_/1=3", 3}, {"_/1=2", 2}, {"_/1=1", 1}, {"_/1=0", 0},
    {"_*1=0", 0}, {"_*1=1", 1}, {"_*1=2", 2}, {"_*1=3", 3}, {"_*1=4", 4}, {"_*1=5", 5}, {"_*1=6", 6}, {"_*1=7", 7},
    {"_*1=8", 8}, {"_*1=9", 9}, {"_*2=4", 2}, {"_*2=6", 3}, {"_*2=8", 4}, {"_*3=6", 2}, {"_*3=9", 3}, {"_*4=8", 2},
    {"_*1=1", 1}, {"_*2=2", 1}, {"_*3=3", 1}, {"_*4=4", 1}, {"_*5=5", 1}, {"_*6=6", 1}, {"_*7=7", 1}, {"_*8=8", 1},
    {"_*9=9", 1},
    {"_+1=1", 0}, {"_+1=2", 1}, {"_+1=3", 2}, {"_+1=4", 3}, {"_+1=5", 4}, {"_+1=6", 5}, {"_+1=7", 6}, {"_+1=8", 7},
    {"_+1=9", 8}, {"_+2=2", 0}, {"_+2=3", 1}, {"_+2=4", 2}, {"_+2=5", 3}, {"_+2=6", 4}, {"_+2=7", 5}, {"_+2=8", 6},
    {"_+2=9", 7}, {"_+3=3", 0}, {"_+3=4", 1}, {"_+3=5", 2}, {"_+3=6", 3}, {"_+3=7", 4}, {"_+3=8", 5}, {"_+3=9", 6},
    {"_+4=4", 0}, {"_+4=5", 1}, {"_+4=6", 2}, {"_+4=7", 3}, {"_+4=8", 4}, {"_+4=9", 5}, {"_+5=5", 0}, {"_+5=6", 1},
    {"_+5=7", 2}, {"_+5=8", 3}, {"_+5=9", 4}, {"_+6=6", 0}, {"_+6=7", 1}, {"_+6=8", 2}, {"_+6=9", 3}, {"_+7=7", 0},
    {"_+7=8", 1}, {"_+7=9", 2}, {"_+8=8", 0}, {"_+8=9", 1}, {"_+9=9", 0},
}};

// The sign for each relation code: the sum is greater, equal, smaller.
constexpr std::array<const char*, 3> kSigns = {">", "=", "<"};

}  // namespace

const std::vector<const Localized*>& ArithmeticLevelTexts() {
  static const std::vector<const Localized*> all = {&kMathsDescription, &kCompareDescription};
  return all;
}

std::span<const MathsTask> MathsTaskTable() { return kTasks; }

// Returns the place, 0 to 3, of the value within four consecutive candidates that all lie in the
// range. For 0 to 9, the value 9 fits only at place 3 (6, 7, 8, 9) and 0 only at place 0, while 5
// fits at all four. The range must span at least four numbers, or no place fits and the loop does
// not end. A value outside the range gets place 0 without a draw.
int DrawCandidatePlace(Generator& random, int value, int lowest, int highest) {
  if (value < lowest || value > highest) return 0;
  int b = random.Between(0, 3);
  while (value - b < lowest || value - b + 3 > highest) b = random.Between(0, 3);
  return b;
}

// ---- Maths ----

Maths::Maths() : TimedLevel(kLevelId, kMathsDescription) {}

void Maths::OnStart() {
  // Both lists are filled in step, as NewTask reads them with one index; clearing them first keeps
  // a repeated start from adding the table twice.
  tasks.clear();
  answers.clear();
  for (const MathsTask& t : kTasks) {
    tasks.emplace_back(t.equation);
    answers.push_back(t.answer);
  }
}

void Maths::StartNewLevel() {
  BeginRound();
  NewTask();
}

void Maths::NewTask() {
  Generator random(*rt().services().seeds);
  // The draw is over rows, so a task listed twice, such as "_*1=1", has two chances. OnStart must
  // have filled the lists before this.
  auto n = static_cast<size_t>(random.Between(0, static_cast<int>(tasks.size()) - 1));
  int a = answers[n];
  int b = DrawCandidatePlace(random, a, 0, 9);
  // The index of the button, not the number on it: for "_/3=2" the answer is 6, and with place 2
  // the buttons read 4, 5, 6, 7.
  rightAnswer = b;
  for (size_t i = 0; i < answerBtns.size(); ++i)
    answerBtns[i]->SetText(std::to_string(a - b + static_cast<int>(i)));
  task->SetText(tasks[n]);
}

void Maths::ButtonClick(int id) {
  if (!Accepting()) return;
  // An id outside the list counts as wrong, and ElementAt then gives null, so no pressed element
  // is marked.
  Answer(id == rightAnswer, {ElementAt(answerBtns, id), ElementAt(answerBtns, rightAnswer)});
}

void Maths::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  // Four buttons match the run of four candidates that DrawCandidatePlace fits into the range.
  b.List("answerBtns", answerBtns, 4);
  b.Field("task", task);
}

// ---- Compare ----

Compare::Compare() : TimedLevel(kLevelId, kCompareDescription) {}

void Compare::StartNewLevel() {
  BeginRound();
  NewTask();
}

void Compare::NewTask() {
  Generator random(*rt().services().seeds);
  // One code drives both the sign kept as the right answer and the sum built in CreateCalculation,
  // so the two always agree.
  int m = random.Between(0, 2);
  compare = kSigns[static_cast<size_t>(m)];
  int reference = referenceValues.empty()
                      ? kLeastReference
                      : referenceValues[static_cast<size_t>(random.Between(0, static_cast<int>(referenceValues.size()) - 1))];
  referenceValue->SetText(std::to_string(reference));
  calculation->SetText(CreateCalculation(reference, m, random));
}

std::string Compare::CreateCalculation(int referenceValue, int compareMethod, Generator& random) {
  // Both summands at least 20: the first from 20 to R - 21 (only 20 for R = 40).
  int x = random.Next(20, referenceValue - 20);
  // The second summand that would make the sum equal to the reference; the codes for greater and
  // smaller move it by 1 to 10. For a reference of 50 and x = 24, r is 26: greater draws y from 27
  // to 36 (sums 51 to 60), smaller from 16 to 25 (sums 40 to 49).
  int r = referenceValue - x;
  int y = r;
  if (compareMethod == 0) y = random.Between(r + 1, r + 10);
  if (compareMethod == 2) y = random.Between(r - 10, r - 1);
  return std::to_string(x) + "+" + std::to_string(y);
}

void Compare::Answer(const std::string& answer) {
  if (!Accepting()) return;
  // This class's own Answer hides the base one, so the call has to name TimedLevel.
  TimedLevel::Answer(answer == compare, {SignButton(answer), SignButton(compare)});
}

// Finds a button by the text of a direct child, which must match the sign in kSigns exactly.
// Without a match the result is null and only the mark is lost; the answer is judged by the
// strings alone.
Object* Compare::SignButton(const std::string& sign) const {
  for (Object* b : signButtons)
    for (const auto& child : b->children())
      if (child->text && child->text->text == sign) return b;
  return nullptr;
}

void Compare::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("calculation", calculation);
  b.Field("referenceValue", referenceValue);
  b.List("signButtons", signButtons, 3);
  // A reference number below 40 leaves no room for the two summands.
  bool pool = !referenceValues.empty();
  // One value below the limit makes the whole pool fail. An empty pool fails as well, although
  // NewTask would fall back on kLeastReference.
  for (int v : referenceValues) pool = pool && v >= kLeastReference;
  if (!pool) b.Field("referenceValues (each at least 40)", nullptr);
}

}  // namespace tav
