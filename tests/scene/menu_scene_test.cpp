// The menu scene built headless: level buttons from the progress record, the catch-up rule, the
// unlock dialog and its advert reward, the daily summary, languages, the result history page and
// scrolling of the level list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "ads/house_ad.h"
#include "common/daily_allowance.h"
#include "engine/headless/headless_platform.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "menu/history_csv.h"
#include "menu/menu.h"
#include "menu/menu_texts.h"
#include "persistence/save_system.h"
#include "scenes/registry.h"
#include "support/ready_ads.h"
#include "support/scene_world.h"
#include "ui/widgets.h"
#include "persistence/menu_data.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MenuScene : public ::testing::Test, public testing::SceneWorld {
 protected:
  explicit MenuScene(std::string_view leaveOut = {}) : SceneWorld(1, {}, leaveOut) {}

  // Builds the menu; Start runs with the first frame.
  Menu& Build() {
    rt.LoadScene("Menu");
    rt.ApplyPendingLoad();
    menu = rt.activeScene()->FindComponent<Menu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  Menu& Open() {
    Build();
    rt.Step(kFrame);
    return *menu;
  }

  void Drag(Vec2 from, Vec2 to, int steps = 6) {
    rt.input().QueuePointer({PointerEvent::Type::Down, from, 0});
    rt.Step(kFrame);
    for (int i = 1; i <= steps; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(steps);
      rt.input().QueuePointer({PointerEvent::Type::Move, from + (to - from) * f, 0});
      rt.Step(kFrame);
    }
    rt.input().QueuePointer({PointerEvent::Type::Up, to, 0});
    rt.Step(kFrame);
  }
  void Wheel(const Object& o, float amount) {
    rt.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(o), amount});
    rt.Step(kFrame);
  }

  static void SaveLanguage(const NullableString& code) {
    SettingData s;
    s.language = code;
    SaveSystem::SaveSettingData(s);
  }
  static void AddHistory(AchievementsData& d, int levelId, int value) {
    d.achievementsTexts.push_back(ResultText(value));
    d.achievementsSortingIds.push_back(value);
    d.levelIds.push_back(levelId);
  }
  std::vector<Object*> Rows() {
    std::vector<Object*> rows;
    for (const auto& c : menu->view.historyScrollPage.children())
      if (c->name == "Achievement" && !c->destroyed()) rows.push_back(c.get());
    return rows;
  }
  std::vector<std::string> RowTexts() {
    std::vector<Object*> rows = Rows();
    std::sort(rows.begin(), rows.end(), [](Object* a, Object* b) { return a->rect.position.y > b->rect.position.y; });
    std::vector<std::string> out;
    for (Object* r : rows) out.push_back(r->text->text);
    return out;
  }

  Menu* menu = nullptr;
};

TEST_F(MenuScene, EveryLevelButtonIsBoundInIdOrderWithTenNames) {
  Menu& m = Build();
  ASSERT_EQ(m.levelBtns.size(), static_cast<size_t>(kLevelAmount));
  for (int i = 0; i < kLevelAmount; ++i) {
    LevelBtn* b = m.levelBtns[static_cast<size_t>(i)];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, i);
    EXPECT_EQ(b->object().name, "LevelBtn" + std::to_string(i + 1));
    for (const Object* part : {&b->view.panel, &b->view.statusSign, &b->view.playSign, &b->view.levelDescription})
      EXPECT_EQ(part->parent(), &b->object()) << i;
    ASSERT_EQ(b->levelDescriptions.size(), 10u);
    for (const std::string& name : b->levelDescriptions) EXPECT_FALSE(name.empty()) << i;
  }
  const MenuView& v = m.view;
  for (Object* o : {&v.historyPage, &v.historyScrollPage, &v.settingsPage, &v.advertiseModal, &v.levelUnlockedInfo,
                    &v.watchAdBtn, &v.breakBtn, &v.dailyReactionPlatformerTicketsText,
                    &v.dailyReactionPlatformerHighScoreText, &v.historyChart, &v.historyTargetLine})
    EXPECT_EQ(o->scene(), m.object().scene()) << o->Path();
  EXPECT_NE(m.adManager, nullptr);
}

