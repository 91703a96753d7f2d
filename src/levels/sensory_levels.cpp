/*
 * Runs levels that time a tap after a sound or vibration, a swipe in a named direction, and a
 * button press at a goal time counted in the head. A stimulus level waits a random delay, then
 * restarts its clock and calls the subclass's Stimulate, so the time measured is the reaction
 * alone. SwipeScript turns touches and axis input into direction callbacks, while Swipe draws the
 * direction and judges what reaches OnSwipe. Stopwatch measures the distance from the goal and
 * remembers the side for its note. The texts leave through accessors and one common list.
 */
#include "levels/sensory_levels.h"

#include <cmath>

#include "common/audio_manager.h"
#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kSoundDescription{"Sound.description",
    {"Tap the screen as soon as you hear the sound.", "Tap the screen as soon as you hear the sound.",
     "Toca la pantalla en cuanto oigas el sonido.",
     "Tape sur l'écran le plus rapidement possible dès que tu entends le bruit.",
     "Tippe so schnell wie möglich auf den Bildschirm, sobald du das Geräusch hörst.",
     "Tryk på skærmen, så snart du hører lyden.", "Tik op het scherm zodra je het geluid hoort.",
     "Dotknij ekranu, gdy tylko usłyszysz dźwięk.", "Toque no ecrã assim que ouvir o som.",
     "Toque na tela assim que ouvir o som."},
    Same({kUs})};

constexpr Localized kVibrationDescription{"Vibration.description",
    {"Tap the screen as soon as you feel the vibration.", "Tap the screen as soon as you feel the vibration.",
     "Toca la pantalla en cuanto sientas la vibración.",
     "Tape sur l'écran le plus rapidement possible dès que tu sens la vibration.",
     "Tippe so schnell wie möglich auf den Bildschirm, sobald du die Vibration spürst.",
     "Tryk på skærmen, så snart du mærker vibrationen.", "Tik op het scherm zodra je de trilling voelt.",
     "Dotknij ekranu, gdy tylko poczujesz wibrację.", "Toque no ecrã assim que sentir a vibração.",
     "Toque na tela assim que sentir a vibração."},
    Same({kUs})};

constexpr Localized kSwipeDescription{"Swipe.description",
    {"Swipe as fast as possible in the indicated direction.", "Swipe as fast as possible in the indicated direction.",
     "Desliza lo más rápido posible en la dirección indicada.",
     "Glisse le plus rapidement possible dans la direction indiquée.",
     "Wische so schnell wie möglich in die angezeigte Richtung.",
     "Stryg så hurtigt som muligt i den viste retning.", "Veeg zo snel mogelijk in de aangegeven richting.",
     "Przesuń palcem jak najszybciej we wskazanym kierunku.",
     "Deslize o mais rapidamente possível na direção indicada.",
     "Deslize o mais rápido possível na direção indicada."},
    Same({kUs})};

// The direction words, by index: up, right, down, left.
constexpr Localized kSwipeUp{"Swipe.up",
    {"Up", "Up", "Arriba", "Haut", "Oben", "Op", "Omhoog", "W górę", "Cima", "Cima"}, Same({kUs})};
constexpr Localized kSwipeRight{"Swipe.right",
    {"Right", "Right", "Derecha", "Droite", "Rechts", "Højre", "Rechts", "W prawo", "Direita", "Direita"},
    Same({kUs})};
constexpr Localized kSwipeDown{"Swipe.down",
    {"Down", "Down", "Abajo", "Bas", "Unten", "Ned", "Omlaag", "W dół", "Baixo", "Baixo"}, Same({kUs})};
constexpr Localized kSwipeLeft{"Swipe.left",
    {"Left", "Left", "Izquierda", "Gauche", "Links", "Venstre", "Links", "W lewo", "Esquerda", "Esquerda"},
    Same({kUs})};
