// Levels as drawn: the countdown between two rounds veils the last round's target (it is not
// the next round's yet) and its number stands on a white disc over the grid; the light grey
// tap targets of the visual levels stand out from the light background while they wait; the odd
// shade and the short flash of the odd field levels reach the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/odd_field_levels.h"
#include "levels/search_levels.h"
#include "levels/visual_levels.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "ui/style.h"
#include "persistence/setting_data.h"

namespace tav::testing {
namespace {

TEST(LevelLook, TheLastTargetIsVeiledAndTheNumberStandsOnItsDisc) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level15");
  game.Frame(0);
  GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
  ColorSearch& level = *game.rt->activeScene()->FindComponent<ColorSearch>();
  Object& countdown = ui.countdown->object();

  ui.StartLevel();
  for (int i = 0; i < 60 && countdown.shownSelf(); ++i) game.Frame(0.1f);
  ASSERT_FALSE(countdown.shownSelf());
  Vec2 sample = CanvasCentre(*level.colorViewer);
  Color target = level.colors[static_cast<size_t>(level.colorIndex)];
  EXPECT_TRUE(game.CanvasPixel(sample).Within(Rgb::Of(target), 3)) << "the round shows its colour as it is";

  level.ButtonClick(level.colorIndex);  // the round ends; the next one counts down
  game.Frame(0.1f);
  ASSERT_TRUE(countdown.shownSelf());
  Rgb veiled = game.CanvasPixel(sample);
  EXPECT_FALSE(veiled.Within(Rgb::Of(target), 40)) << "the last target shows at full strength during the countdown";
  // Under the veil it leans to the background colour.
  EXPECT_LT(veiled.Distance(Rgb::Of(style::kBackground)), veiled.Distance(Rgb::Of(target)));

  // The disc: white around the number, over the grid's coloured buttons.
  Vec2 disc = CanvasCentre(*ui.countdown->timeText);
  EXPECT_EQ(game.CanvasPixel({disc.x - 170, disc.y}), Rgb::Of(style::kSurface));
  EXPECT_EQ(game.CanvasPixel({disc.x + 170, disc.y}), Rgb::Of(style::kSurface));
}

TEST(LevelLook, WaitingTapTargetsStandOutFromTheBackground) {
  struct Case {
    const char* scene;
    std::vector<const char*> targets;
  } cases[] = {
      {"Level2", {"Play/Frame"}},
      {"Level6", {"Play/Dot0", "Play/Dot1", "Play/Dot2", "Play/Dot3", "Play/Dot4", "Play/Dot5"}},
      {"Level18", {"Play/Field0", "Play/Field1", "Play/Field2", "Play/Field3"}},
      {"Level22",
       {"Play/Field0", "Play/Field1", "Play/Field2", "Play/Field3", "Play/Field4", "Play/Field5", "Play/Field6",
        "Play/Field7", "Play/Field8"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SaveSystem::ResetForTests(dir.str());
    OffscreenGame game;
    ASSERT_TRUE(game.ok) << game.error;
    RegisterScenes(*game.rt);
    game.rt->LoadScene(c.scene);
    game.Frame(0);
    GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
    SettingData settings;
    settings.countdown = false;
    SaveSystem::SaveSettingData(settings);
    ui.StartLevel();
    game.Frame(0.1f);  // waiting: no target has changed yet
    Rgb bg = Rgb::Of(style::kBackground);
    for (const char* path : c.targets) {
      Object& target = *game.rt->activeScene()->root().FindPath(path);
      Rgb inside = game.CanvasPixel(CanvasCentre(target));
      ASSERT_TRUE(inside.Within(Rgb::Of(target.image->color), 3)) << c.scene << " " << path << " is not waiting";
      // Just outside its left edge, half-way up: the outline that sets it off.
      Vec2 min, max;
      CanvasBounds(target, target.rect.size, min, max);
      Rgb edge = game.CanvasPixel({min.x - 4, (min.y + max.y) / 2});
      EXPECT_GT(edge.Distance(bg), 40) << c.scene << " " << path << ": its edge melts into the background";
      EXPECT_GT(edge.Distance(inside), 40) << c.scene << " " << path << ": its edge melts into it";
    }
  }
}

// In the smallest window the odd box of every colour pair is drawn in its own shade, all over its
// face, and the fifteen others in the base colour: the difference the player looks for is on the
// screen as the game means it.
TEST(LevelLook, TheOddShadeIsDrawnAsItIsForEveryPair) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game(540, 960);
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level16");
  game.Frame(0);
  GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
  DifferentColor& level = *game.rt->activeScene()->FindComponent<DifferentColor>();
  SettingData settings;
  settings.countdown = false;
  SaveSystem::SaveSettingData(settings);
  ui.StartLevel();
  std::set<size_t> pairs;
  for (int round = 0; round < 200 && pairs.size() < 6; ++round) {
    level.NewLevel();
    game.Frame(0.1f);
    size_t odd = static_cast<size_t>(level.differentColorIndex);
    Color base = level.colorBtns[(odd + 1) % 16].get().image->color;
    size_t pair = static_cast<size_t>(
        std::find(DifferentColor::kBaseColors.begin(), DifferentColor::kBaseColors.end(), base) -
        DifferentColor::kBaseColors.begin());
    ASSERT_LT(pair, 6u);
    if (!pairs.insert(pair).second) continue;
    Rgb shade = Rgb::Of(DifferentColor::kOddShades[pair]), baseRgb = Rgb::Of(base);
    EXPECT_GE(shade.Distance(baseRgb), 28) << "pair " << pair;
    for (size_t i = 0; i < 16; ++i) {
      Object& box = level.colorBtns[i];
      Vec2 min, max;
      CanvasBounds(box, box.rect.size, min, max);
      Rgb want = i == odd ? shade : baseRgb;
      // The centre and points near the corners, inside the rounding.
      for (Vec2 at : {CanvasCentre(box), Vec2{min.x + 40, min.y + 40}, Vec2{max.x - 40, max.y - 40}})
        EXPECT_TRUE(game.CanvasPixel(at).Within(want, 2)) << "pair " << pair << " box " << i;
    }
  }
  EXPECT_EQ(pairs.size(), 6u);
}

// A frame that passes over a whole flash still draws the field red, and the next one draws it at
// rest again.
TEST(LevelLook, AFlashInsideOneLongFrameIsDrawn) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("Level22");
  game.Frame(0);
  GameUI& ui = *game.rt->activeScene()->FindComponent<GameUI>();
  Undyed& level = *game.rt->activeScene()->FindComponent<Undyed>();
  SettingData settings;
  settings.countdown = false;
  SaveSystem::SaveSettingData(settings);
  ui.StartLevel();
  size_t field = static_cast<size_t>((level.undyedBtnIndex + 1) % 9);
  for (size_t i = 0; i < 9; ++i) level.showColorTime[i] = 4.0f;
  level.showColorTime[field] = 2.0f;
  game.Frame(1.95f);
  Vec2 centre = CanvasCentre(level.buttonImages[field]);
  EXPECT_EQ(game.CanvasPixel(centre), Rgb::Of(Undyed::kRest));
  game.Frame(0.2f);  // 2.15 s: the whole flash from 2.0 to 2.1 s lies inside this frame
  EXPECT_EQ(game.CanvasPixel(centre), Rgb::Of(Undyed::kFlash));
  game.Frame(1.0f / 60);
  EXPECT_EQ(game.CanvasPixel(centre), Rgb::Of(Undyed::kRest));
}

}  // namespace
}  // namespace tav::testing
