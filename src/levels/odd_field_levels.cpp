/*
 * Plays two rounds in which one field differs from its equals and a tap on it is the right answer.
 * The colour level paints its boxes once per round and then waits for the tap. The flash level is
 * driven frame by frame: NewLevel draws a moment for each field, Update turns the flashes on and
 * off as the clock passes them, and taps are judged once the last one is over. Its rules and its
 * picture are tracked apart, so that a long frame can't swallow a flash.
 */
#include "levels/odd_field_levels.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kDifferentColorDescription{"DifferentColor.description",
    {"You see 16 colour boxes. One of them has a slightly different colour. Find this box and tap it as quickly as "
     "possible!",
     "You see 16 color boxes. One of them has a slightly different color. Find this box and tap it as fast as "
     "possible!",
     "Ves 16 casillas de color. Una de ellas tiene un color ligeramente distinto. ¡Encuéntrala y tócala lo más "
     "rápido posible!",
     "Tu vois 16 cases de couleur. L'une d'elles a une couleur légèrement différente. Trouve-la et touche-la le "
     "plus vite possible\u00A0!",
     "Du siehst 16 Farbfelder. Eines davon hat eine leicht andere Farbe. Finde dieses Feld und tippe es so schnell "
     "wie möglich an!",
     "Du ser 16 farvefelter. Et af dem har en lidt anden farve. Find feltet, og tryk på det så hurtigt som muligt!",
     "Je ziet 16 kleurvakken. Eén ervan heeft een iets andere kleur. Zoek dit vak en tik er zo snel mogelijk op!",
     "Widzisz 16 kolorowych pól. Jedno z nich ma nieco inny odcień. Znajdź to pole i dotknij go jak najszybciej!",
     "Vês 16 caixas coloridas. Uma delas tem uma cor ligeiramente diferente. Encontra essa caixa e toca nela o mais "
     "depressa possível!",
     "Você vê 16 caixas coloridas. Uma delas tem uma cor um pouco diferente. Encontre essa caixa e toque nela o "
     "mais rápido possível!"}};

constexpr Localized kUndyedDescription{"Undyed.description",
    {"You see 9 fields. One after the other, 8 of them are coloured for a short moment. Find the field that was "
     "not coloured and tap it!",
     "You see 9 fields. One after the other, 8 of them are colored for a short moment. Find the field that was not "
     "colored and tap on it!",
     "Ves 9 casillas. Una tras otra, 8 de ellas se colorean por un instante. ¡Encuentra la casilla que no se "
     "coloreó y tócala!",
     "Tu vois 9 cases. L'une après l'autre, 8 d'entre elles se colorent un bref instant. Trouve la case qui ne "
     "s'est pas colorée et touche-la\u00A0!",
     "Du siehst 9 Felder. Nacheinander werden 8 davon kurz eingefärbt. Finde das Feld, das nicht eingefärbt wurde, "
     "und tippe es an!",
     "Du ser 9 felter. Et efter et bliver 8 af dem farvet et kort øjeblik. Find feltet, der ikke blev farvet, og "
     "tryk på det!",
     "Je ziet 9 vakken. Na elkaar kleuren er 8 heel even op. Zoek het vak dat niet gekleurd werd en tik erop!",
     "Widzisz 9 pól. Jedno po drugim 8 z nich na chwilę zmienia kolor. Znajdź pole, które nie zmieniło koloru, "
     "i dotknij go!",
     "Vês 9 campos. Um após o outro, 8 deles ficam coloridos por um breve instante. Encontra o campo que não ficou "
     "colorido e toca nele!",
     "Você vê 9 campos. Um após o outro, 8 deles ficam coloridos por um breve momento. Encontre o campo que não foi "
     "colorido e toque nele!"}};

// The sign is tested before the cast, because a negative int would turn into a huge size_t.
bool ValidIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// Paints element `i` of a set; an index outside it paints nothing.
template <std::size_t N>
void Paint(const Elements<N>& set, int i, Color c) {
  if (Object* o = ElementAt(set, i)) o->SetColor(c);
}

}  // namespace

const std::vector<const Localized*>& OddFieldLevelTexts() {
  static const std::vector<const Localized*> all = {&kDifferentColorDescription, &kUndyedDescription};
  return all;
}

// ---- DifferentColor ----

DifferentColor::DifferentColor(const Elements<kBoxCount>& boxes)
    : TimedLevel(kLevelId, kDifferentColorDescription), colorBtns(boxes) {}

// The assist setting is read here and not per round, so a change during play has no effect until
// this runs again. Both lists must come from the same set, since NewLevel uses one index for the
// two.
void DifferentColor::OnStart() {
  const auto& bases = colourAssist ? kAssistBaseColors : kBaseColors;
  const auto& odds = colourAssist ? kAssistOddShades : kOddShades;
  colors.assign(bases.begin(), bases.end());
  differentColors.assign(odds.begin(), odds.end());
}

void DifferentColor::StartNewLevel() {
  BeginRound();
  NewLevel();
}

