// Comparing with other players, as drawn with the real font in every language: the settings
// card (switched on, with its sentence and the id), the end panel's standing line and the daily
// test's rank, with the widest numbers, fit their boxes and meet no other text.

#include <gtest/gtest.h>

#include "common/profile.h"
#include "common/score_service.h"
#include "daily/daily_test_ui.h"
#include "i18n/score_texts.h"
#include "levelflow/game_ui.h"
#include "menu/menu.h"
#include "settings/compare_settings.h"
#include "text_audit.h"
#include "persistence/preference_data.h"

namespace tav::testing {
namespace {

// A client whose requests never go anywhere: nothing is sent while a screen is only looked at.
class NoWire final : public WebClient {
 public:
  int sent = 0;
  void Send(WebRequest, Done) override { ++sent; }
};

TEST(CompareTexts, TheCardTheStandingAndTheRankFitAndMeetNothingInEveryLanguage) {
  TextAudit audit;
  for (TextSize size : kTextSizes)
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, size);
    const int lang = *LanguageIndex(code);
    NoWire wire;
    ScoreService service(world.rt, wire, {.fixedSeed = std::nullopt, .host = "scores.example-group.org"});
    ScoreService::SetActive(&service);
    const std::string where = " [" + std::string(code) + "]" + SizeNote(size);

    world.Open("Menu");
    Object& root = world.rt.activeScene()->root();
    world.rt.activeScene()->FindComponent<Menu>()->OpenSettingsPage();
    world.rt.Step(0);
    CompareSettings& card = *world.rt.activeScene()->FindComponent<CompareSettings>();
    card.Toggle();
    world.rt.Step(0);
    EXPECT_TRUE(Profile::Preferences().compareWithOthers);
    EXPECT_NE(world.rt.FindObject("InstallId")->text->text.find(Profile::InstallId()), std::string::npos);
    audit.CheckAll(root, "settings, comparing" + where);

    world.Open("Level2");
    GameUI& ui = *world.rt.activeScene()->FindComponent<GameUI>();
    ui.attempt = Attempt(std::vector<std::int32_t>(5, 9999));
    ui.PrepareEnd(1);
    EXPECT_TRUE(ui.OfferEndLine(EndLineKind::Standing, scoretext::FasterThanLine(100, 1234567, lang)));
    world.rt.Step(0);
    audit.CheckAll(world.rt.activeScene()->root(), "end panel, standing" + where);

    world.Open("DailyReactionTest");
    DailyReactionTestUI& daily = *world.rt.activeScene()->FindComponent<DailyReactionTestUI>();
    daily.EndGame(true, 754);
    daily.ShowTodayRank(1234567, 1234567);
    world.rt.Step(0);
    EXPECT_EQ(world.rt.FindObject("TodayRank")->text->text, scoretext::RankLine(1234567, 1234567, lang));
    audit.CheckAll(world.rt.activeScene()->root(), "daily end, rank" + where);
    ScoreService::SetActive(nullptr);
    EXPECT_EQ(wire.sent, 1);  // the attempt the end panel made, nothing for looking
  }
  audit.ExpectNoProblems("texts of comparing that do not fit or meet");
}

}  // namespace
}  // namespace tav::testing
