// The window's notice (the toast) drawn by the real back-end never lies over a control the player
// could press: the history page's Close and Copy, the settings page's Share and Contact, a
// dialog's buttons, a level's start panel. It stands near the bottom where that is free, and it
// keeps its place while it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/notice_place.h"
#include "i18n/language.h"
#include "menu/menu.h"
#include "persistence/save_system.h"
#include "pixel_support.h"
#include "platform/sdl/scene_renderer.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "persistence/achievements_data.h"

namespace tav::testing {
namespace {

// The toast's fill as drawn over a light screen (it is nearly opaque).
constexpr Color kToastFill{0.11f, 0.13f, 0.18f, 1};

struct Shown {
  std::string path;
  CanvasRect rect;
};

void CollectControls(Runtime& rt, Object& o, std::vector<Shown>& out) {
  if (!o.shownSelf() || o.destroyed()) return;
  if (o.control || o.slider || o.dropdown) {
    Placement p = ComputePlacement(o);
    Vec2 a = p.toCanvas.Apply(p.LocalMin()), b = p.toCanvas.Apply(p.LocalMax());
    CanvasRect r{{std::max(0.0f, std::min(a.x, b.x)), std::max(0.0f, std::min(a.y, b.y))},
                 {std::min(kCanvasWidth, std::max(a.x, b.x)), std::min(kCanvasHeight, std::max(a.y, b.y))}};
    // Reachable: a tap on its middle lands on it (nothing, such as a dialog's scrim, lies over it).
    bool reached = false;
    for (Object* hit = rt.HitTest(CanvasCentre(o)); hit && !reached; hit = hit->parent()) reached = hit == &o;
    if (reached && !r.Empty()) out.push_back({o.Path(), r});
  }
  for (const auto& child : o.children()) CollectControls(rt, *child, out);
}

class ToastPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveSystem::ResetForTests(dir.str());
    ASSERT_TRUE(game.ok) << game.error;
    RegisterScenes(*game.rt);
  }
  void Open(const std::string& scene) {
    game.rt->LoadScene(scene);
    game.Frame(0);
    Settle();
  }
  // A frame of the game; `quiet`: without drawing it, as a script's window does between its
  // screenshots (the screen's effects still move on).
  void Step() {
    if (!quiet) return game.Frame();
    game.platform.StepGame(*game.rt, 1.0f / 60);
    game.platform.AdvanceEffects(*game.rt, 1.0f / 60);
  }
  // Frames until a dialog just shown takes presses.
  void Settle() {
    for (int i = 0; i < 40; ++i) Step();
  }
  Object& Find(const std::string& path) {
    Object* o = game.rt->activeScene()->root().FindPath(path);
    if (!o) o = game.rt->FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void Tap(const std::string& path) {
    Vec2 at = CanvasCentre(Find(path));
    game.rt->input().QueuePointer({PointerEvent::Type::Down, at, 0});
    Step();
    game.rt->input().QueuePointer({PointerEvent::Type::Up, at, 0});
    Step();
  }
  // Where the toast is drawn now, and that it is drawn there over no control.
  CanvasRect CheckToast(const std::string& where) {
    SCOPED_TRACE(where);
    game.Frame();
    EXPECT_GT(game.platform.effects().toastTime, 0) << "a toast shows";
    EXPECT_TRUE(game.platform.effects().toastBottom.has_value());
    CanvasRect toast = NoticeRect(sdl::kToastSize, game.platform.effects().toastBottom.value_or(0));
    EXPECT_GE(toast.min.y, 0);
    EXPECT_LE(toast.max.y, kCanvasHeight);
    std::vector<Shown> controls;
    CollectControls(*game.rt, game.rt->activeScene()->root(), controls);
    EXPECT_FALSE(controls.empty());
    for (const Shown& c : controls) EXPECT_EQ(toast.Overlap(c.rect), 0) << c.path << " lies under the toast";
    // The pill is drawn where it says, and no control's middle shows its fill.
    const Vec2 inPill{(toast.min.x + toast.max.x) / 2 - 380, (toast.min.y + toast.max.y) / 2};
    EXPECT_TRUE(game.CanvasPixel(inPill).Within(Rgb::Of(kToastFill), 30)) << "the toast is drawn at its place";
    for (const Shown& c : controls) {
      Vec2 mid{(c.rect.min.x + c.rect.max.x) / 2, (c.rect.min.y + c.rect.max.y) / 2};
      EXPECT_FALSE(game.CanvasPixel(mid).Within(Rgb::Of(kToastFill), 8)) << c.path;
    }
    return toast;
  }
  void ShowNotice(const std::string& text) { game.rt->services().notice->Show(text); }

  TempDir dir;
  OffscreenGame game;
  bool quiet = false;
};

TEST_F(ToastPlace, TheHistoryCopyToastSaysWhatWasCopiedAndStandsClearOfCloseAndCopy) {
  AchievementsData h;
  for (int v : {4518, 3820, 1234, 988, 2999}) {
    h.achievementsTexts.push_back(ResultText(v));
    h.achievementsSortingIds.push_back(v);
    h.levelIds.push_back(0);
  }
  SaveSystem::SaveAchievementsData(h);
  Open("Menu");
  // A notice on the bare menu stands where the menu leaves room; once its time is over the next
  // one starts afresh from its own place, also when no frame was drawn in between (a script's
  // window draws only its screenshots).
  ShowNotice("Level 5 unlocked. Have fun!");
  CheckToast("the menu");
  quiet = true;
  Tap("LevelList/Content/LevelBtn1/HistoryButton");
  Settle();
  Settle();
  Settle();
  Settle();
  ASSERT_EQ(game.platform.effects().toastTime, 0);
  Tap("HistoryPage/Card/CopyButton");
  Settle();
  Tap("Statistics/CopyChoice/Card/ResultsButton");
  quiet = false;
  const std::string& said = game.platform.effects().toast;
  EXPECT_TRUE(said == "Results copied" || said == "The results could not be copied.") << said;
  EXPECT_EQ(said.find("CSV"), std::string::npos);
  CanvasRect toast = CheckToast("history page");
  // Near its usual place: just above the page's Close and Copy, not across the screen.
  Placement cp = ComputePlacement(Find("HistoryPage/Card/CopyButton"));
  const float copyTop = cp.toCanvas.Apply(cp.LocalMax()).y;
  EXPECT_GE(toast.min.y, copyTop);
  EXPECT_LT(toast.min.y, copyTop + 120);
  // It keeps that place while it shows, also when the page's list is scrolled under it.
  const float bottom = *game.platform.effects().toastBottom;
  for (int i = 0; i < 30; ++i) game.Frame();
  EXPECT_EQ(*game.platform.effects().toastBottom, bottom);
  // Gone once its time is over; the next one starts afresh.
  for (int i = 0; i < 200; ++i) game.Frame();
  EXPECT_FALSE(game.platform.effects().toastBottom.has_value());
}

TEST_F(ToastPlace, SettingsToastsStandClearOfShareAndContactWhereverThePageIsScrolled) {
  Open("Menu");
  Tap("SettingsButton");
  Settle();
  Tap("ShareButton");
  CheckToast("settings, at the top");
  Object& list = *game.rt->FindObject("SettingsList");
  ASSERT_TRUE(list.scroll.has_value());
  for (float part : {0.5f, 1.0f}) {
    list.scroll->offset = 0;
    list.scroll->ScrollBy(list, list.scroll->MaxOffset(list) * part);
    game.Frame();
    ShowNotice("Link copied to the clipboard");
    CheckToast("settings, scrolled " + std::to_string(part));
  }
}

TEST_F(ToastPlace, DialogsAndPanelsKeepTheirButtonsClearOfTheToast) {
  struct Case {
    const char* scene;
    const char* first;  // a control to tap first ("" for none)
  } const cases[] = {
      {"Menu", ""},                               // the level list behind nothing
      {"Menu", "LevelList/Content/LevelBtn5"},    // the unlock dialog of a locked level
      {"DailyReactionTest", ""},                  // the start dialog
      {"Level1", ""},                             // a level's start panel
      {"Level20", ""},
  };
  for (const Case& c : cases) {
    Open(c.scene);
    if (*c.first) {
      Tap(c.first);
      Settle();
    }
    ShowNotice("No advert available right now. Try again later.");
    CheckToast(std::string(c.scene) + " " + c.first);
  }
}

// Where every place is taken by controls, the toast takes the place that covers the least of them.
TEST(NoticeBottom, TakesTheFreePlaceNearestAboveItsOwnOrTheLeastCovered) {
  const Vec2 size{840, 110};
  struct Case {
    const char* name;
    std::vector<CanvasRect> controls;
    float want;
  } const cases[] = {
      {"nothing there", {}, 150},
      {"a button beside it, not under it", {{{0, 150}, {100, 260}}}, 150},
      {"a button under it: just above it", {{{200, 100}, {800, 300}}}, 300 + kNoticeMargin},
      // Nothing is clear: at the canvas' foot it covers the least.
      {"controls up to the top", {{{0, 100}, {1080, 1920}}}, kNoticeMargin},
      {"a free band higher up", {{{0, 100}, {1080, 900}}, {{0, 1040}, {1080, 1920}}}, 900 + kNoticeMargin},
  };
  for (const Case& c : cases) EXPECT_NEAR(NoticeBottom(c.controls, size, 150), c.want, 4) << c.name;
  // The place it stands in stays while it is clear, even where a lower one is clear too.
  EXPECT_EQ(NoticeBottom({}, size, 150, 700.0f), 700.0f);
  EXPECT_NEAR(NoticeBottom({{{0, 650}, {1080, 760}}}, size, 150, 700.0f), 150, 0.01f);
}

}  // namespace
}  // namespace tav::testing
