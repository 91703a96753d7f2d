// "Level6" (ColorDot) and "Level9" (ColorText).
#include <array>
#include <string>

#include "common/profile.h"
#include "levels/color_levels.h"
#include "persistence/preference_data.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

// The word on its card, as wide as the other levels' cards: large enough to read at a glance,
// small enough for the longest words ("NIEBIESKI", "CZERWONY", "VERMELHO").
constexpr float kWordSize = 130;
constexpr Vec2 kWordCard{kDialogWidth, 560};
// With the colour assist: the font colour's sign under the word, and below the card a key of the
// five signs with their words.
constexpr float kSignSize = 120;
constexpr float kKeySign = 56;
constexpr Vec2 kKeyEntry{400, 80};
constexpr Vec2 kKeyCard{kDialogWidth, 3 * kKeyEntry.y + 2 * kSpaceS};

}  // namespace

static void BuildLevel6(Scene& scene) {
  BuildLevelScene(scene, ColorDot::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // A small mark in the middle to rest the eyes on, so that the dots turn red at the edge of
    // the view.
    ui::Picture(*parts.play, "Centre", {.picture = Picture::Circle, .color = kOutline, .size = {48, 48}});
    // Two columns at the left and right edges, three dots each: top, middle, bottom, left first.
    constexpr float kDot = 200;
    constexpr std::array<Vec2, ColorDot::kDotCount> kPlaces = {
        {{-400, 680}, {400, 680}, {-400, 0}, {400, 0}, {-400, -680}, {400, -680}}};
    auto dot = [&parts, &kPlaces](int i) -> Object& {
      return ui::TapTarget(*parts.play, "Dot" + std::to_string(i),
                           {.size = {kDot, kDot},
                            .position = kPlaces[static_cast<size_t>(i)],
                            .color = ColorDot::kWaiting,
                            .picture = Picture::Circle});
    };
    ColorDot& level = s.Add<ColorDot>(*parts.play, MakeElements<ColorDot::kDotCount>(dot));
    OnPressEach(level.dots, [&level](int i) { level.DotClick(i); });
    return level;
  });
}

static void BuildLevel9(Scene& scene) {
  BuildLevelScene(scene, ColorText::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    // The whole play area is the one button; the card and the word on it let presses through.
    Object& screen = ui::Fill(*parts.play, "Screen");
    screen.control.emplace();
    screen.control->actOnPress = true;  // the reaction ends when the finger goes down
    screen.control->keys = {"Space"};
    Object& shadow = ui::Picture(screen, "CardShadow",
                                 {.picture = Picture::RoundedRect,
                                  .color = kShadow,
                                  .size = {kWordCard.x + 8, kWordCard.y + 8},
                                  .position = {0, -kElevation}});
    shadow.image->cornerRadius = kRadius + 4;
    Object& card = ui::Picture(screen, "Card", {.picture = Picture::RoundedRect, .color = kSurface, .size = kWordCard});
    const bool assist = Profile::Preferences().colourAssist;
    Object& word = ui::Label(screen, "ColorText",
                             {.size = kWordSize,
                              .box = {kWordCard.x - 2 * kSpaceM, 300},
                              .position = {0, assist ? 70.f : 0.f},
                              .bold = true});
    word.text->ruleColour = true;  // the word's colour is the round's question
    ColorText& level = s.Add<ColorText>(*parts.play, word, card);
    level.colourAssist = assist;
    if (assist) {
      Object& sign = ui::Picture(screen, "ColourSign", {.picture = ColorText::kSigns[0], .color = kSurface,
                                                        .size = {kSignSize, kSignSize}, .position = {0, -170}});
      sign.SetShown(false);  // until the first word
      level.colourSign = &sign;
      // The key, on a card of its own under the word's: two columns, row by row.
      Object& key = ui::Card(screen, "Key", {.size = kKeyCard, .position = {0, -kWordCard.y / 2 - kSpaceM - kKeyCard.y / 2}});
      key.catchesPresses = false;  // a press on it is a press of the screen, as on the word's card
      for (size_t i = 0; i < ColorText::kSigns.size(); ++i) {
        const float column = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        const Vec2 at{(column - 0.5f) * (kKeyEntry.x + kSpaceM), (1 - row) * kKeyEntry.y};
        Object& entry = ui::Box(key, "Entry" + std::to_string(i), {.size = kKeyEntry, .position = at});
        ui::Picture(entry, "Sign", {.picture = ColorText::kSigns[i], .color = ColorText::kColors[i],
                                    .size = {kKeySign, kKeySign}, .position = {-kKeyEntry.x / 2 + kKeySign / 2, 0}});
        Object& label = ui::Label(entry, "Word",
                                  {.text = level.colorTexts[i],
                                   .size = kBodyDense,
                                   .box = {kKeyEntry.x - kKeySign - kSpaceS, kKeyEntry.y},
                                   .position = {(kKeySign + kSpaceS) / 2, 0},
                                   .align = Align::Left,
                                   .bold = true});
        level.legendWords[i] = &label;
      }
    }
    screen.control->onPress = [&level] { level.ButtonClick(); };
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> ColorLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {ColorDot::kLevelId, BuildLevel6, ColorLevelTexts,
       {"Level.name.6", {"Red dots", "Red dots", "Puntos rojos", "Points rouges", "Rote Punkte",
        "Røde prikker", "Rode stippen", "Czerwone kropki", "Pontos vermelhos",
        "Pontos vermelhos"}, Same({kUs})}},
      {ColorText::kLevelId, BuildLevel9, ColorLevelTexts,
       {"Level.name.9", {"Colour words", "Color words", "Palabras y colores", "Mots et couleurs", "Farbwörter",
        "Farveord", "Kleurwoorden", "Słowa i kolory", "Palavras e cores", "Palavras e cores"}}},
  };
  return kRows;
}

}  // namespace tav
