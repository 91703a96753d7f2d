/*
 * Runs two reaction rounds: one frame that changes colour, and four fields of which one changes.
 * Starting a round paints the waiting colour, clears the flag and draws a random delay. Update
 * waits for that delay, shows the change once and restarts the clock, so the result measures the
 * reaction and not the wait. ButtonClick then judges the tap by the flag, and in the second level
 * also by the field.
 */
#include "levels/visual_levels.h"

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kColorChangeDescription{"ColorChange.description",
    {"Click on the frame as soon as the colour changes!",
     "Click on the frame as soon as possible when the color changes!",
     "Haz clic en el marco en cuanto cambie el color.",
     "Clique le plus vite possible sur le cadre dès que la couleur change!",
     "Klicke so schnell wie möglich auf den Rahmen, sobald sich die Farbe ändert!",
     "Klik på rammen, så snart farven skifter!", "Klik op het frame zodra de kleur verandert!",
     "Kliknij na ramkę, gdy tylko kolor się zmieni!", "Clique na moldura assim que a cor mudar!",
     "Clique na moldura assim que a cor mudar!"}};

constexpr Localized kFastClickDescription{"FastClick.description",
    {"Click as soon as possible on the field that changes colour.",
     "Click as soon as possible on the field that changes color.",
     "Haz clic lo antes posible en la casilla que cambia de color.",
     "Clique le plus vite possible sur la case qui change de couleur.",
     "Klicke so schnell wie möglich auf das Feld, das seine Farbe ändert.",
     "Klik så hurtigt som muligt på feltet, der skifter farve.",
     "Klik zo snel mogelijk op het vak dat van kleur verandert.",
     "Kliknij jak najszybciej pole, które zmienia kolor.",
     "Clica o mais depressa possível no campo que muda de cor.",
     "Clique o mais rápido possível no campo que muda de cor."}};

}  // namespace

const std::vector<const Localized*>& VisualLevelTexts() {
  static const std::vector<const Localized*> all = {&kColorChangeDescription, &kFastClickDescription};
  return all;
}

// ---- ColorChange ----

ColorChange::ColorChange(Object& frame) : TimedLevel(kLevelId, kColorChangeDescription), button(frame) {}

// The frame may still have the changed colour from the last round, so it is repainted before the
// new wait. A draw of 275 gives a wait of 2.75 s.
void ColorChange::StartNewLevel() {
  BeginRound();
  switched = false;
  button.SetColor(kWaiting);
  Generator random(*rt().services().seeds);
  switchTime = static_cast<float>(random.Between(200, 399)) / 100.0f;
}

void ColorChange::Update(float dt) {
  if (!Tick(dt)) return;
  // The flag limits the change to once a round, as the restarted clock can pass switchTime again
  // before the tap.
  if (time >= switchTime && !switched) {
    switched = true;
    button.SetColor(kChanged);
    // The reaction counts from the frame that shows the change, not including it.
    RestartClock();
  }
}

void ColorChange::ButtonClick() {
  if (!Accepting()) return;
  Answer(switched, {.pressed = &button, .early = true});  // a tap before the change is a fail
}

// ---- FastClick ----

FastClick::FastClick(const Fields& fields) : TimedLevel(kLevelId, kFastClickDescription), btns(fields) {}

void FastClick::OnStart() {
  for (Object& b : btns) b.SetColor(kWaiting);
}

void FastClick::StartNewLevel() {
  BeginRound();
  NewLevel();
}

// Repaints all four fields, whichever one changed last. The delay runs from 1.00 to 2.99 s, and
// btnIndex covers the four indices of btns.
void FastClick::NewLevel() {
  for (Object& b : btns) b.SetColor(kWaiting);
  Generator random(*rt().services().seeds);
  timeToShow = static_cast<float>(random.Between(100, 299)) / 100.0f;
  btnIndex = random.Between(0, 3);
  showed = false;
}

// The flag is set even when ElementAt finds no field, so Update does not try again on each frame.
void FastClick::ShowBtn() {
  if (Object* b = ElementAt(btns, btnIndex)) b->SetColor(kShown);
  showed = true;
}

void FastClick::Update(float dt) {
  if (!Tick(dt)) return;
  if (time >= timeToShow && !showed) {
    ShowBtn();
    RestartClock();
  }
}

// With btnIndex at 2, a tap on 1 after the change fails and names field 2 as the right one. Before
// the change, right stays null, so the coming field is not given away.
void FastClick::ButtonClick(int index) {
  if (!Accepting()) return;
  // Too early, or the wrong field: both are a fail.
  Answer(showed && index == btnIndex,
         {.pressed = ElementAt(btns, index), .right = showed ? ElementAt(btns, btnIndex) : nullptr, .early = !showed});
}

}  // namespace tav
