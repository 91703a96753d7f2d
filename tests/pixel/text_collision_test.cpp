// In every built scene, in every language and in every state a player meets (a level's start
// panel, countdown, round, fail notice, pause dialog with and without a break, end panels and
// the redirect notice; the menu's list, unlock dialog for every level, history page for every
// level and settings page; the daily test's dialogs and run), no two texts that are drawn meet
// on the canvas, and no text runs into an icon, measured with the real font where the renderer
// puts the lines in their boxes. Things drawn deliberately over others (a dialog's card over the
// screen below, the cover over a locked control) hide what they cover and are no collision.

#include <gtest/gtest.h>

#include "common/daily_allowance.h"
#include "daily/daily_test_ui.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "levelflow/level_script.h"
#include "menu/menu.h"
#include "menu/stats_page.h"
#include "persistence/round_log.h"
#include "text_audit.h"
#include "ui/widgets.h"
#include "persistence/setting_data.h"
#include "persistence/achievements_data.h"

namespace tav::testing {
namespace {

// A level scene through the states of one attempt.
void AuditLevel(TextAudit& audit, LanguageWorld& world, const std::string& scene, const std::string& where) {
  Runtime& rt = world.rt;
  Object& root = rt.activeScene()->root();
  GameUI& ui = *rt.activeScene()->FindComponent<GameUI>();
  audit.CheckAll(root, where + " start panel");
  ui.StartLevel();
  rt.Step(0.5f);
  audit.CheckAll(root, where + " countdown");
  for (int i = 0; i < 40 && ui.countdown->timeText->parent()->shownSelf(); ++i) rt.Step(0.1f);
  rt.Step(0.5f);
  audit.CheckAll(root, where + " round");
  ui.Pause();
  audit.CheckAll(root, where + (ui.levelScript->breakPossible ? " pause" : " pause without a break"));
  ui.PauseEnd();
  ui.Fail(100, 0);
  rt.Step(0.1f);
  audit.CheckAll(root, where + " fail notice");
  // The notice ends and the next round counts down.
  for (int i = 0; i < 60 && (ui.fail->shownSelf() || ui.countdown->timeText->parent()->shownSelf()); ++i)
    rt.Step(0.1f);

  int repeat = SaveSystem::LoadSettingData().repeatTraining;
  int id = 0;
  for (const LevelInfo& info : kLevels)
    if (info.scene == scene) id = info.id;
  struct End {
    const char* name;
    int result;
  } ends[] = {{"missed", 9999}, {"reached", 0}, {"reached again", 0}};
  for (const End& end : ends) {
    ui.attempt = Attempt(std::vector<std::int32_t>(static_cast<size_t>(repeat), end.result));
    ui.PrepareEnd(id);
    rt.Step(0);
    audit.CheckAll(root, where + " end panel, target " + end.name);
  }
  ui.redirectInfoPanel->SetShown(true);
  audit.CheckAll(root, where + " redirect notice");

  // The longest list of rounds: twenty, the most a player can set, of the widest results, in the
  // scene as it is built for them.
  SettingData settings = SaveSystem::LoadSettingData();
  SettingData most = settings;
  most.repeatTraining = 20;
  SaveSystem::SaveSettingData(most);
  world.Open(scene);
  GameUI& twenty = *rt.activeScene()->FindComponent<GameUI>();
  twenty.attempt = Attempt(std::vector<std::int32_t>(20, 9999));
  twenty.PrepareEnd(id);
  rt.Step(0);
  audit.CheckAll(rt.activeScene()->root(), where + " end panel, twenty rounds");
  SaveSystem::SaveSettingData(settings);
}

// A round log with the widest figures: level 1's attempts at 99:99 and 45:18 with a fail among
// their rounds, a month ago and now; level 2 with two attempts (every figure says what it still
// needs); the daily test's runs of 99:59.
void WriteWideRoundLog(const std::string& dir) {
  RoundLog log(dir, {});
  for (int i = 0; i < 30; ++i) {
    LoggedAttempt a;
    a.levelId = i < 28 ? 0 : 1;
    a.startedUtc = 1790000000 + static_cast<std::int64_t>(i) * 6 * 3600 * (i < 14 ? 1 : 20);
    a.endedUtc = a.startedUtc + 60;
    a.utcOffsetMinutes = 60;
    a.roundsAskedFor = 3;
    a.target = kLevels[static_cast<std::size_t>(a.levelId)].achievementToReach;
    const std::int32_t v = i % 3 == 0 ? 4518 : 9999;
    for (int r = 1; r <= 3; ++r) a.rounds.push_back({r, r == 2 && i % 4 == 0 ? 900 : v, v / 100.0, r == 2 && i % 4 == 0, false, std::nullopt});
    a.result = v;
    log.Write(a);
  }
  for (int i = 0; i < 5; ++i) log.Write(LoggedDailyRun{1790000000 + i * 50000, 60, 5999 - i, i == 0, "test"});
}

// The statistics of a long history and of a short one, the skill profile, a page without a log
// and Copy's choice.
void AuditStats(TextAudit& audit, Runtime& rt, const std::string& logPath, const std::string& where) {
  Object& root = rt.activeScene()->root();
  Menu& menu = *rt.activeScene()->FindComponent<Menu>();
  StatsPage& page = *rt.activeScene()->FindComponent<StatsPage>();
  for (int id : {0, 1}) {
    menu.OpenHistoryPage(id);
    page.logPath = logPath;
    page.Open(id);
    rt.Step(0);
    rt.Step(0);  // the figures come in the frame after the page showed
    audit.CheckAll(root, where + " statistics " + std::to_string(id));
    page.OpenProfile();
    rt.Step(0);
    rt.Step(0);  // the figures come in the frame after the page showed
    audit.CheckAll(root, where + " skill profile");
    page.Close();
    page.logPath = logPath + ".none";
    page.Open(id);
    rt.Step(0);
    rt.Step(0);  // the figures come in the frame after the page showed
    audit.CheckAll(root, where + " statistics without a log");
    page.OpenProfile();
    rt.Step(0);
    rt.Step(0);  // the figures come in the frame after the page showed
    audit.CheckAll(root, where + " skill profile without a log");
    page.Close();
    rt.FindObject("CopyChoice")->SetShown(true);
    rt.Step(0);
    audit.CheckAll(root, where + " copy's choice");
    rt.FindObject("CopyChoice")->SetShown(false);
    menu.CloseHistoryPage();
    rt.Step(0);
  }
}

void AuditMenu(TextAudit& audit, LanguageWorld& world, const std::string& where, const std::string& logPath) {
  Runtime& rt = world.rt;
  Object& root = rt.activeScene()->root();
  Menu& menu = *rt.activeScene()->FindComponent<Menu>();
  audit.CheckAll(root, where + " list");
  AuditStats(audit, rt, logPath, where);
  for (int id = 1; id < kLevelAmount; ++id) {
    menu.OpenLevelScene(id);
    audit.CheckAll(root, where + " unlock dialog " + std::to_string(id));
    menu.CloseAdvertisementModal();
  }
  for (int id = 0; id < kLevelAmount; ++id) {
    menu.OpenHistoryPage(id);
    rt.Step(0);
    audit.CheckAll(root, where + " history " + std::to_string(id));
    menu.CloseHistoryPage();
    rt.Step(0);
  }
  menu.OpenSettingsPage();
  rt.Step(0);
  audit.CheckAll(root, where + " settings");
  // At the slider's top end its value is a word, beside the slider's label.
  Slider& frequency = *rt.FindObject("AdFrequencySlider")->slider;
  float before = frequency.value;
  frequency.SetValue(9);
  rt.FindObject("AdConscienceModal")->SetShown(false);
  rt.Step(0);
  audit.CheckAll(root, where + " settings at never");
  frequency.SetValue(before);
  // The cards at the list's end, the accessibility page they open, at its top and its end.
  auto scrollToEnd = [&rt](const char* name) {
    Object& list = *rt.FindObject(name);
    list.scroll->ScrollBy(list, list.scroll->MaxOffset(list));
    rt.Step(0);
  };
  scrollToEnd("SettingsList");
  audit.CheckAll(root, where + " settings at the end");
  rt.FindObject("AccessibilityButton")->control->onPress();
  rt.Step(0);
  audit.CheckAll(root, where + " accessibility");
  scrollToEnd("AccessibilityList");
  audit.CheckAll(root, where + " accessibility at the end");
  rt.FindObject("AccessibilityBackButton")->control->onPress();
  rt.Step(0);
}

// The check itself: what it must find and what it must let be.
TEST(TextCollisions, TheCheckFindsTextsThatMeetAndLetsLayersBe) {
  struct Case {
    const char* name;
    std::function<void(Object&)> build;
    bool collides;
  };
  auto label = [](Object& parent, const char* name, const char* text, Vec2 at) -> Object& {
    return ui::Label(parent, name, {.text = text, .box = {600, 80}, .position = at});
  };
  const Case cases[] = {
      {"two labels on one card, one over the other",
       [&](Object& root) {
         Object& card = ui::Card(root, "Card", {.size = {900, 600}});
         label(card, "A", "Your result", {0, 0});
         label(card, "B", "Target 0:45", {0, 30});
       },
       true},
      {"two labels on one card, apart",
       [&](Object& root) {
         Object& card = ui::Card(root, "Card", {.size = {900, 600}});
         label(card, "A", "Your result", {0, 0});
         label(card, "B", "Target 0:45", {0, 90});
       },
       false},
      {"boxes that overlap around short texts",
       [&](Object& root) {
         Object& card = ui::Card(root, "Card", {.size = {900, 600}});
         label(card, "A", "1", {-200, 0});
         label(card, "B", "2", {200, 0});
       },
       false},
      {"a dialog's card over a label below it",
       [&](Object& root) {
         label(root, "Below", "Training levels", {0, 0});
         Object& dialog = ui::Modal(root, "Dialog", {.card = {900, 400}});
         label(ui::CardOf(dialog), "Above", "Cancel", {0, 0});
       },
       false},
      {"a label through a see-through scrim",
       [&](Object& root) {
         label(root, "Below", "Training levels", {0, 0});
         Object& veil = ui::Fill(root, "Veil");
         veil.SetColor({0, 0, 0, 0.5f});
         label(veil, "Above", "Cancel", {0, 0});
       },
       true},
      {"a label on its own button",
       [&](Object& root) {
         ui::Button(root, "Button", {.label = "Start", .position = {0, 0}, .onPress = [] {}});
       },
       false},
      {"an icon that touches a label on one button",
       [&](Object& root) {
         Object& b = ui::Button(root, "Button",
                                {.label = "Mit Werbung \xC3\xB6"
                                          "ffnen",
                                 .position = {0, 0},
                                 .onPress = [] {}});
         ui::Picture(b, "Sign",
                     {.picture = Picture::AdSign, .color = style::kOnPrimary, .size = {60, 60}, .position = {-250, 0}});
       },
       true},
      {"a lock showing through a see-through cover onto another icon",
       [&](Object& root) {
         Object& chart =
             ui::Picture(root, "History", {.picture = Picture::Circle, .color = style::kSecondary, .size = {112, 112}});
         ui::Picture(chart, "Chart", {.picture = Picture::Chart, .color = style::kPrimary, .size = {62, 50}});
         Object& cover = ui::Picture(
             root, "Cover", {.picture = Picture::RoundedRect, .color = {0.8f, 0.8f, 0.8f, 0.7f}, .size = {400, 150}});
         ui::Picture(cover, "Lock", {.picture = Picture::Lock, .color = style::kTextMuted, .size = {66, 66}});
       },
       true},
      {"a label scrolled out of its list",
       [&](Object& root) {
         Object& list = ui::Box(root, "List", {.size = {900, 200}});
         list.scroll.emplace();
         label(list, "Inside", "1. 0:38", {0, 0});
         label(list, "Outside", "2. 0:45", {0, 300});
         label(root, "Header", "Training levels", {0, 300});
       },
       false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Runtime rt(platform.services());
    rt.SetBuildList({"Test"});
    rt.RegisterScene("Test", [&](Scene& scene) { c.build(scene.root()); });
    rt.LoadScene("Test");
    rt.ApplyPendingLoad();
    TextAudit audit;
    audit.CheckCollisions(rt.activeScene()->root(), c.name);
    EXPECT_EQ(!audit.problems().empty(), c.collides) << c.name << ":" << (audit.problems().empty() ? std::string(" nothing found") : audit.problems()[0]);
  }
}

// The contrast check itself: what it must find and what it leaves out.
TEST(TextContrast, TheCheckFindsFaintTextsAndLeavesOutWhatIsNotThereToRead) {
  struct Case {
    const char* name;
    std::function<void(Object&)> build;
    bool faint;
  };
  auto card = [](Object& root) -> Object& { return ui::Card(root, "Card", {.size = {900, 600}}); };
  auto label = [](Object& parent, Color color, float size = style::kBody, bool bold = false) -> Object& {
    return ui::Label(parent, "Label", {.text = "Your result", .size = size, .color = color, .box = {600, 100}, .bold = bold});
  };
  const Color lightGrey{0.62f, 0.64f, 0.68f, 1};
  const Case cases[] = {
      {"ink on a card", [&](Object& root) { label(card(root), style::kText); }, false},
      {"a muted caption on the tiles' colour",
       [&](Object& root) {
         Object& tile = ui::Picture(root, "Tile", {.picture = Picture::RoundedRect, .color = style::kSurfaceAlt, .size = {600, 200}});
         label(tile, style::kTextMuted, style::kCaption);
       },
       false},
      {"light grey on white", [&](Object& root) { label(card(root), lightGrey); }, true},
      {"the bright green as words", [&](Object& root) { label(card(root), style::kSuccess); }, true},
      {"large bold text needs 3:1 only", [&](Object& root) { label(card(root), style::kDanger, style::kTitle, true); }, false},
      {"the same colour small", [&](Object& root) { label(card(root), style::kDanger, style::kBody); }, true},
      {"dark text seen through a thick cover",
       [&](Object& root) {
         label(card(root), style::kText);
         ui::Picture(root, "Cover", {.picture = Picture::Solid, .color = {0.82f, 0.84f, 0.87f, 0.8f}, .size = {900, 600}});
       },
       true},
      {"text under a dialog's scrim is not there to be read",
       [&](Object& root) {
         label(card(root), lightGrey);
         ui::Modal(root, "Dialog", {.card = {400, 200}});
       },
       false},
      {"a disabled control's label",
       [&](Object& root) {
         Object& b = ui::Button(root, "Button", {.label = "Next", .onPress = [] {}, .kind = ui::ButtonKind::Secondary});
         b.control->enabled = false;
       },
       false},
      {"a colour the game's rules give",
       [&](Object& root) { label(card(root), {1, 1, 0, 1}).text->ruleColour = true; },
       false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Runtime rt(platform.services());
    rt.SetBuildList({"Test"});
    rt.RegisterScene("Test", [&](Scene& scene) { c.build(scene.root()); });
    rt.LoadScene("Test");
    rt.ApplyPendingLoad();
    TextAudit audit;
    audit.CheckContrast(rt.activeScene()->root(), c.name);
    EXPECT_EQ(!audit.problems().empty(), c.faint)
        << c.name << ":" << (audit.problems().empty() ? std::string(" nothing found") : audit.problems()[0]);
  }
}

// The daily test through its dialogs: start, a run, the break, the end with a new record and
// the wait for new runs.
void AuditDaily(TextAudit& audit, LanguageWorld& world, const std::string& where) {
  Runtime& rt = world.rt;
  Object& root = rt.activeScene()->root();
  DailyReactionTestUI& ui = *rt.activeScene()->FindComponent<DailyReactionTestUI>();
  audit.CheckAll(root, where + " start");
  ui.StartGame();
  rt.Step(0.5f);
  audit.CheckAll(root, where + " run");
  ui.Break();
  rt.Step(0);
  audit.CheckAll(root, where + " break");
  ui.ContinueAfterBreak();
  rt.Step(0);
  ui.EndGame(true, 754);
  rt.Step(0);
  audit.CheckAll(root, where + " end");
  ui.OpenTimeTillChargingModal();
  rt.Step(0);
  audit.CheckAll(root, where + " no run left");
  // The start dialog then says on Start when the next run comes, at the widest time.
  ui.drpData.runsLeft = 0;
  ui.drpData.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(rt.services().clock->NowUtc());
  ui.OpenStartModal();
  rt.Step(0);
  audit.CheckAll(root, where + " start with no run left");
}

TEST(TextCollisions, NoTwoTextsMeetInAnySceneStateOrLanguage) {
  TextAudit audit;
  TempDir logDir;
  WriteWideRoundLog(logDir.str());
  const std::string logPath = logDir.str() + "/" + RoundLog::kFileName;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, size);
    // A history with the widest figures for every level, so the page shows rows and numbers.
    AchievementsData history;
    for (int id = 0; id < kLevelAmount; ++id)
      for (int v : {4518, 9999, 1234, 88, 9999}) {
        history.achievementsTexts.push_back(ResultText(v));
        history.achievementsSortingIds.push_back(v);
        history.levelIds.push_back(id);
      }
    SaveSystem::SaveAchievementsData(history);
    for (const std::string& scene : world.rt.buildList()) {
      if (!world.rt.IsBuilt(scene)) continue;
      world.Open(scene);
      std::string where = scene + " [" + std::string(code) + "]" + SizeNote(size);
      if (world.rt.activeScene()->FindComponent<GameUI>()) AuditLevel(audit, world, scene, where);
      else if (world.rt.activeScene()->FindComponent<Menu>()) AuditMenu(audit, world, where, logPath);
      else if (world.rt.activeScene()->FindComponent<DailyReactionTestUI>()) AuditDaily(audit, world, where);
      else audit.CheckAll(world.rt.activeScene()->root(), where + " at start");
    }
  }
  EXPECT_GT(audit.pairs(), 1000);  // the check looked at texts that do come close
  EXPECT_GT(audit.contrasts(), 10000);  // and at the contrast of every text it met
  audit.ExpectNoProblems("collisions or texts too faint to read");
}

}  // namespace
}  // namespace tav::testing