// The position is the direction's number, and Swipe draws its target as an index into this order.
// SwipeScript::Pc numbers held keys the same way, so a reordering here has to be matched there.
constexpr const Localized* kDirectionWords[4] = {&kSwipeUp, &kSwipeRight, &kSwipeDown, &kSwipeLeft};

// Adjacent string pieces join into one text and a comma ends a language, so the space at the end
// of a first piece matters. The three and ten seconds are written out in words, apart from
// kVisibleSeconds and kGoalSeconds; a change to either constant needs new texts as well.
constexpr Localized kStopwatchDescription{"Stopwatch.description",
    {"You see a stopwatch. However, it disappears after three seconds. Try to keep counting in your head and "
     "press the button at ten seconds.",
     "You see a stopwatch. However, it disappears after three seconds. Try to keep counting in your head and "
     "press the button at ten seconds.",
     "Ves un cronómetro. Sin embargo, desaparece a los tres segundos. Intenta seguir contando mentalmente y "
     "pulsa el botón a los diez segundos.",
     "Tu vois un chronomètre. Il disparaît cependant au bout de trois secondes. Essaie de continuer à compter "
     "dans ta tête et appuie sur le bouton à dix secondes.",
     "Du siehst eine Stoppuhr. Sie verschwindet jedoch nach drei Sekunden. Versuche, im Kopf weiterzuzählen, "
     "und drücke den Knopf bei zehn Sekunden.",
     "Du ser et stopur. Det forsvinder dog efter tre sekunder. Prøv at blive ved med at tælle i hovedet, og "
     "tryk på knappen ved ti sekunder.",
     "Je ziet een stopwatch. Die verdwijnt echter na drie seconden. Probeer in je hoofd door te tellen en druk "
     "op de knop bij tien seconden.",
     "Widzisz stoper. Znika on jednak po trzech sekundach. Spróbuj liczyć dalej w myślach i naciśnij przycisk "
     "po dziesięciu sekundach.",
     "Vê um cronómetro. No entanto, ele desaparece após três segundos. Tente continuar a contar mentalmente e "
     "carregue no botão aos dez segundos.",
     "Você vê um cronômetro. Porém, ele desaparece depois de três segundos. Tente continuar contando "
     "mentalmente e aperte o botão aos dez segundos."},
    Same({kUs})};

// Danish and Dutch also use the English word, so they are listed with the American text; German
// has its own spelling, "Stopp".
constexpr Localized kStopwatchButton{"Stopwatch.button",
    {"Stop", "Stop", "Parar", "Arrêter", "Stopp", "Stop", "Stop", "Zatrzymaj", "Parar", "Parar"},
    Same({kUs, kDa, kNl})};

// Describes the shaking branch of StimulusLevel::StandIn; the text for the flashing branch is
// kNoSoundDeviceStill.
constexpr Localized kNoSoundDevice{"Sound.noDevice",
    {"No sound device was found, so the screen shakes instead.",
     "No sound device was found, so the screen shakes instead.",
     "No se ha encontrado ningún dispositivo de sonido, así que la pantalla tiembla en su lugar.",
     "Aucun appareil audio n'a été trouvé, l'écran tremble donc à la place.",
     "Es wurde kein Audiogerät gefunden, deshalb wackelt stattdessen der Bildschirm.",
     "Der blev ikke fundet nogen lydenhed, så skærmen ryster i stedet.",
     "Er is geen geluidsapparaat gevonden, dus het scherm schudt in plaats daarvan.",
     "Nie znaleziono urządzenia dźwiękowego, więc zamiast tego ekran się trzęsie.",
     "Não foi encontrado nenhum dispositivo de som, por isso o ecrã treme em vez disso.",
     "Nenhum dispositivo de som foi encontrado, então a tela treme no lugar."},
    Same({kUs})};

