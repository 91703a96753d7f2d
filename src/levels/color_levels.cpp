/*
 * Runs two rounds that measure how fast the player reacts to a colour. In the dot round,
 * CheckButton turns a dot red and lets its own clock run, and DotClick stops that clock and closes
 * the round once no dot is left untapped. In the word round, ShowNewVariation draws a word and a
 * font colour by index until the two indices agree, and ButtonClick answers right or wrong by
 * whether that has happened. Both rely on parallel lists in which entry i of one belongs to entry
 * i of the others.
 */
#include "levels/color_levels.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// The texts are found by position: British English, American English, Spanish, French, German,
// Danish, Dutch, Polish, European Portuguese, Brazilian Portuguese. Swapping two of them still
// compiles but shows players the wrong language.
constexpr Localized kColorDotDescription{"ColorDot.description",
    {"You will see 6 dots at the edges. Tap them as soon as they change colour to red.",
     "At the edges you will see 6 dots. Tap them as soon as they change their color to red.",
     "Verás 6 puntos en los bordes. Tócalos en cuanto se vuelvan rojos.",
     "Tu verras 6 points sur les bords. Touche-les dès qu'ils deviennent rouges.",
     "Du siehst 6 Punkte an den Rändern. Tippe sie an, sobald sie rot werden.",
     "Du vil se 6 prikker ved kanterne. Tryk på dem, så snart de skifter farve til rød.",
     "Je ziet 6 stippen aan de randen. Tik erop zodra ze rood worden.",
     "Zobaczysz 6 kropek na krawędziach. Dotknij ich, gdy tylko zmienią kolor na czerwony.",
     "Vais ver 6 pontos nas margens. Toca neles assim que ficarem vermelhos.",
     "Você verá 6 pontos nas bordas. Toque neles assim que ficarem vermelhos."}};

constexpr Localized kColorTextDescription{"ColorText.description",
    {"Click on the screen when the text value matches its font colour!",
     "Click on the screen as soon as the text value matches its font color!",
     "¡Haz clic en la pantalla cuando la palabra coincida con el color de su letra!",
     "Clique sur l'écran quand le mot correspond à la couleur de son texte\u00A0!",
     "Klicke auf den Bildschirm, wenn das Wort seiner Schriftfarbe entspricht!",
     "Klik på skærmen, når ordet passer til sin skriftfarve!",
     "Klik op het scherm als het woord overeenkomt met zijn letterkleur!",
     "Kliknij w ekran, gdy słowo zgadza się z kolorem czcionki!",
     "Clica no ecrã quando a palavra corresponder à cor da sua letra!",
     "Clique na tela quando a palavra corresponder à cor da fonte!"}};

// The colour words, in the order of ColorText::kColors; "pt" and "pt-br" share theirs.
constexpr std::array<Localized, 5> kColorWords = {{
    {"ColorText.green",
     {"GREEN", "GREEN", "VERDE", "VERT", "GRÜN", "GRØN", "GROEN", "ZIELONY", "VERDE", "VERDE"}, Same({kUs})},
    {"ColorText.red", {"RED", "RED", "ROJO", "ROUGE", "ROT", "RØD", "ROOD", "CZERWONY", "VERMELHO", "VERMELHO"},
     Same({kUs})},
    {"ColorText.black", {"BLACK", "BLACK", "NEGRO", "NOIR", "SCHWARZ", "SORT", "ZWART", "CZARNY", "PRETO", "PRETO"},
     Same({kUs})},
    {"ColorText.blue", {"BLUE", "BLUE", "AZUL", "BLEU", "BLAU", "BLÅ", "BLAUW", "NIEBIESKI", "AZUL", "AZUL"},
     Same({kUs})},
    {"ColorText.grey", {"GREY", "GRAY", "GRIS", "GRIS", "GRAU", "GRÅ", "GRIJS", "SZARY", "CINZA", "CINZA"}},
}};

// The sign is tested before the cast, because -1 turned into size_t would become the largest value
// there is. An empty list has no valid index.
bool ValidIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

}  // namespace

const std::vector<const Localized*>& ColorLevelTexts() {
  static const std::vector<const Localized*> all = [] {
    std::vector<const Localized*> v = {&kColorDotDescription, &kColorTextDescription};
    for (const Localized& w : kColorWords) v.push_back(&w);
    return v;
  }();
  return all;
}

// ---- ColorDot ----

ColorDot::ColorDot(const Dots& sceneDots) : TimedLevel(kLevelId, kColorDotDescription), dots(sceneDots) {}

void ColorDot::StartNewLevel() {
  BeginRound();
  clickTimes.clear();
  timesToSwitch.clear();
  switched.clear();
  clicked.clear();
  dotClocks_.assign(dots.size(), RoundClock());
  Generator random(*rt().services().seeds);
  for (Object& dot : dots) {
    dot.SetColor(kWaiting);
    clickTimes.push_back(0);
    // Whole hundredths are drawn, both ends included: 437 becomes a switch at 4.37 s. Two dots may
    // draw the same moment.
    timesToSwitch.push_back(static_cast<float>(random.Between(200, 599)) / 100.0f);
    switched.push_back(false);
    clicked.push_back(false);
  }
}

