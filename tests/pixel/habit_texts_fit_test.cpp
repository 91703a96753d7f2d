// The streak line, today's pick, the calendar and the badges page fit their boxes with the real
// font in all ten languages, with long numbers and every badge both earned and not; no two texts
// meet and every one reads against what is behind it.

#include <gtest/gtest.h>

#include "habit/badges.h"
#include "i18n/language.h"
#include "levelflow/catalogue.h"
#include "levelflow/game_ui.h"
#include "menu/habit_pages.h"
#include "persistence/menu_data.h"
#include "persistence/round_log.h"
#include "text_audit.h"

namespace tav::testing {
namespace {

LoggedAttempt Finished(int level, std::int64_t ended) {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = ended - 30;
  a.endedUtc = ended;
  a.roundsAskedFor = 3;
  a.result = 9999;
  a.target = Level(level).achievementToReach;
  a.gameVersion = "test";
  return a;
}

TEST(HabitTexts, FitTheirBoxesMeetNothingAndReadInEveryLanguage) {
  TextAudit audit;
  for (bool earned : {false, true}) {
    for (std::string_view code : kLanguageCodes) {
      LanguageWorld world(code);
      const std::string what = std::string(code) + (earned ? " earned" : " not yet");
      {
        MenuData progress;
        for (int id = 0; id < kLevelAmount; ++id) progress.levelsUnlocked.push_back(id);
        SaveSystem::SaveMenuData(progress);
      }
      RoundLog log(world.dir.str(), {});
      RoundLog::SetActive(&log);
      // A streak of more than a thousand days, today's pick the level with the longest names,
      // and a day of the calendar with more attempts than its mark holds.
      const std::int64_t now = world.platform.clock.NowUtc().time_since_epoch().count();
      for (int d = 0; d < 1200; ++d) ASSERT_TRUE(log.Write(Finished(d == 1100 ? 10 : 1, now - d * 86400)));
      for (int i = 0; i < 120; ++i) ASSERT_TRUE(log.Write(Finished(2, now - 2 * 86400 + i)));
      if (earned)
        for (const BadgeInfo& b : AllBadges()) log.Earn(b.id, now - 86400 * 40, -600);
      Runtime& rt = world.rt;
      world.Open("Menu", 1.0f / 60);
      Object& root = rt.activeScene()->root();
      audit.CheckAll(root, what + " menu");
      HabitPages& pages = *rt.activeScene()->FindComponent<HabitPages>();
      pages.OpenCalendar();
      rt.Step(1.0f / 60);
      audit.CheckAll(root, what + " calendar");
      // Scrolled to its end, where the oldest month is.
      rt.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(*pages.view.calendarPage.FindPath("List")), -1e9f});
      rt.Step(1.0f / 60);
      audit.CheckAll(root, what + " calendar's end");
      pages.OpenBadges();
      rt.Step(1.0f / 60);
      audit.CheckAll(root, what + " badges");
      rt.input().QueuePointer({PointerEvent::Type::Wheel, CanvasCentre(*pages.view.badgesPage.FindPath("List")), -1e9f});
      rt.Step(1.0f / 60);
      audit.CheckAll(root, what + " badges' end");
      RoundLog::SetActive(nullptr);
    }
  }
  audit.ExpectNoProblems("texts do not fit");
}

// Every badge's line, with more earned beside it, fits the end panel's slot in every language.
TEST(HabitTexts, EveryBadgeLineFitsTheEndPanelsSlot) {
  TextAudit audit;
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, [](SettingData& s) { s.countdown = false; });
    world.Open("Level2", 1.0f / 60);
    GameUI& g = *world.rt.activeScene()->FindComponent<GameUI>();
    g.attempt = Attempt(std::vector<std::int32_t>(5, 60));
    g.PrepareEnd(1);
    world.rt.Step(1.0f / 60);
    const int lang = *LanguageIndex(code);
    for (const BadgeInfo& b : AllBadges()) {
      ASSERT_TRUE(g.OfferEndLine(EndLineKind::Badge, BadgeLine({&b, &b, &b}, lang)));
      world.rt.Step(1.0f / 60);
      audit.CheckAll(world.rt.activeScene()->root(), std::string(code) + " " + b.id);
    }
  }
  audit.ExpectNoProblems("badge lines do not fit");
}

}  // namespace
}  // namespace tav::testing