constexpr Localized kNoVibrationDevice{"Vibration.noDevice",
    {"No vibration device was found, so the screen shakes instead.",
     "No vibration device was found, so the screen shakes instead.",
     "No se ha encontrado ningún dispositivo de vibración, así que la pantalla tiembla en su lugar.",
     "Aucun appareil de vibration n'a été trouvé, l'écran tremble donc à la place.",
     "Es wurde kein Vibrationsgerät gefunden, deshalb wackelt stattdessen der Bildschirm.",
     "Der blev ikke fundet nogen vibrationsenhed, så skærmen ryster i stedet.",
     "Er is geen trilapparaat gevonden, dus het scherm schudt in plaats daarvan.",
     "Nie znaleziono urządzenia wibracyjnego, więc zamiast tego ekran się trzęsie.",
     "Não foi encontrado nenhum dispositivo de vibração, por isso o ecrã treme em vez disso.",
     "Nenhum dispositivo de vibração foi encontrado, então a tela treme no lugar."},
    Same({kUs})};

// The same with less motion: the level's border flashes in place of a shake.
constexpr Localized kNoSoundDeviceStill{"Sound.noDeviceStill",
    {"No sound device was found, so the border flashes instead.",
     "No sound device was found, so the border flashes instead.",
     "No se ha encontrado ningún dispositivo de sonido, así que el borde destella en su lugar.",
     "Aucun appareil audio n'a été trouvé, le bord clignote donc à la place.",
     "Es wurde kein Audiogerät gefunden, deshalb blitzt stattdessen der Rand auf.",
     "Der blev ikke fundet nogen lydenhed, så kanten blinker i stedet.",
     "Er is geen geluidsapparaat gevonden, dus de rand flitst in plaats daarvan.",
     "Nie znaleziono urządzenia dźwiękowego, więc zamiast tego błyska ramka.",
     "Não foi encontrado nenhum dispositivo de som, por isso a borda pisca em vez disso.",
     "Nenhum dispositivo de som foi encontrado, então a borda pisca no lugar."},
    Same({kUs})};

// Goes with the case in Vibration::Stimulate where there is no device and motion is reduced.
constexpr Localized kNoVibrationDeviceStill{"Vibration.noDeviceStill",
    {"No vibration device was found, so the border flashes instead.",
     "No vibration device was found, so the border flashes instead.",
     "No se ha encontrado ningún dispositivo de vibración, así que el borde destella en su lugar.",
     "Aucun appareil de vibration n'a été trouvé, le bord clignote donc à la place.",
     "Es wurde kein Vibrationsgerät gefunden, deshalb blitzt stattdessen der Rand auf.",
     "Der blev ikke fundet nogen vibrationsenhed, så kanten blinker i stedet.",
     "Er is geen trilapparaat gevonden, dus de rand flitst in plaats daarvan.",
     "Nie znaleziono urządzenia wibracyjnego, więc zamiast tego błyska ramka.",
     "Não foi encontrado nenhum dispositivo de vibração, por isso a borda pisca em vez disso.",
     "Nenhum dispositivo de vibração foi encontrado, então a borda pisca no lugar."},
    Same({kUs})};

// A player who turned the sound effects or vibration off gets the stand-in too.
constexpr Localized kSoundOff{"Sound.off",
    {"Sound effects are off, so the screen shakes instead.",
     "Sound effects are off, so the screen shakes instead.",
     "Los efectos de sonido están desactivados, así que la pantalla tiembla en su lugar.",
     "Les effets sonores sont coupés, l'écran tremble donc à la place.",
     "Die Soundeffekte sind aus, deshalb wackelt stattdessen der Bildschirm.",
     "Lydeffekterne er slået fra, så skærmen ryster i stedet.",
     "Geluidseffecten staan uit, dus het scherm schudt in plaats daarvan.",
     "Efekty dźwiękowe są wyłączone, więc zamiast tego ekran się trzęsie.",
     "Os efeitos sonoros estão desligados, por isso o ecrã treme em vez disso.",
     "Os efeitos sonoros estão desligados, então a tela treme no lugar."},
    Same({kUs})};