void DifferentColor::NewLevel() {
  Generator random(*rt().services().seeds);
  int pair = random.Between(0, static_cast<int>(colors.size()) - 1);
  // Before OnStart has filled the lists there is no valid pair; the boxes then keep their colours
  // and the old answer stands.
  if (!ValidIndex(pair, std::min(colors.size(), differentColors.size()))) return;
  // Painting the whole board first also covers the odd box of the last round, so its place need
  // not be remembered. Pair 2 without the assist, for example, gives sixteen boxes of 0, 0, 1 and
  // then one of 0, 0.3, 1.
  for (int i = 0; i < static_cast<int>(colorBtns.size()); ++i) Paint(colorBtns, i, colors[static_cast<size_t>(pair)]);
  differentColorIndex = random.Between(0, kBoxCount - 1);
  Paint(colorBtns, differentColorIndex, differentColors[static_cast<size_t>(pair)]);
}

void DifferentColor::ButtonClick(int id) {
  if (!Accepting()) return;
  // Any other box is a fail.
  Answer(id == differentColorIndex, {ElementAt(colorBtns, id), ElementAt(colorBtns, differentColorIndex)});
}

// ---- Undyed ----

Undyed::Undyed(const Elements<kFieldCount>& fields) : TimedLevel(kLevelId, kUndyedDescription), buttonImages(fields) {}

void Undyed::StartNewLevel() {
  BeginRound();
  NewLevel();
}

void Undyed::NewLevel() {
  // A flash still held from the last round is turned back before the new round's marks are set.
  ReleaseHeldFlashes();
  seen_ = {};
  Generator random(*rt().services().seeds);
  undyedBtnIndex = random.Between(0, kFieldCount - 1);
  showColorTime.clear();
  showed.clear();
  showedAll = false;
  for (int i = 0; i < kFieldCount; ++i) {
    // Hundredths of a second: a draw of 237 gives 2.37. Moments may coincide or overlap, so
    // several fields can be red at once. The undyed field gets a moment too, which keeps positions
    // and fields in step, but Update skips it.
    showColorTime.push_back(static_cast<float>(random.Between(100, 499)) / 100.0f);
    showed.push_back(false);
  }
  // Counted as done from the start; otherwise IsShowedAll would wait for a flash that never comes.
  showed[static_cast<size_t>(undyedBtnIndex)] = true;
  // The fields keep their colours: every flash of the last round ended in the rest colour, and
  // the field that never flashes has it from the scene.
}

void Undyed::Update(float dt) {
  // The frame just drawn showed every lit field, and gave a held flash its one frame.
  for (int i = 0; i < kFieldCount; ++i)
    if (lit_[static_cast<size_t>(i)]) seen_[static_cast<size_t>(i)] = true;
  // Stands before both early returns below, so a held field turns back even when the clock doesn't
  // run, or when its flash was the last one and showedAll is already set.
  ReleaseHeldFlashes();

  if (!Tick(dt)) return;
  if (showedAll) return;  // the reaction time just runs
  for (int i = 0; i < static_cast<int>(showColorTime.size()); ++i) {
    if (i == undyedBtnIndex) continue;
    size_t k = static_cast<size_t>(i);
    // With a moment of 2.00 and frames at 1.98, 2.01 and 2.11, the field turns red at 2.01 and
    // back at 2.11. If the frame after 1.98 comes at 2.15, both tests hold in one pass: the field
    // is painted red, has not been seen yet and is held.
    if (time >= showColorTime[k] && !showed[k]) SetColor(true, i);
    if (time >= showColorTime[k] + kFlashSeconds) {
      // A frame longer than the flash passes over it whole: the field then stays red for the
      // frame that draws it, and turns back at the next one. The flash is over for the round
      // all the same.
      if (seen_[k]) {
        // This test doesn't look at showed, so it also holds in later frames until the round's
        // last flash; painting the rest colour again changes nothing.
        SetColor(false, i);
      } else {
        held_[k] = true;
      }
      showed[k] = true;
    }
  }
  // Reached once per round, because showedAll ends Update early from then on; a second restart
  // would wipe out reaction time already run.
  if (IsShowedAll()) {
    showedAll = true;
    RestartClock();  // the reaction time counts from the end of the last flash
  }
}

// Touches held fields alone, so a flash in its normal course is not cut short. Clearing the mark
// makes a second call do nothing.
void Undyed::ReleaseHeldFlashes() {
  for (int i = 0; i < kFieldCount; ++i) {
    if (!held_[static_cast<size_t>(i)]) continue;
    held_[static_cast<size_t>(i)] = false;
    SetColor(false, i);
  }
}

// Colour and lit mark change together here. Update learns from the mark what the last frame
// showed, so a field painted red by another way would not count as seen.
void Undyed::SetColor(bool red, int index) {
  Paint(buttonImages, index, red ? kFlash : kRest);
  if (ValidIndex(index, lit_.size())) lit_[static_cast<size_t>(index)] = red;
}

// An empty list counts as all shown, so the answer means something only after NewLevel has filled
// it.
bool Undyed::IsShowedAll() const {
  return std::all_of(showed.begin(), showed.end(), [](bool s) { return s; });
}

void Undyed::ButtonClick(int index) {
  if (!Accepting()) return;
  if (!showedAll) {
    SignIgnored(ElementAt(buttonImages, index));  // taps during the flashes count for nothing
    return;
  }
  // showedAll is set together with the clock's restart, so a tap that gets here falls in the
  // reaction time and not in the flash phase.
  Answer(index == undyedBtnIndex, {ElementAt(buttonImages, index), ElementAt(buttonImages, undyedBtnIndex)});
}

}  // namespace tav