TEST_F(MenuScene, FreshInstallOpensOnlyTheFirstLevel) {
  Menu& m = Open();
  EXPECT_FALSE(m.view.historyPage.shownSelf());
  EXPECT_FALSE(m.view.settingsPage.shownSelf());
  EXPECT_FALSE(m.view.advertiseModal.shownSelf());
  EXPECT_FALSE(m.levelBtns[0]->view.panel.shownSelf());
  EXPECT_FALSE(m.levelBtns[0]->view.statusSign.shownSelf());
  for (int i = 1; i < kLevelAmount; ++i) {
    LevelBtn& b = *m.levelBtns[static_cast<size_t>(i)];
    EXPECT_TRUE(b.view.panel.shownSelf()) << i;
    EXPECT_TRUE(b.view.statusSign.shownSelf()) << i;
    EXPECT_EQ(b.view.statusSign.image->picture, Picture::AdSign) << i;
  }
  EXPECT_EQ(TextOf("LevelBtn1/Label"), "1. Count up");
  EXPECT_EQ(TextOf("LevelBtn26/Label"), "26. Find the shape");
  EXPECT_EQ(TextOf("DailyCard/RunsLeft"), "3");
  EXPECT_EQ(TextOf("DailyCard/Record"), "00:00");
  EXPECT_EQ(SaveSystem::LoadMenuData(), MenuData{});  // nothing to catch up, nothing saved
}

TEST_F(MenuScene, ButtonsShowCoverAndSignFromTheProgressRecord) {
  MenuData d;
  d.levelsUnlocked = {0, 1, 2, 7};
  d.levelsDone = {0, 1};
  SaveSystem::SaveMenuData(d);
  Menu& m = Open();
  struct Case {
    int id;
    bool covered;
    bool signShown;
    Picture sign;
  } cases[] = {{0, false, true, Picture::CheckMark},
               {1, false, true, Picture::CheckMark},
               {2, false, false, Picture::CheckMark},
               {7, false, false, Picture::CheckMark},
               {3, true, true, Picture::AdSign},
               {25, true, true, Picture::AdSign}};
  for (const Case& c : cases) {
    LevelBtn& b = *m.levelBtns[static_cast<size_t>(c.id)];
    EXPECT_EQ(b.view.panel.shownSelf(), c.covered) << c.id;
    EXPECT_EQ(b.view.statusSign.shownSelf(), c.signShown) << c.id;
    // An open level shows that it can be played, beside the sign, whatever the sign says.
    EXPECT_EQ(b.view.playSign.shownSelf(), !c.covered) << c.id;
    if (c.signShown) {
      EXPECT_EQ(b.view.statusSign.image->picture, c.sign) << c.id;
    }
  }
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 1, 2, 7}));
}

// The advert sign of a locked row stands in the play sign's column, the one sign there either
// way, and the two share no shape: the play sign is a disc with a chevron, the advert sign a
// framed screen with a triangle on no disc. The tick of a level done keeps a column of its own.
TEST_F(MenuScene, TheAdvertAndPlaySignsShareOneColumnAndNoShape) {
  SaveSystem::SaveMenuData({{0, 1, 2}, {0}});
  Menu& m = Open();
  LevelBtn& done = *m.levelBtns[0];
  LevelBtn& open = *m.levelBtns[2];
  LevelBtn& locked = *m.levelBtns[5];
  ASSERT_TRUE(locked.view.statusSign.ShownInHierarchy());
  ASSERT_EQ(locked.view.statusSign.image->picture, Picture::AdSign);
  ASSERT_TRUE(open.view.playSign.ShownInHierarchy());
  EXPECT_FALSE(locked.view.playSign.ShownInHierarchy());
  auto x = [](const Object& o) { return CanvasCentre(o).x; };
  EXPECT_NEAR(x(locked.view.statusSign), x(open.view.playSign), 0.5f) << "one column";
  EXPECT_GT(x(done.view.statusSign), x(done.view.playSign) + done.view.playSign.rect.size.x / 2) << "the tick beside it";
  // Shapes: every picture each sign is drawn with.
  auto shapes = [](const Object& sign) {
    std::vector<Picture> all{sign.image->picture};
    for (const auto& c : sign.children())
      if (c->image) all.push_back(c->image->picture);
    return all;
  };
  for (Picture p : shapes(open.view.playSign))
    for (Picture q : shapes(locked.view.statusSign)) EXPECT_NE(p, q);
  EXPECT_EQ(shapes(open.view.playSign), (std::vector<Picture>{Picture::Circle, Picture::Back}));
}