// Chosen by SoundOffNote(true), while false gives the shaking text.
constexpr Localized kSoundOffStill{"Sound.offStill",
    {"Sound effects are off, so the border flashes instead.",
     "Sound effects are off, so the border flashes instead.",
     "Los efectos de sonido están desactivados, así que el borde destella en su lugar.",
     "Les effets sonores sont coupés, le bord clignote donc à la place.",
     "Die Soundeffekte sind aus, deshalb blitzt stattdessen der Rand auf.",
     "Lydeffekterne er slået fra, så kanten blinker i stedet.",
     "Geluidseffecten staan uit, dus de rand flitst in plaats daarvan.",
     "Efekty dźwiękowe są wyłączone, więc zamiast tego błyska ramka.",
     "Os efeitos sonoros estão desligados, por isso a borda pisca em vez disso.",
     "Os efeitos sonoros estão desligados, então a borda pisca no lugar."},
    Same({kUs})};

constexpr Localized kVibrationOff{"Vibration.off",
    {"Vibration is off, so the screen shakes instead.",
     "Vibration is off, so the screen shakes instead.",
     "La vibración está desactivada, así que la pantalla tiembla en su lugar.",
     "La vibration est coupée, l'écran tremble donc à la place.",
     "Die Vibration ist aus, deshalb wackelt stattdessen der Bildschirm.",
     "Vibration er slået fra, så skærmen ryster i stedet.",
     "Trillen staat uit, dus het scherm schudt in plaats daarvan.",
     "Wibracje są wyłączone, więc zamiast tego ekran się trzęsie.",
     "A vibração está desligada, por isso o ecrã treme em vez disso.",
     "A vibração está desligada, então a tela treme no lugar."},
    Same({kUs})};

// Chosen by VibrationOffNote(true), while false gives the shaking text.
constexpr Localized kVibrationOffStill{"Vibration.offStill",
    {"Vibration is off, so the border flashes instead.",
     "Vibration is off, so the border flashes instead.",
     "La vibración está desactivada, así que el borde destella en su lugar.",
     "La vibration est coupée, le bord clignote donc à la place.",
     "Die Vibration ist aus, deshalb blitzt stattdessen der Rand auf.",
     "Vibration er slået fra, så kanten blinker i stedet.",
     "Trillen staat uit, dus de rand flitst in plaats daarvan.",
     "Wibracje są wyłączone, więc zamiast tego błyska ramka.",
     "A vibração está desligada, por isso a borda pisca em vez disso.",
     "A vibração está desligada, então a borda pisca no lugar."},
    Same({kUs})};

// Pads with zeros on the left and never cuts: 7 becomes "07", 12 stays "12" and 123 stays "123".
std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  while (s.size() < 2) s = "0" + s;
  return s;
}

}  // namespace

// These accessors return references to constants with static lifetime, so a caller may keep them.
const Localized& NoSoundDeviceNote() { return kNoSoundDevice; }
const Localized& NoVibrationDeviceNote() { return kNoVibrationDevice; }
const Localized& NoSoundDeviceStillNote() { return kNoSoundDeviceStill; }
const Localized& NoVibrationDeviceStillNote() { return kNoVibrationDeviceStill; }
// Here one function serves both wordings: `still` selects the border flash over the shake.
const Localized& SoundOffNote(bool still) { return still ? kSoundOffStill : kSoundOff; }
const Localized& VibrationOffNote(bool still) { return still ? kVibrationOffStill : kVibrationOff; }
const Localized& StopwatchButtonLabel() { return kStopwatchButton; }

// A constexpr at namespace scope has internal linkage, so this name is private to the file even
// outside the unnamed namespace; other code goes through StopwatchEarly().
constexpr Localized kStopwatchEarly{"Stopwatch.early",
    {"early", "early", "pronto", "tôt", "früh", "tidligt", "vroeg", "wcześnie", "cedo", "cedo"}, Same({kUs})};
constexpr Localized kStopwatchLate{"Stopwatch.late",
    {"late", "late", "tarde", "tard", "spät", "sent", "laat", "późno", "tarde", "tarde"}, Same({kUs})};