void ColorDot::Update(float dt) {
  if (!Tick(dt)) return;
  for (int id = 0; id < static_cast<int>(dots.size()); ++id) CheckButton(id, dt);
}

void ColorDot::CheckButton(int id, float dt) {
  if (!ValidIndex(id, timesToSwitch.size())) return;
  size_t i = static_cast<size_t>(id);
  if (time < timesToSwitch[i] || clicked[i]) return;
  if (switched[i]) {
    clickTimes[i] += dotClocks_[i].Advance(rt(), dt);
  } else {
    // The dot shows red from this frame on; its reaction time grows from the next one.
    switched[i] = true;
    dots[i].get().SetColor(kTurned);
    dotClocks_[i].Restart(rt(), clickTimes[i]);
  }
}

void ColorDot::DotClick(int id) {
  // The list is empty until the first StartNewLevel, so a press that comes earlier finds no valid
  // index and is dropped.
  if (!ValidIndex(id, switched.size())) return;
  size_t i = static_cast<size_t>(id);
  if (!Accepting()) return;
  if (!switched[i]) {
    SignIgnored(&dots[i].get());  // a grey dot costs nothing, but the press was seen
    return;
  }
  clicked[i] = true;
  if (i < dotClocks_.size()) clickTimes[i] = dotClocks_[i].AtPress(rt(), clickTimes[i]);
  dots[i].get().SetColor(kTapped);
  rt().log().Write("click");
  // The round goes on until the last dot is tapped. The result is then the plain mean: five dots
  // at 0.5 s and one at 1.1 s give 3.6 / 6 = 0.6 s.
  for (bool c : clicked)
    if (!c) return;
  float sum = 0;
  for (float t : clickTimes) sum += t;
  EndRoundAfter(sum / static_cast<float>(clickTimes.size()));
}

// ---- ColorText ----

ColorText::ColorText(Object& word, Object& card)
    : TimedLevel(kLevelId, kColorTextDescription), colorText(word), wordCard(card) {}

void ColorText::OnStart() { colors.assign(kColors.begin(), kColors.end()); }

void ColorText::StartNewLevel() {
  BeginRound();
  // Must be cleared before the draw, because the very first combination may already match and set
  // it again.
  showedRightCombination = false;
  ShowNewVariation();
  differentVariations = 1;  // the first combination, whatever the call counted
}

void ColorText::ShowNewVariation() {
  Generator random(*rt().services().seeds);
  int last = static_cast<int>(colorTexts.size()) - 1;
  // Word and colour are drawn independently, so with five of each about one combination in five
  // matches, and the same combination can come up twice running.
  int w = random.Between(0, last);
  int c = random.Between(0, last);
  if (ValidIndex(w, colorTexts.size())) colorText.SetText(colorTexts[static_cast<size_t>(w)]);
  if (colorText.text && ValidIndex(c, colors.size())) colorText.text->color = colors[static_cast<size_t>(c)];
  if (colourSign && colourSign->image && ValidIndex(c, std::min(colors.size(), kSigns.size()))) {
    colourSign->image->picture = kSigns[static_cast<size_t>(c)];
    colourSign->image->color = colors[static_cast<size_t>(c)];
    colourSign->SetShown(true);
  }
  ++differentVariations;
  if (w == c) {
    // The reaction time counts from the combination that matches.
    showedRightCombination = true;
    RestartClock();
  }
}

void ColorText::Update(float dt) {
  if (!Tick(dt)) return;
  // The limit grows with the count while the clock runs on: the second combination comes after 1.3
  // s, the third after 2.6 s, so one late frame does not push back those that follow. After a very
  // long frame the draws catch up one per frame.
  if (!showedRightCombination &&
      static_cast<double>(time) - kChangeSeconds * differentVariations > 0)
    ShowNewVariation();
}

void ColorText::ButtonClick() {
  if (!Accepting()) return;
  // A tap before the word names its colour is a fail: too early, marked on the word's card.
  Answer(showedRightCombination, {.pressed = &wordCard, .early = true});
}

void ColorText::CheckLanguage() {
  // Without a language from ApplyDescription the words stay as they are. Otherwise they are
  // replaced in the order of kColorWords, which has to match kColors because ShowNewVariation
  // recognises a match by equal indices.
  auto lang = ApplyDescription();
  if (!lang) return;
  std::vector<std::string> words;
  for (const Localized& w : kColorWords) words.emplace_back(w[*lang]);
  colorTexts = std::move(words);
  for (size_t i = 0; i < legendWords.size() && i < colorTexts.size(); ++i)
    if (legendWords[i]) legendWords[i]->SetText(colorTexts[i]);
}

}  // namespace tav