// The list's upper edge: rows scrolled under the header fade into the background over a band,
// which the unscrolled list does not show; the band takes no press.
TEST_F(MenuScene, RowsScrolledUnderTheHeaderFadeAndTheBandTakesNoPress) {
  Open();
  Object& band = Find("LevelListFade");
  Object& list = Find("LevelList");
  // One picture that thins from the background's colour at the list's edge to clear at its foot.
  ASSERT_TRUE(band.image.has_value());
  EXPECT_EQ(band.image->picture, Picture::Fade);
  EXPECT_TRUE(band.image->color.Near({style::kBackground.r, style::kBackground.g, style::kBackground.b, band.image->color.a}));
  EXPECT_TRUE(band.children().empty());
  Placement bp = ComputePlacement(band), lp = ComputePlacement(list);
  EXPECT_NEAR(bp.toCanvas.Apply(bp.LocalMax()).y, lp.toCanvas.Apply(lp.LocalMax()).y, 0.01f) << "it hangs from the edge";
  EXPECT_NEAR(bp.toCanvas.Apply(bp.LocalMin()).x, 0, 0.01f);
  EXPECT_NEAR(bp.toCanvas.Apply(bp.LocalMax()).x, kCanvasWidth, 0.01f);
  // How strongly it hides, by how far the list is scrolled: not at all unscrolled (the first row
  // shows whole), coming in with the first units, wholly at the edge once a band's height is
  // scrolled, and back out when the list returns.
  struct Step {
    float scrollTo;
    float alpha;
  } const steps[] = {{0, 0}, {24, 0.25f}, {48, 0.5f}, {96, 1}, {300, 1}, {12, 0.125f}, {0, 0}};
  for (const Step& s : steps) {
    list.scroll->ScrollBy(list, s.scrollTo - list.scroll->offset);
    Frames(1);
    EXPECT_NEAR(band.image->color.a, s.alpha, 0.01f) << "scrolled " << s.scrollTo;
  }
  EXPECT_FALSE(band.catchesPresses);
  EXPECT_FALSE(band.control.has_value());
  // A press in the band reaches the row under it, as it would without the band.
  list.scroll->ScrollBy(list, 330);
  Frames(1);
  Vec2 at = CanvasCentre(band);
  at.x -= 300;
  Object* hit = rt.HitTest(at);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Path().rfind("LevelList/Content/LevelBtn", 0), 0u) << hit->Path();
  band.SetShown(false);
  EXPECT_EQ(rt.HitTest(at), hit);
}

TEST_F(MenuScene, CatchUpUnlocksTheLevelAfterEveryPassedOneWithoutChaining) {
  struct Case {
    std::vector<std::int32_t> unlocked, done, expected;
  } cases[] = {
      {{0, 1, 2, 3}, {3}, {0, 1, 2, 3, 4}},
      {{0, 25}, {25}, {0, 25}},          // there is no button 26
      {{0}, {0}, {0, 1}},                // level 1 is not passed, so level 2 stays locked
      {{0, 5}, {5, 2}, {0, 5, 3, 6}},    // in increasing order of the new ids
  };
  for (const Case& c : cases) {
    SaveSystem::SaveMenuData({c.unlocked, c.done});
    Menu& m = Open();
    EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, c.expected);
    for (std::int32_t id : c.expected) EXPECT_FALSE(m.levelBtns[static_cast<size_t>(id)]->view.panel.shownSelf()) << id;
  }
}

TEST_F(MenuScene, LockedLevelOpensTheDialogAndUnlockedLevelOpensItsScene) {
  Menu& m = Open();
  ASSERT_TRUE(TapIfOnTop(Find("LevelBtn4")));
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  EXPECT_EQ(m.levelIdToUnlock(), 3);
  EXPECT_EQ(TextOf("AdvertiseModal/Card/LevelName"), "4. Find the number");
  EXPECT_EQ(rt.activeSceneName(), "Menu");
  // The watch control without a ready advert does nothing; the dialog stays.
  ASSERT_TRUE(TapIfOnTop(Find("AdvertiseModal/Card/WatchAdButton")));
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  ASSERT_TRUE(TapIfOnTop(Find("AdvertiseModal/Card/CancelButton")));
  EXPECT_FALSE(m.view.advertiseModal.shownSelf());

  ASSERT_TRUE(TapIfOnTop(Find("LevelBtn1")));
  rt.Step(kFrame);
  EXPECT_EQ(rt.activeSceneName(), "Level1");
}

// A build in which "Level5" has no scene, as a level has before its scene is built.
class MenuWithoutLevel5 : public MenuScene {
 protected:
  MenuWithoutLevel5() : MenuScene("Level5") {}
};