const Localized& StopwatchEarly() { return kStopwatchEarly; }
const Localized& StopwatchLate() { return kStopwatchLate; }

// Holds every text defined in this file, the direction words included. It is written out by hand,
// so a new text has to be added here too.
const std::vector<const Localized*>& SensoryLevelTexts() {
  static const std::vector<const Localized*> all = {
      &kSoundDescription, &kVibrationDescription, &kSwipeDescription, &kSwipeUp,          &kSwipeRight,
      &kSwipeDown,        &kSwipeLeft,            &kStopwatchDescription, &kStopwatchButton, &kNoSoundDevice,
      &kNoVibrationDevice, &kNoSoundDeviceStill, &kNoVibrationDeviceStill,
      &kSoundOff, &kSoundOffStill, &kVibrationOff, &kVibrationOffStill, &kStopwatchEarly, &kStopwatchLate};
  return all;
}

// ---- Sound and Vibration ----

void StimulusLevel::StartNewLevel() {
  BeginRound();
  // Allows Update to give one stimulus in the new round; left true, it would suppress the stimulus
  // and make a tap during the wait count as right.
  made() = false;
  // StandIn leaves the border showing, so it is cleared here before the next wait.
  if (flash) flash->SetShown(false);
  Generator random(*rt().services().seeds);
  // Gives a delay from 2.00 to 3.99 seconds in steps of a hundredth: a draw of 250 becomes 2.5.
  switchTime = static_cast<float>(random.Between(200, 399)) / 100.0f;
}

// `time` has two meanings in a round: the wait until the stimulus, and the reaction after it.
void StimulusLevel::Update(float dt) {
  if (!Tick(dt)) return;
  // The made() test is needed because the clock starts again below. With a delay of 2.5 the clock
  // would reach 2.5 a second time if the player had not tapped by then, and a second stimulus
  // would follow.
  if (time >= switchTime && !made()) {
    made() = true;
    // The reaction counts from the frame that gives the stimulus, not including it.
    RestartClock();
    // Comes after the flag and the clock are set, so whatever the subclass does here already
    // belongs to the reaction phase.
    Stimulate();
  }
}

// Gives a visible stimulus in place of one that can't be heard or felt. The flash needs both
// reduced motion and a border object; otherwise the screen shakes, provided there is a vibration
// service.
void StimulusLevel::StandIn() {
  if (reducedMotion && flash) {
    flash->SetShown(true);
    return;
  }
  if (Vibrator* v = rt().services().vibration) v->ShakeScreen();
}

void StimulusLevel::ButtonClick() {
  if (!Accepting()) return;
  // made() is itself the verdict: false during the wait, true once Update has given the stimulus.
  // The early mark goes along with each tap, as being too soon is the one way to be wrong here.
  Answer(made(), {.pressed = tapField, .early = true});  // a tap before the stimulus is a fail
}

Sound::Sound() : StimulusLevel(kLevelId, kSoundDescription) {}

// Looks up the audio manager by its object name in the scene; if the object or its component is
// missing, the sound is skipped and the check for a substitute still runs.
void Sound::Stimulate() {
  if (Object* o = rt().FindObject("AudioManager"))
    if (AudioManager* audio = rt().activeScene()->Get<AudioManager>(*o)) audio->Play(kEffect);
  // Where nothing can be heard, the player still gets a stimulus they can see.
  Services& s = rt().services();
  // The device is asked about only if there is an audio service. `off` is enough by itself, so a
  // player with working sound but effects turned off gets the visible stimulus.
  if ((s.audio && !s.audio->HasSoundDevice()) || off) StandIn();
}

Vibration::Vibration() : StimulusLevel(kLevelId, kVibrationDescription) {}

// Chooses between three outcomes. When vibration is off, StandIn shakes or flashes; when it is on
// but there is no device and motion is reduced, StandIn takes over as well. In the remaining cases
// Vibrate is called, including for a missing device with normal motion.
void Vibration::Stimulate() {
  Vibrator* v = rt().services().vibration;
  // Without a device to feel, the platform shakes the screen; with less motion the border
  // flashes instead.
  if (off || (v && !v->HasVibrationDevice() && reducedMotion)) StandIn();
  else if (v) v->Vibrate();
}

