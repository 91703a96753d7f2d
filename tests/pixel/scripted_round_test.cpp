// Level2 played through the SDL back-end: the runner's commands and real mouse events in an
// offscreen window, the frame really turning red, and the end panel reached.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/layout.h"
#include "engine/script/runner.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

class SdlRoundTest : public ::testing::Test {
 protected:
  TempDir dir;
  OffscreenGame game;
  std::ostringstream out, err;

  void SetUp() override {
    ASSERT_TRUE(game.ok) << game.error;
    SaveSystem::ResetForTests(dir.str());
    RegisterScenes(*game.rt);
  }
  int Run(const std::string& script) {
    sdl::WindowScriptHost host(game.platform, *game.rt);
    ScriptRunner runner(*game.rt, host, out, err);
    std::istringstream in(script);
    return runner.Run(in);
  }
  Object& Find(const std::string& path) {
    Object* o = game.rt->activeScene()->root().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // The window point (mouse coordinates) of an object's centre.
  Vec2 WindowPoint(const std::string& path) {
    Vec2 canvas = CanvasCentre(Find(path));
    return game.platform.letterbox().ToPixel(canvas);  // the offscreen window has no HiDPI scale
  }
  // A click as a player makes it: once a dialog that has just shown takes presses.
  void Click(const std::string& path) {
    for (int i = 0; i < 600 && game.rt->PressHeld(Find(path)); ++i) game.Frame();
    Vec2 p = WindowPoint(path);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
      game.platform.PumpEvents(*game.rt, true);
      game.Frame();
    }
  }
};

TEST_F(SdlRoundTest, AScriptedRoundTurnsTheFrameExactlyRed) {
  ASSERT_EQ(Run("load Level2\n"
                "tap StartPanel/Card/StartButton\n"
                "wait-until Play/Frame color \"1 0 0 1\" 10\n"),
            0)
      << err.str();
  EXPECT_EQ(game.CanvasPixel(CanvasCentre(Find("Play/Frame"))), (Rgb{255, 0, 0}));
  TempDir shots;
  std::string file = (shots.path() / "changed.png").string();
  ASSERT_EQ(Run("screenshot " + file + "\n"), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SdlRoundTest, FiveRoundsPlayedWithTheMouseReachTheEndPanel) {
  ASSERT_EQ(Run("load Level2\n"), 0) << err.str();
  Click("StartPanel/Card/StartButton");
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    // The last round's red stays until the countdown ends and the next round recolours it.
    ASSERT_EQ(Run("wait-until Countdown shown false 10\n"
                  "wait-until Play/Frame color \"1 0 0 1\" 10\n"),
              0)
        << err.str();
    EXPECT_EQ(game.CanvasPixel(CanvasCentre(Find("Play/Frame"))), (Rgb{255, 0, 0}));
    Run("frames 12");  // twelve frames of 1/60 s: a reaction of 0:20
    Click("Play/Frame");
  }
  ASSERT_EQ(Run("wait-until EndPanel shown true 5\n"), 0) << err.str();
  const std::string result = Find("EndPanel/Card/EndPanelInfoText").text->text;
  EXPECT_TRUE(result == "0:20" || result == "0:21") << result;
  EXPECT_EQ(Find("EndPanel/Card/AchievementInfo").text->text, "A new level was unlocked!");
  // The end panel's card is drawn: white where the card is.
  EXPECT_EQ(game.CanvasPixel(CanvasCentre(Find("EndPanel/Card")) + Vec2{-400, 0}), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace tav::testing