TEST_F(MenuWithoutLevel5, UnlockedLevelWithoutASceneOpensNothingAndLogsOneLine) {
  SaveSystem::SaveMenuData({{0, 4}, {}});
  ASSERT_FALSE(rt.IsBuilt("Level5"));
  Open();
  size_t before = platform.recorder.logLines.size();
  ASSERT_TRUE(TapIfOnTop(Find("LevelBtn5")));
  rt.Step(kFrame);
  EXPECT_EQ(rt.activeSceneName(), "Menu");
  ASSERT_EQ(platform.recorder.logLines.size(), before + 1);
  EXPECT_NE(platform.recorder.logLines.back().find("Level5"), std::string::npos);
}

TEST_F(MenuScene, UnlockRewardRedrawsTheButtonWithoutReloading) {
  // Adverts that are ready at once and grant their reward when shown.
  testing::ReadyAdsSdk sdk{true};
  Services s = platform.services();
  s.ads = &sdk;
  Runtime adRt(s);
  RegisterScenes(adRt);
  adRt.LoadScene("Menu");
  adRt.Step(kFrame);
  adRt.Step(kFrame);  // the "loaded" event reaches the main thread
  Menu& m = *adRt.activeScene()->FindComponent<Menu>();
  EXPECT_EQ(m.adManager->menu, &m);
  std::uint64_t generation = adRt.sceneGeneration();
  m.OpenLevelScene(5);
  ASSERT_TRUE(m.view.advertiseModal.shownSelf());
  m.UnlockLevel();
  adRt.Step(kFrame);  // the reward is handled on the main thread
  EXPECT_EQ(adRt.sceneGeneration(), generation);
  EXPECT_FALSE(m.view.advertiseModal.shownSelf());  // its message would no longer be true
  EXPECT_FALSE(m.levelBtns[5]->view.panel.shownSelf());
  EXPECT_FALSE(m.levelBtns[5]->view.statusSign.shownSelf());
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 5}));
  EXPECT_TRUE(m.levelBtns[6]->view.panel.shownSelf());
}

TEST_F(MenuScene, DailySummaryFromTheRecordAndTheWindow) {
  UtcTime now = platform.clock.NowUtc();
  struct Case {
    std::chrono::seconds sinceWindow;
    int storedRuns;
    int record;
    const char* runs;
    const char* best;
  } cases[] = {
      {std::chrono::hours{9} + std::chrono::minutes{59}, 0, 75, "0", "01:15"},
      {std::chrono::hours{10}, 1, 700, "3", "11:40"},
      {std::chrono::hours{2}, 2, 0, "2", "00:00"},
  };
  for (const Case& c : cases) {
    DailyReactionPlatformerData d;
    d.runsLeft = c.storedRuns;
    d.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(now - c.sinceWindow);
    d.recordInSeconds = c.record;
    SaveSystem::SaveDailyReactionPlatformerData(d);
    Open();
    EXPECT_EQ(TextOf("DailyCard/RunsLeft"), c.runs);
    EXPECT_EQ(TextOf("DailyCard/Record"), c.best);
    EXPECT_EQ(SaveSystem::LoadDailyReactionPlatformerData().runsLeft, c.storedRuns);  // the menu only reads
  }
}