// ---- Swipe ----

void SwipeScript::Update(float) {
  // Both kinds of input are read on each frame, whatever the platform. Touch comes first, which
  // matters for the keyHeld_ flag that Pc sets and clears.
  Mobile();
  Pc();
}

void SwipeScript::Mobile() {
  const Input& in = rt().input();
  // Must come before GetTouch(0), which needs a touch to return.
  if (in.touchCount() == 0) return;
  // Only the first touch is followed; further fingers have no effect.
  const Touch& t = in.GetTouch(0);
  if (t.phase == TouchPhase::Began) {
    // Kept in a member because the touch ends in a later frame. Just the start and end points
    // count, not the path between them.
    startPos = t.position;
    return;
  }
  // Movement in between is passed over, so a swipe fires once, when the finger lifts.
  if (t.phase != TouchPhase::Ended) return;
  // Strictly beyond the threshold, tested in this order: a diagonal swipe goes up before right.
  Vec2 p = t.position;
  // The tests run up, right, down, left, and the first match wins. A swipe two thresholds right
  // and two down fires right, while two left and two down fires down. A movement within the
  // threshold on both axes fires nothing, so a plain tap is no swipe.
  if (p.y > startPos.y + kThreshold) Fire(onSwipeUp);
  else if (p.x > startPos.x + kThreshold) Fire(onSwipeRight);
  else if (p.y < startPos.y - kThreshold) Fire(onSwipeDown);
  else if (p.x < startPos.x - kThreshold) Fire(onSwipeLeft);
}

void SwipeScript::Pc() {
  const Input& in = rt().input();
  float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
  // Codes are 0 up, 1 right, 2 down, 3 left, and -1 for none. The other axis must be exactly zero:
  // h = 1 with v = 0 gives 1, but h = 1 with v = 1 gives -1, so diagonals fire nothing.
  int held = h > 0 && v == 0 ? 1 : h < 0 && v == 0 ? 3 : h == 0 && v > 0 ? 0 : h == 0 && v < 0 ? 2 : -1;
  // Every frame the keys are held, not only the first; `held()` says whether the direction was
  // held in the frame before too.
  keyHeld_ = held >= 0 && held == lastKey_;
  // Stored after the comparison above, which needs the previous frame's value. The sequence right,
  // right, none, right yields new, held, none, new: letting go for one frame makes the next press
  // new again.
  lastKey_ = held;
  if (held == 1) Fire(onSwipeRight);
  else if (held == 3) Fire(onSwipeLeft);
  else if (held == 0) Fire(onSwipeUp);
  else if (held == 2) Fire(onSwipeDown);
  // Cleared after the callbacks, so that a touch swipe fired by Mobile in the next frame isn't
  // taken for a held key.
  keyHeld_ = false;
}

void SwipeScript::ListBindings(Bindings& b) const {
  // The callbacks are not objects, so the script passes itself for one that is set and null for
  // one that is empty.
  b.Field("onSwipeUp", onSwipeUp ? this : nullptr);
  b.Field("onSwipeRight", onSwipeRight ? this : nullptr);
  b.Field("onSwipeDown", onSwipeDown ? this : nullptr);
  b.Field("onSwipeLeft", onSwipeLeft ? this : nullptr);
}

// Filling the words here guarantees four entries before the first round, which StartNewLevel
// indexes.
Swipe::Swipe() : TimedLevel(kLevelId, kSwipeDescription) {
  // The scene's own words, kept when the stored language is none of the ten.
  for (const Localized* w : kDirectionWords) directions.emplace_back((*w)[kEn]);
}

