// The daily test in the real window back-end (offscreen): the lanes draw their figures and spikes
// in the lane's colour on a pale track, and the dialogs' values fit at their widest in every language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "daily/daily_test_ui.h"
#include "daily/platformer.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "text_audit.h"
#include "platform/sdl/text.h"
#include "scenes/registry.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

bool Near(Rgb got, Color want, int tolerance = 12) { return got.Within(Rgb::Of(want), tolerance); }

TEST(DailyDrawing, FiguresAndSpikesStandOutInTheirLanesColour) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  RegisterScenes(*game.rt);
  game.rt->LoadScene("DailyReactionTest");
  game.Frame(0);
  auto* ui = game.rt->activeScene()->FindComponent<DailyReactionTestUI>();
  auto* run = game.rt->activeScene()->FindComponent<Game>();
  ASSERT_TRUE(ui && run);
  ui->StartGame();
  std::array<PlatformPlayer*, 3> lanes{run->platformPlayer1, run->platformPlayer2, run->platformPlayer3};
  // A floor spike in the middle of each lane.
  std::vector<Object*> spikes;
  for (PlatformPlayer* lane : lanes) {
    Object* spike = lane->SpawnBottomObstacle();
    spike->rect.position.x = 0;
    spikes.push_back(spike);
  }
  run->Break();  // nothing moves while we look
  game.Frame(0);
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    Color c = lanes[i]->color;
    // The figure's body, a little below its middle.
    Vec2 figure = CanvasCentre(*lanes[i]->player) + Vec2{0, -25};
    EXPECT_TRUE(Near(game.CanvasPixel(figure), c)) << "figure of lane " << i + 1;
    // The spike's broad foot, just above the floor.
    Vec2 spike = CanvasCentre(*spikes[i]) + Vec2{0, -20};
    EXPECT_TRUE(Near(game.CanvasPixel(spike), c)) << "spike of lane " << i + 1;
    // The track between them is pale: far from the lane's colour.
    Vec2 track = CanvasCentre(*lanes[i]->button) + Vec2{250, 0};
    Rgb pale = game.CanvasPixel(track);
    EXPECT_FALSE(Near(pale, c, 60)) << "track of lane " << i + 1;
    EXPECT_GT(pale.r + pale.g + pale.b, 3 * 200) << "track of lane " << i + 1;
  }
}

TEST(DailyTexts, TheDialogsValuesFitAtTheirWidestInEveryLanguage) {
  UseOffscreenDrivers();
  sdl::FontSet fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(sdl::kDefaultFont, error)) << error;
  sdl::TextMeasurer measurer(fonts);
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code);
    auto* ui = world.Open("DailyReactionTest").FindComponent<DailyReactionTestUI>();
    ASSERT_NE(ui, nullptr);
    // A record of more than an hour and a half, the longest time left in a window.
    struct Value {
      Object* element;
      const char* text;
    } const values[] = {
        {&ui->view.menuModalTicketsText, "3"},          {&ui->view.menuModalHighScoreText, "99:59"},
        {&ui->view.yourResultInfo, "123:45"},           {&ui->view.bestInfo, "123:45"},
        {&ui->view.timeTillChargingInfo, "10h 0m"},      {&ui->view.timeTillChargingInfo, "9h 59m"},
        {&ui->view.timeTillChargingInfo, "0h -59m"},
    };
    for (const Value& v : values) {
      v.element->SetText(v.text);
      std::string why;
      EXPECT_TRUE(measurer.Fits(*v.element->text, ComputePlacement(*v.element).size, &why))
          << code << " " << v.element->Path() << " \"" << v.text << "\": " << why;
    }
  }
}

}  // namespace
}  // namespace tav::testing