TEST_F(MenuScene, UnreadableDailyMomentShowsThreeRunsAndLogsOnce) {
  DailyReactionPlatformerData d;
  d.runsLeft = 0;
  d.lastTimeWhenPlayerGot2RunsLeft = "12/23/2026 7:00:00 AM";
  SaveSystem::SaveDailyReactionPlatformerData(d);
  Open();
  for (int i = 0; i < 30; ++i) rt.Step(kFrame);
  EXPECT_EQ(TextOf("DailyCard/RunsLeft"), "3");
  int lines = 0;
  for (const std::string& l : platform.recorder.logLines) lines += l.find("12/23/2026") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(MenuScene, LanguageOfTheDialogAndTheButtons) {
  struct Case {
    NullableString code;
    bool dialogChanges;
    std::string info;
    std::string firstButton;
  } cases[] = {
      {"pl", true, "Ten poziom nie został jeszcze odblokowany.", "1. Liczenie"},
      {"us", true, "This level is not unlocked yet.", "1. Count up"},
      {"pt-br", true, "Este nível ainda não está desbloqueado.", "1. Contagem"},
      {"pt", true, "Este nível ainda não está desbloqueado.", "1. Contar"},
      {"EN", false, "", "1. Count up"},
      {"", false, "", "1. Count up"},
      {std::nullopt, false, "", "1. Count up"},
  };
  for (const Case& c : cases) {
    SaveLanguage(c.code);
    Menu& m = Build();
    m.view.levelUnlockedInfo.SetText("as built");
    m.view.watchAdBtn.SetText("as built");
    m.view.breakBtn.SetText("as built");
    rt.Step(kFrame);
    std::string label = c.code ? *c.code : "null";
    if (c.dialogChanges) {
      EXPECT_EQ(m.view.levelUnlockedInfo.text->text, c.info) << label;
      EXPECT_NE(m.view.watchAdBtn.text->text, "as built") << label;
    } else {
      EXPECT_EQ(m.view.levelUnlockedInfo.text->text, "as built") << label;
      EXPECT_EQ(m.view.watchAdBtn.text->text, "as built") << label;
      EXPECT_EQ(m.view.breakBtn.text->text, "as built") << label;
    }
    EXPECT_EQ(m.levelBtns[0]->view.levelDescription.text->text, c.firstButton) << label;
  }
  // "pt" and "pt-br" share the dialog's texts, not the level names.
  SaveLanguage("pt-br");
  Menu& m = Open();
  EXPECT_EQ(m.view.watchAdBtn.text->text, "Abrir com anúncio");
  EXPECT_EQ(m.view.breakBtn.text->text, "Cancelar");
}

// A language picked on the settings page reaches the menu behind it as soon as the player is
// back, by the back control or by Escape: its own texts, the daily card and every level button.
TEST_F(MenuScene, ALanguagePickedInSettingsReachesTheMenuOnTheWayBack) {
  struct Case {
    int option;
    bool byEscape;
    std::string header, settings, daily, firstButton;
  } cases[] = {
      {4, false, "Trainingslevel", "Einstellungen", "Täglicher Reaktionstest", "1. Zählen"},
      {7, true, "Poziomy treningowe", "Ustawienia", "Codzienny test reakcji", "1. Liczenie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    SaveLanguage("en");
    Menu& m = Open();
    ASSERT_EQ(Find("LevelsHeader").text->text, "Training levels");
    ASSERT_TRUE(TapIfOnTop(Find("SettingsButton")));
    Find("LanguageDropdown").dropdown->SetValue(c.option);
    rt.Step(kFrame);
    EXPECT_EQ(Find("LevelsHeader").text->text, "Training levels");  // hidden behind the page until then
    if (c.byEscape) {
      rt.input().QueueKey("Escape");
      rt.Step(kFrame);
    } else {
      ASSERT_TRUE(TapIfOnTop(Find("SettingsPage/SettingsTopBar/SettingsBackButton")));
    }
    ASSERT_FALSE(m.view.settingsPage.shownSelf());
    EXPECT_EQ(Find("LevelsHeader").text->text, c.header);
    EXPECT_EQ(ui::LabelOf(Find("SettingsButton")).text->text, c.settings);
    EXPECT_EQ(Find("DailyCard/Title").text->text, c.daily);
    EXPECT_EQ(m.levelBtns[0]->view.levelDescription.text->text, c.firstButton);
  }
}

// What the Copy control puts on the clipboard is pasted into spreadsheets: a hand-edited text
// there shows as the text it is, never runs as a formula, and holds no NUL byte.
TEST_F(MenuScene, TheCopiedHistoryHoldsNoSpreadsheetFormula) {
  AchievementsData h;
  h.achievementsTexts = {"=HYPERLINK(\"http://example.com\",\"0:45\")", std::string("@0:4\0" "5", 6), "0:38"};
  h.achievementsSortingIds = {45, 45, 38};
  h.levelIds = {1, 1, 1};
  SaveSystem::SaveAchievementsData(h);
  Menu& m = Open();
  m.OpenHistoryPage(1);
  Frames(1);
  platform.recorder.calls.clear();
  ASSERT_TRUE(TapIfOnTop(Find("HistoryPage/Card/CopyButton")));
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/CopyChoice/Card/ResultsButton")));
  ASSERT_FALSE(platform.recorder.calls.empty());
  EXPECT_EQ(platform.recorder.calls[0],
            "clipboard level_id,level_name,result_hundredths,result_text,attempt\r\n"
            "1,Colour change,45,\"'=HYPERLINK(\"\"http://example.com\"\",\"\"0:45\"\")\",1\r\n"
            "1,Colour change,45,'@0:4\xEF\xBF\xBD" "5,2\r\n"
            "1,Colour change,38,0:38,3\r\n");
}

TEST_F(MenuScene, TheHistoryPageCopiesItsLevelsResultsAsCsvAndSaysSo) {
  AchievementsData h;
  AddHistory(h, 1, 45);
  AddHistory(h, 0, 10);
  AddHistory(h, 1, 38);
  SaveSystem::SaveAchievementsData(h);
  struct Case {
    const char* language;
    bool clipboardWorks;
    const char* notice;
  } cases[] = {{"en", true, "Results copied"},
               {"de", true, "Ergebnisse kopiert"},
               {"en", false, "The results could not be copied."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.clipboardWorks ? "" : ", no clipboard"));
    SaveLanguage(c.language);
    platform.recorder.clipboardWorks = c.clipboardWorks;
    Menu& m = Open();
    m.OpenHistoryPage(1);
    Frames(1);
    platform.recorder.calls.clear();
    ASSERT_TRUE(TapIfOnTop(Find("HistoryPage/Card/CopyButton")));
  ASSERT_TRUE(TapIfOnTop(Find("Statistics/CopyChoice/Card/ResultsButton")));
    std::vector<std::string> calls = platform.recorder.calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "clipboard " + HistoryCsv(h, LevelNames(), 1));
    EXPECT_EQ(calls[1], std::string("notice ") + c.notice);
  }
  // The control is the page's, not the list's: closing clears the rows and keeps it.
  Menu& m = Open();
  m.OpenHistoryPage(1);
  m.CloseHistoryPage();
  Frames(1);
  Object& copy = Find("HistoryPage/Card/CopyButton");
  for (Object* o = &copy; o; o = o->parent()) EXPECT_NE(o, &m.view.historyScrollPage);
  EXPECT_FALSE(copy.destroyed());
}