void Swipe::CheckLanguage() {
  std::optional<int> lang = ApplyDescription();
  if (!lang) return;
  // Cleared only after the language is known; an earlier clear would leave the list empty when
  // there is none, and the lookup in StartNewLevel would throw.
  directions.clear();
  for (const Localized* w : kDirectionWords) directions.emplace_back((*w)[*lang]);
}

void Swipe::StartNewLevel() {
  BeginRound();
  Generator random(*rt().services().seeds);
  directionToSwipe = random.Between(0, 3);
  // The drawn number selects the word, so 2 shows the word for down. at() throws if the list is
  // shorter than the number requires.
  if (direction && direction->text) direction->text->text = directions.at(static_cast<size_t>(directionToSwipe));
}

// A wrong direction does not answer the round: the level stays open and the clock is left alone,
// so wrong tries cost just the time they take.
void Swipe::OnSwipe(int swiped, bool newPress) {
  if (!Accepting()) return;
  if (swiped != directionToSwipe) {
    // Another direction is passed over; a key held down shows it once.
    if (newPress) SignIgnored(direction);
    return;
  }
  // newPress plays no part in a right answer, so a repeated report of the right direction counts
  // too.
  Answer(true);
}

void Swipe::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("direction", direction);
}

// ---- Stopwatch ----

// The stopwatch is the game's own clock: it shows the frames' sum, and a press stops it at the
// frame that takes it, in a window as headless.
Stopwatch::Stopwatch() : TimedLevel(kLevelId, kStopwatchDescription) { framesOnly_ = true; }

void Stopwatch::StartNewLevel() {
  BeginRound();
  // Update hid the display in the previous round if that round lasted long enough.
  if (stopwatch) stopwatch->SetShown(true);
  // Writes the new reading at once, so the last round's digits don't show until the first Update.
  SetStopwatchText();
}

void Stopwatch::Update(float dt) {
  if (!Tick(dt)) return;
  // From this moment the text is no longer rewritten, and hiding it again on later frames changes
  // nothing.
  if (time >= kVisibleSeconds) {
    // Hidden for the rest of the round; the clock keeps running.
    if (stopwatch) stopwatch->SetShown(false);
  } else {
    SetStopwatchText();
  }
}

void Stopwatch::SetStopwatchText() {
  if (!stopwatch || !stopwatch->text) return;
  // Splits the time into whole seconds and the rest: 2.25 gives 2 and 0.25, shown as "02:25".
  // Rounding down keeps the hundredths within 0 to 99 and the display from running ahead of the
  // clock.
  float whole = std::floor(time);
  int seconds = static_cast<int>(whole);
  int hundredths = static_cast<int>(std::floor((time - whole) * 100.0f));
  stopwatch->text->text = TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

// The round's result is the distance from the goal, not the time elapsed, so a smaller result is
// closer.
void Stopwatch::ButtonClick() {
  if (!Accepting()) return;
  // Early and late by the same amount are the same result; the feedback says which it was.
  int result = static_cast<int>(std::floor(std::fabs(time - kGoalSeconds) * 100.0f));
  // The side follows the result in hundredths. A press 0.25 seconds too soon gives 25 and -1, the
  // same amount too late gives 25 and 1, and less than a hundredth off gives 0 and no side.
  lastSide_ = result == 0 ? 0 : time < kGoalSeconds ? -1 : 1;
  // Hands on the unrounded distance. The side is stored before this call, so roundNote already
  // describes this round while it is being ended.
  EndRoundAfter(std::fabs(time - kGoalSeconds));
}

// Falls back to English when no language is found, so lang_ is set either way; Swipe keeps its
// earlier words in that case.
void Stopwatch::CheckLanguage() { lang_ = ApplyDescription().value_or(kEn); }

std::string Stopwatch::roundNote() const {
  // An exact hit has no note. Otherwise -1 selects the word for early and 1 the word for late.
  if (lastSide_ == 0) return {};
  return std::string((lastSide_ < 0 ? kStopwatchEarly : kStopwatchLate)[lang_]);
}

void Stopwatch::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.Field("stopwatch", stopwatch);
}

}  // namespace tav
