// "Level10" (VisualMemory) and "Level25" (RotatedPoints): a square board of sixteen cards in four
// rows. A covered card shows its blue back; an uncovered one its white face, with or without the
// red dot.
#include <string>

#include "levels/dot_grid_levels.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"

namespace tav {
namespace {

using namespace style;

constexpr Color kRedDot{1, 0, 0, 1};

// How big the cards are drawn, and the gap and margin around them.
struct BoardSize {
  float card;
  float gap;
  float margin;
  float side() const { return 4 * card + 3 * gap + 2 * margin; }
};
// The still board fills the width but for the margin the other levels keep; the turning one is
// small enough that its corners stay on the screen when it stands on a corner halfway through a
// quarter turn.
constexpr BoardSize kStillBoard{200, 30, kSpaceM};
constexpr BoardSize kTurningBoard{156, 24, kSpaceM};

// The board with its sixteen cards, card i in row i / 4 and column i % 4 from the top left. Each
// card is a tap target that stays shown; its face lies on it and is what covering hides.
Object& Board(Object& play, DotGridLevel& level, BoardSize size) {
  const float side = size.side(), pitch = size.card + size.gap, radius = size.card * 0.15f;
  Object& board = ui::Box(play, "Board", {.size = {side, side}, .position = {0, kSpaceL}});
  Object& back =
      ui::Picture(board, "BoardBack", {.picture = Picture::RoundedRect, .color = kSecondary, .size = {side, side}});
  back.image->cornerRadius = kRadius + kSpaceS;
  level.blank = {Picture::Circle, {0, 0, 0, 0}};
  level.redDot = {Picture::Circle, kRedDot};
  for (int i = 0; i < DotGridLevel::kCards; ++i) {
    float x = (static_cast<float>(i % 4) - 1.5f) * pitch;
    float y = (1.5f - static_cast<float>(i / 4)) * pitch;
    Object& card = ui::TapTarget(board, "Card" + std::to_string(i),
                                 {.size = {size.card, size.card},
                                  .position = {x, y},
                                  .color = kPrimary,
                                  .radius = radius,
                                  .onPress = [&level, i] { level.Open(i); }});
    const float mark = size.card * 0.46f;
    ui::Picture(card, "Back", {.picture = Picture::Ring, .color = {1, 1, 1, 0.35f}, .size = {mark, mark}});
    Object& face =
        ui::Picture(card, "Face", {.picture = Picture::RoundedRect, .color = kSurface, .size = {size.card, size.card}});
    face.image->cornerRadius = radius;
    ui::Picture(face, "Mark", {.picture = level.blank.picture, .color = level.blank.color, .size = {mark, mark}});
    level.images.push_back(&face);
  }
  return board;
}

}  // namespace

static void BuildLevel10(Scene& scene) {
  BuildLevelScene(scene, VisualMemory::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    VisualMemory& level = s.Add<VisualMemory>(*parts.play);
    Board(*parts.play, level, kStillBoard);
    return level;
  });
}

static void BuildLevel25(Scene& scene) {
  BuildLevelScene(scene, RotatedPoints::kLevelId, [](Scene& s, LevelSceneParts& parts) -> LevelScript& {
    RotatedPoints& level = s.Add<RotatedPoints>(*parts.play);
    level.grid = &Board(*parts.play, level, kTurningBoard);  // turns about its centre, the cards with it
    return level;
  });
}

// This family's levels: each one's builder, texts and name in the ten languages.
std::span<const LevelScene> DotGridLevelScenes() {
  static constexpr LevelScene kRows[] = {
      {VisualMemory::kLevelId, BuildLevel10, DotGridLevelTexts,
       {"Level.name.10", {"Visual memory", "Visual memory", "Memoria visual", "Mémoire visuelle",
        "Bildgedächtnis", "Visuel hukommelse", "Visueel geheugen", "Pamięć wzrokowa", "Memória visual",
        "Memória visual"}, Same({kUs})}},
      {RotatedPoints::kLevelId, BuildLevel25, DotGridLevelTexts,
       {"Level.name.25", {"Turned memory", "Rotated memory", "Memoria girada", "Mémoire tournée",
        "Gedrehte Karten", "Drejede kort", "Gedraaide kaarten", "Obrócone karty", "Memória rodada",
        "Memória girada"}}},
  };
  return kRows;
}

}  // namespace tav