TEST_F(MenuScene, HistoryRowsBestFirstOfOneLevelOnly) {
  AchievementsData h;
  AddHistory(h, 1, 45);
  AddHistory(h, 0, 10);
  AddHistory(h, 1, 38);
  AddHistory(h, 2, 20);
  AddHistory(h, 1, 102);
  SaveSystem::SaveAchievementsData(h);
  Menu& m = Open();
  // While level 2 is locked its cover lies over the history control and asks to unlock.
  Vec2 at = CanvasCentre(Find("LevelBtn2/HistoryButton"));
  rt.input().QueuePointer({PointerEvent::Type::Down, at, 0});
  rt.input().QueuePointer({PointerEvent::Type::Up, at, 0});
  rt.Step(kFrame);
  EXPECT_FALSE(m.view.historyPage.shownSelf());
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  m.CloseAdvertisementModal();
  SaveSystem::SaveMenuData({{0, 1}, {0}});
  m.UpdateLevelBtns();
  ASSERT_TRUE(TapIfOnTop(Find("LevelBtn2/HistoryButton")));
  ASSERT_TRUE(m.view.historyPage.shownSelf());
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1. 0:38", "2. 0:45", "3. 1:02"}));
  std::vector<Object*> rows = Rows();
  std::sort(rows.begin(), rows.end(), [](Object* a, Object* b) { return a->rect.position.y > b->rect.position.y; });
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->rect.position, (Vec2{0, -30.0f * static_cast<float>(i) - 15}));
    EXPECT_EQ(rows[i]->rect.size, (Vec2{100, 40}));
    EXPECT_EQ(rows[i]->text->fontSize, m.textFont.fontSize);
    EXPECT_EQ(rows[i]->text->color, m.textColor);
  }
  EXPECT_FALSE(m.view.historyEmpty.shownSelf());
  EXPECT_EQ(TextOf("HistoryPage/Card/Title"), "2. Colour change");
  EXPECT_EQ(TextOf("HistoryPage/Card/BestValue"), "0:38");
  EXPECT_EQ(TextOf("HistoryPage/Card/MeanValue"), "0:61");  // (45 + 38 + 102) / 3
  EXPECT_EQ(TextOf("HistoryPage/Card/AttemptsValue"), "3");
  EXPECT_EQ(TextOf("HistoryPage/Card/ChartPanel/TargetValue"), "0:45");

  // The chart: results in the order played, on one scale with the target line.
  const std::vector<Vec2>& pts = m.view.historyChart.image->points;
  ASSERT_EQ(pts.size(), 3u);
  float areaHeight = ComputePlacement(*m.view.historyTargetLine.parent()).size.y;
  float line = m.view.historyTargetLine.rect.position.y / areaHeight;
  EXPECT_NEAR(pts[0].y, line, 1e-5);  // the first result equals the target
  EXPECT_NEAR((pts[1].y - line) / (pts[2].y - line), (38.0f - 45) / (102.0f - 45), 1e-4);
  for (Vec2 q : pts) {
    EXPECT_GT(q.y, 0.0f);
    EXPECT_LT(q.y, 1.0f);
  }
  EXPECT_EQ(pts[0].x, 0.0f);
  EXPECT_EQ(pts[1].x, 0.5f);
  EXPECT_EQ(pts[2].x, 1.0f);
}

