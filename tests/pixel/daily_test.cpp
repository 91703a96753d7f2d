// The daily test in the real window back-end (offscreen): the lanes draw their figures and spikes
// in the lane's colour on a pale track, and the dialogs' values fit at their widest in every language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/daily_allowance.h"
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
#include "ui/style.h"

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
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, size);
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
          << code << SizeNote(size) << " " << v.element->Path() << " \"" << v.text << "\": " << why;
    }
    // With no run left, Start says when the next one comes: on one line at the widest time.
    ui->drpData.runsLeft = 0;
    ui->drpData.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(world.rt.services().clock->NowUtc());
    ui->OpenStartModal();
    const Object& start = ui->view.startText;
    ASSERT_NE(start.text->text.find("10h 0m"), std::string::npos) << code << ": " << start.text->text;
    std::string why;
    EXPECT_TRUE(measurer.Fits(*start.text, ComputePlacement(start).size, &why)) << code << " \"" << start.text->text << "\": " << why;
  }
}

// What the player has left to press tells by its look: with no run left Start is drawn as the
// secondary control (it still opens the time left), with runs as the main one; the recharge
// control carries the advert sign, in black while the refill is there.
TEST(DailyDrawing, StartWithNoRunLeftIsSecondaryAndRechargeCarriesTheAdvertSign) {
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  struct Case {
    int runs;
    Color fill;
  } const cases[] = {{3, style::kPrimary}, {0, style::kSecondary}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runs) + " runs");
    OffscreenGame game;
    ASSERT_TRUE(game.ok) << game.error;
    DailyReactionPlatformerData d;
    d.runsLeft = c.runs;
    d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(game.rt->services().clock->NowUtc());
    SaveSystem::SaveDailyReactionPlatformerData(d);
    RegisterScenes(*game.rt);
    game.rt->LoadScene("DailyReactionTest");
    game.Frame(0);
    game.Frame();
    Object& start = *game.rt->FindObject("StartButton");
    Placement p = ComputePlacement(start);
    // Inside the pill, left of its label.
    Vec2 fill = p.toCanvas.Apply({p.LocalMin().x + 40, 0});
    EXPECT_TRUE(Near(game.CanvasPixel(fill), c.fill, 4));
    if (c.runs > 0) continue;
    game.rt->activeScene()->FindComponent<DailyReactionTestUI>()->OpenTimeTillChargingModal();
    game.Frame();
    Object& sign = *game.rt->FindObject("TimeTillChargingModal")->FindPath("Card/RechargeButton/AdSign");
    Object& button = *sign.parent();
    Vec2 mid = CanvasCentre(sign);
    // The sign lies on the control, and some of it is drawn in the ink over the control's fill.
    EXPECT_TRUE(Contains(button, mid));
    int inked = 0;
    for (float dx = -30; dx <= 30; dx += 3)
      for (float dy = -30; dy <= 30; dy += 3)
        if (Near(game.CanvasPixel(mid + Vec2{dx, dy}), DailyReactionTestUI::kRechargeAvailable, 40)) ++inked;
    EXPECT_GT(inked, 10);
    EXPECT_TRUE(Near(game.CanvasPixel(ComputePlacement(button).toCanvas.Apply({0, -60})), style::kSecondary, 4));
  }
}

}  // namespace
}  // namespace tav::testing