// A history text the file holds as null: the row shows its number and nothing made up.
TEST_F(MenuScene, ANullHistoryTextShowsOnlyTheRowNumber) {
  AchievementsData h;
  AddHistory(h, 0, 45);
  h.achievementsTexts.push_back(std::nullopt);
  h.achievementsSortingIds.push_back(38);
  h.levelIds.push_back(0);
  SaveSystem::SaveAchievementsData(h);
  Menu& m = Open();
  m.OpenHistoryPage(0);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1. ", "2. 0:45"}));
}

TEST_F(MenuScene, HistoryWithoutEntriesOpeningTwiceAndClosing) {
  AchievementsData h;
  AddHistory(h, 0, 500);
  AddHistory(h, 0, 450);
  SaveSystem::SaveAchievementsData(h);
  Menu& m = Open();
  m.OpenHistoryPage(4);
  EXPECT_TRUE(m.view.historyPage.shownSelf());
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(m.view.historyEmpty.ShownInHierarchy());
  EXPECT_TRUE(m.view.historyChart.image->points.empty());
  EXPECT_EQ(TextOf("HistoryPage/Card/AttemptsValue"), "0");
  m.CloseHistoryPage();

  m.OpenHistoryPage(0);
  m.OpenHistoryPage(0);  // a second set of rows over the first
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1. 4:50", "1. 4:50", "2. 5:00", "2. 5:00"}));
  m.view.historyScrollPage.AddChild("Stray");  // untagged children go too
  Object& kept = m.view.historyScrollPage.AddChild("Kept");
  kept.tag = "Cross";
  ASSERT_TRUE(TapIfOnTop(Find("HistoryPage/Card/CloseButton")));
  EXPECT_FALSE(m.view.historyPage.shownSelf());
  std::vector<std::string> left;
  for (const auto& c : m.view.historyScrollPage.children()) left.push_back(c->name);
  EXPECT_EQ(left, (std::vector<std::string>{"NoResults", "Kept"}));
}

TEST_F(MenuScene, LongHistoryBuildsOnlyTheVisibleRowsAndScrollsToTheLast) {
  AchievementsData h;
  for (int i = 0; i < 10000; ++i) AddHistory(h, 1, 30 + (i * 7919) % 5000);
  AddHistory(h, 1, 99999);  // the worst, last in the list
  SaveSystem::SaveAchievementsData(h);
  Menu& m = Open();
  m.OpenHistoryPage(1);
  rt.Step(kFrame);
  EXPECT_LE(m.historyRowsBuilt(), 20);
  EXPECT_EQ(RowTexts().front(), "1. 0:30");
  EXPECT_LE(m.view.historyChart.image->points.size(), static_cast<size_t>(Menu::kChartPoints));
  EXPECT_EQ(TextOf("HistoryPage/Card/AttemptsValue"), "10001");

  Object& list = Find("HistoryPage/Card/HistoryList");
  Wheel(list, 1e7f);  // to the end
  EXPECT_GT(list.scroll->offset, 0);
  EXPECT_LE(m.historyRowsBuilt(), 20);
  std::vector<std::string> texts = RowTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "10001. 999:99");
  // The last row lies inside the list, at its lower end.
  Object* last = nullptr;
  for (Object* r : Rows())
    if (r->text->text == texts.back()) last = r;
  ASSERT_NE(last, nullptr);
  Vec2 rowMin, rowMax, listMin, listMax;
  CanvasBounds(*last, {100, 40}, rowMin, rowMax);
  CanvasBounds(list, ComputePlacement(list).size, listMin, listMax);
  EXPECT_GE(rowMin.y, listMin.y - 0.5f);
  EXPECT_LT(rowMin.y, listMin.y + 60);
}

TEST_F(MenuScene, LevelListScrollsByDragAndWheelAndADragIsNoPress) {
  Menu& m = Open();
  Object& list = Find("LevelList");
  Object& first = Find("LevelBtn1");
  Vec2 start = CanvasCentre(first);
  Drag(start, start + Vec2{0, 400});
  EXPECT_EQ(rt.activeSceneName(), "Menu");  // the drag began on level 1's button, and scrolled
  EXPECT_NEAR(list.scroll->offset, 400, 0.5f);
  EXPECT_FALSE(first.control->pressed);
  rt.Step(kFrame);
  EXPECT_EQ(rt.activeSceneName(), "Menu");

  // A small wobble is still a tap.
  Object& second = Find("LevelBtn3");
  Vec2 at = CanvasCentre(second);
  Drag(at, at + Vec2{6, 10}, 2);
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  m.CloseAdvertisementModal();

  // The wheel reaches the end of the list, and the last button can be pressed there.
  Wheel(list, 1e6f);
  EXPECT_EQ(list.scroll->offset, list.scroll->MaxOffset(list));
  Object& last = Find("LevelBtn26");
  Vec2 lastMin, lastMax, listMin, listMax;
  CanvasBounds(last, ComputePlacement(last).size, lastMin, lastMax);
  CanvasBounds(list, ComputePlacement(list).size, listMin, listMax);
  EXPECT_GE(lastMin.y, listMin.y);
  ASSERT_TRUE(TapIfOnTop(last));
  EXPECT_EQ(m.levelIdToUnlock(), 25);
  m.CloseAdvertisementModal();
  Wheel(list, -1e6f);
  EXPECT_EQ(list.scroll->offset, 0);
}

TEST_F(MenuScene, PagesOpenAndCloseAndEscapeClosesTheTopOne) {
  Menu& m = Open();
  ASSERT_TRUE(TapIfOnTop(Find("SettingsButton")));
  EXPECT_TRUE(m.view.settingsPage.shownSelf());
  m.OpenLevelScene(9);
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  // As with a tap, the dialog that has just shown takes no key yet.
  rt.input().QueueKey("Escape");
  rt.Step(kFrame);
  EXPECT_TRUE(m.view.advertiseModal.shownSelf());
  WaitUntilPressable(Find("AdvertiseModal/Card/CancelButton"));
  rt.input().QueueKey("Escape");
  rt.Step(kFrame);
  EXPECT_FALSE(m.view.advertiseModal.shownSelf());
  EXPECT_TRUE(m.view.settingsPage.shownSelf());

  // Over a shown advert, Escape is the advert's (its close control comes after its countdown):
  // the page behind it stays.
  bool closed = false;
  Object& advert = ShowHouseAd(*rt.activeScene(), {.closeAfter = 5}, {.onRewardEarned = {}, .onClosed = [&closed] { closed = true; }});
  for (int i = 0; i < 40; ++i) {
    rt.input().QueueKey("Escape");
    rt.Step(kFrame);
  }
  EXPECT_TRUE(m.view.settingsPage.shownSelf());
  EXPECT_FALSE(closed);
  advert.Destroy();
  rt.Step(kFrame);
  ASSERT_TRUE(TapIfOnTop(Find("SettingsPage/SettingsTopBar/SettingsBackButton")));
  EXPECT_FALSE(m.view.settingsPage.shownSelf());

  ASSERT_TRUE(TapIfOnTop(Find("DailyTestButton")));
  rt.Step(kFrame);
  // The daily test scene opens once it is built; until then the menu stays.
  EXPECT_EQ(rt.activeSceneName(), rt.IsBuilt("DailyReactionTest") ? "DailyReactionTest" : "Menu");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The daily card in the menu and the daily test's own start dialog show the same three things;
// in every language they call them by the same words.
TEST_F(MenuScene, TheDailyCardNamesItsFiguresAsTheDailyScreenDoes) {
  for (std::string_view code : kLanguageCodes) {
    SaveLanguage(std::string(code));
    Open();
    std::string menuTitle = TextOf("DailyCard/Title"), menuRuns = TextOf("DailyCard/RunsLeftCaption"),
                menuRecord = TextOf("DailyCard/RecordCaption");
    rt.LoadScene("DailyReactionTest");
    rt.Step(kFrame);
    ASSERT_EQ(rt.activeSceneName(), "DailyReactionTest");
    EXPECT_EQ(menuTitle, TextOf("StartModal/Card/Title")) << code;
    EXPECT_EQ(menuRuns, TextOf("StartModal/Card/RunsLeft/Caption")) << code;
    EXPECT_EQ(menuRecord, TextOf("StartModal/Card/Record/Caption")) << code;
  }
}

}  // namespace
}  // namespace tav
