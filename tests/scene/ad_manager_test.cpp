// The three advert placements with the offline SDK: which scene loads which advert, the rewards,
// the return-to-menu policy and the thread the handlers run on.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <thread>

#include "ads/ad_manager.h"
#include "common/build_settings.h"
#include "common/daily_allowance.h"
#include "daily/daily_test_ui.h"
#include "levelflow/game_ui.h"
#include "menu/menu.h"
#include "scene/ad_world.h"
#include "persistence/interstitial_data.h"
#include "persistence/menu_data.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

using testing::AdWorld;

// Reads the unlocked levels from storage at the moment of the redraw, so a test can tell that the
// reward was saved before the menu was asked to show it.
class FakeMenu : public Component, public UnlockRewardListener {
 public:
  void UpdateLevelBtns() override {
    ++redraws;
    unlockedWhenRedrawn = SaveSystem::LoadMenuData().levelsUnlocked;
  }
  int redraws = 0;
  std::vector<std::int32_t> unlockedWhenRedrawn;
};

// Writes down the order of the calls it gets. The start dialog's entry carries the runs of the
// last reload, so "start modal with 3" after "reload" proves that the refill was saved first, then
// read, then shown.
class FakeDailyScreen : public Component, public RechargeRewardListener {
 public:
  void ReloadDailyReactionPlatformerData() override {
    data = SaveSystem::LoadDailyReactionPlatformerData();
    calls.push_back("reload");
  }
  void OpenStartModal() override { calls.push_back("start modal with " + std::to_string(data.runsLeft)); }
  DailyReactionPlatformerData data;
  std::vector<std::string> calls;
};

class AdPlacements : public ::testing::Test {
 protected:
  // The world is a member, so its constructor has already registered the real scenes when this
  // body runs; the two names registered here then lead to the fakes, while the levels stay real.
  AdPlacements() {
    world.rt->RegisterScene("Menu", [](Scene& s) {
      auto& menu = s.Add<FakeMenu>(s.root());
      s.Add<AdManager>(s.root()).menu = &menu;
    });
    world.rt->RegisterScene("DailyReactionTest", [](Scene& s) {
      auto& screen = s.Add<FakeDailyScreen>(s.root());
      s.Add<AdManager>(s.root()).dailyReactionTestUI = &screen;
    });
  }
  // Looks the manager up in the active scene on each call. A reference from here belongs to that
  // scene, so ask again after a scene change.
  AdManager& ads() { return *world.rt->activeScene()->FindComponent<AdManager>(); }
  GameUI& gameUI() { return *world.rt->activeScene()->FindComponent<GameUI>(); }
  // Leaves the level through the pause dialog's menu control, as a player would.
  void ReturnFromLevel() {
    world.Load("Level2");
    world.Tap(*world.Get("StartPanel").FindPath("Card/StartButton"));
    world.Tap("BreakButton");
    // The tap runs one frame, in which the return is counted and the advert, if due, is shown. A
    // change to the menu is seen only after one more Step, which the callers make themselves.
    world.Tap(*world.Get("PauseModal").FindPath("Card/MenuButton"));
  }
  // The visits are those before the coming return: with Interstitial(5, 4) the next return is the
  // fifth, and an advert is due.
  static InterstitialData Interstitial(int frequency, int visits) {
    InterstitialData d;
    d.adFrequency = frequency;
    d.menuVisitsFromGameSinceLastInterstitial = visits;
    return d;
  }
  // Finding the overlay by name is not enough: it must also be shown together with its parents and
  // not be marked as destroyed.
  bool AdShown() {
    Object* ad = world.Find("HouseAd");
    return ad && ad->ShownInHierarchy() && !ad->destroyed();
  }

  AdWorld world;
};

TEST_F(AdPlacements, EachSceneLoadsOnlyItsOwnPlacement) {
  struct Case {
    std::string scene;
    std::string loadedLine;
    Advert::Kind kind;
    std::string_view unit;
  };
  const Case cases[] = {
      {"Menu", "Loaded Unlock Level Ad", Advert::Kind::Rewarded, build::kUnlockLevelAdUnit},
      {"DailyReactionTest", "Loaded Recharge Daily Reaction Platformer Ad", Advert::Kind::Rewarded,
       build::kRechargeDailyAdUnit},
      {"Level2", "Loaded Return To Menu Ad", Advert::Kind::Interstitial, build::kReturnToMenuAdUnit},
      {"Level18", "Loaded Return To Menu Ad", Advert::Kind::Interstitial, build::kReturnToMenuAdUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Cleared before each load, so the counts below belong to this scene alone.
    world.platform.recorder.logLines.clear();
    world.Load(c.scene);
    AdManager& m = ads();
    std::shared_ptr<Advert> only = c.scene == "Menu"                ? m.unlockLevelAd
                                   : c.scene == "DailyReactionTest" ? m.rechargeDailyReactionPlatformerAd
                                                                    : m.returnToMenuAd;
    // Each comparison adds 0 or 1. A sum of 1, with the expected placement not null, means that
    // the other two were never created.
    int made = (m.unlockLevelAd != nullptr) + (m.returnToMenuAd != nullptr) +
               (m.rechargeDailyReactionPlatformerAd != nullptr);
    EXPECT_EQ(made, 1);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->kind(), c.kind);
    EXPECT_EQ(only->unitId(), c.unit);
    EXPECT_TRUE(only->IsLoaded());
    EXPECT_EQ(world.LogCount(c.loadedLine), 1);
    // One line in total, and it is the expected one, so no other placement has reported a load.
    EXPECT_EQ(world.platform.recorder.logLines.size(), 1u);
  }
}

TEST_F(AdPlacements, UnlockRewardAppendsTheLevelAndRedrawsTheMenu) {
  world.Load("Menu");
  ASSERT_TRUE(ads().IsUnlockLevelAdLoaded());
  // Holding the pointer keeps the old advert alive, so a new one cannot take its address and make
  // the comparison below fail by chance.
  std::shared_ptr<Advert> shown = ads().unlockLevelAd;
  // The fresh advert takes its time, so it is seen loading.
  OfflineAdOptions slow = testing::InstantAds();
  // Set after the scene has loaded, so the advert about to be shown is ready already and only its
  // successor is slow.
  slow.loadDelaySeconds = 3600;
  world.ads->SetOptions(slow);

  // Level ids count from zero: id 7 is the level the notice calls 8.
  ads().ShowUnlockLevelAd(7);
  EXPECT_EQ(ads().newLevelId, 7);
  EXPECT_NE(ads().unlockLevelAd, shown);
  EXPECT_FALSE(ads().IsUnlockLevelAdLoaded());
  ASSERT_TRUE(AdShown());

  auto& menu = *world.rt->activeScene()->FindComponent<FakeMenu>();
  // The reward is due after 15 s. This stops at 14.5 s, and the next run ends at about 15.5 s.
  world.Run(14.5f);
  EXPECT_EQ(menu.redraws, 0) << "the reward comes only at the end of the countdown";
  world.Run(1.0f);
  EXPECT_EQ(menu.redraws, 1);
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 7}));
  // The list seen during the redraw equals the stored one, so the save came before the redraw.
  EXPECT_EQ(menu.unlockedWhenRedrawn, (std::vector<std::int32_t>{0, 7}));
  // The player is told which level the advert has opened, by the number the menu shows.
  EXPECT_EQ(std::count(world.platform.recorder.calls.begin(), world.platform.recorder.calls.end(),
                       "notice Level 8 is unlocked. Have fun!"),
            1);

  world.Tap("HouseAd/CloseButton");
  world.Step();
  EXPECT_FALSE(AdShown());
  // Closing after the reward must not grant it a second time.
  EXPECT_EQ(menu.redraws, 1);
}

TEST_F(AdPlacements, ClosingARewardedAdvertEarlyEarnsNothing) {
  world.Load("Menu");
  ads().ShowUnlockLevelAd(7);
  // At 10 s the close control is already there, but the reward at 15 s is not yet earned.
  world.Run(10);
  ASSERT_TRUE(world.Get("HouseAd/CloseButton").ShownInHierarchy());
  world.Tap("HouseAd/CloseButton");
  // Goes well past the 15 s mark, so a countdown that kept running after the close would show up
  // as a redraw.
  world.Run(30);
  EXPECT_FALSE(AdShown());
  EXPECT_EQ(world.rt->activeScene()->FindComponent<FakeMenu>()->redraws, 0);
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0}));
}

// With no advert to show (an offline phone) a request says so at once, in the player's language,
// once per request, and changes nothing else.
TEST_F(AdPlacements, RequestsWithoutALoadedAdvertSaySoAtOnceAndChangeNothing) {
  // Set before any scene loads, because a scene asks for its advert as it loads.
  world.ads->SetOptions([] {
    OfflineAdOptions o = testing::InstantAds();
    o.fill = false;
    return o;
  }());
  // The code "EN" differs from "en" only in case and must still end in the English text.
  struct Case {
    const char* language;
    std::string notice;
  } cases[] = {{"en", "notice No advert available right now. Try again later."},
               {"us", "notice No ad available right now. Try again later."},
               {"de", "notice Gerade ist keine Werbung verfügbar. Versuch es später noch einmal."},
               {"EN", "notice No advert available right now. Try again later."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SettingData s;
    s.language = c.language;
    SaveSystem::SaveSettingData(s);
    std::vector<std::string>& calls = world.platform.recorder.calls;
    world.Load("Menu");
    // Cleared after the load, so the exact comparison below sees only what the request itself did.
    calls.clear();
    std::shared_ptr<Advert> before = ads().unlockLevelAd;
    ads().ShowUnlockLevelAd(7);
    EXPECT_EQ(calls, std::vector<std::string>{c.notice});
    EXPECT_EQ(ads().unlockLevelAd, before) << "no new advert is made when none was shown";
    EXPECT_EQ(ads().newLevelId, 0);
    EXPECT_FALSE(AdShown());
    ads().ShowUnlockLevelAd(7);
    EXPECT_EQ(calls.size(), 2u) << "every request gets its answer";

    world.Load("DailyReactionTest");
    calls.clear();
    ads().ShowRechargeDailyReactionPlatformerAd();
    EXPECT_EQ(calls, std::vector<std::string>{c.notice});
    // Longer than the 15 s a reward takes, so neither a late advert nor a repeated notice would be
    // missed.
    world.Run(20);
    EXPECT_FALSE(AdShown());
    EXPECT_EQ(calls.size(), 1u) << "no retry";
    EXPECT_TRUE(world.rt->activeScene()->FindComponent<FakeDailyScreen>()->calls.empty());
    // The log is not cleared between the languages, so this covers each load so far: none has
    // reported an advert.
    EXPECT_TRUE(world.platform.recorder.logLines.empty());
  }
}

TEST_F(AdPlacements, RechargeRewardRefillsTheRunsOnceAndShowsTheStartDialog) {
  // The time and the record are set to recognisable values, to show that the refill touches
  // neither of them.
  DailyReactionPlatformerData empty;
  empty.runsLeft = 0;
  empty.lastTimeWhenPlayerGot2RunsLeft = "23.12.2026 08:00:00";
  empty.recordInSeconds = 42;
  SaveSystem::SaveDailyReactionPlatformerData(empty);

  world.Load("DailyReactionTest");
  std::shared_ptr<Advert> shown = ads().rechargeDailyReactionPlatformerAd;
  ads().ShowRechargeDailyReactionPlatformerAd();
  EXPECT_NE(ads().rechargeDailyReactionPlatformerAd, shown) << "a fresh advert loads while this one plays";
  world.Run(15.5f);

  DailyReactionPlatformerData after = SaveSystem::LoadDailyReactionPlatformerData();
  EXPECT_EQ(after.runsLeft, 3);
  // The refill uses up the permission to recharge; otherwise a second advert in the same window
  // could refill again.
  EXPECT_FALSE(after.canRechargeRuns);
  EXPECT_EQ(after.lastTimeWhenPlayerGot2RunsLeft, empty.lastTimeWhenPlayerGot2RunsLeft);
  EXPECT_EQ(after.recordInSeconds, 42);
  EXPECT_EQ(world.rt->activeScene()->FindComponent<FakeDailyScreen>()->calls,
            (std::vector<std::string>{"reload", "start modal with 3"}));
}

// No frequency is saved here, so the test rests on the default of a fresh save. The sixth return
// shows that an advert stays due once the count has passed the frequency, not just at multiples of
// it.
TEST_F(AdPlacements, FifthReturnWithoutAnAdvertOpensTheMenuAndTheSixthTriesAgain) {
  world.ads->SetOptions([] {
    OfflineAdOptions o = testing::InstantAds();
    o.fill = false;
    return o;
  }());
  for (int i = 1; i <= 5; ++i) {
    ReturnFromLevel();
    world.Step();
    ASSERT_EQ(world.rt->activeSceneName(), "Menu") << "return " << i;
    EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, i);
  }
  // The sixth return asks again, and this time an advert is there.
  world.ads->SetOptions(testing::InstantAds());
  // The options must change before this call, since it loads the level anew and the level asks for
  // its advert then.
  ReturnFromLevel();
  world.Step();
  EXPECT_EQ(world.rt->activeSceneName(), "Level2");
  EXPECT_TRUE(AdShown());
  // The return is counted when it is made; the reset comes only when the advert closes, so the
  // count is still 6 here.
  EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, 6);
}

TEST_F(AdPlacements, InterstitialClosesAfterItsCountdownResetsTheCounterAndOpensTheMenu) {
  SaveSystem::SaveInterstitialData(Interstitial(5, 4));
  ReturnFromLevel();
  ASSERT_TRUE(AdShown());
  EXPECT_TRUE(world.Get("RedirectPanel").ShownInHierarchy());
  EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, 5);

  // Nothing under the advert can be reached, and it cannot be closed before its countdown.
  Object& ad = world.Get("HouseAd");
  // Two points near opposite corners, the middle, and the spot of the break button that lies under
  // the advert.
  for (Vec2 p : {Vec2{10, 10}, Vec2{540, 960}, Vec2{1070, 1910}, CanvasCentre(world.Get("BreakButton"))}) {
    Object* hit = world.rt->HitTest(p);
    bool underAd = false;
    // Walks up from the object hit to the root, so a hit on any child of the advert counts. A
    // point that hits nothing leaves the flag false and fails.
    for (Object* o = hit; o; o = o->parent()) underAd |= o == &ad;
    EXPECT_TRUE(underAd) << p.x << "," << p.y;
  }
  EXPECT_FALSE(world.Get("HouseAd/CloseButton").ShownInHierarchy());
  // Keys are held back for a moment after a dialog appears. Waiting that out first means it is the
  // advert that refuses Escape, not the hold.
  world.Run(Runtime::kKeyHoldAfterDialog);
  world.rt->input().QueueKey("Escape");
  // Brings the total to 4.5 s, short of the 5 s after which the advert can be closed.
  world.Run(4.5f - Runtime::kKeyHoldAfterDialog);
  EXPECT_TRUE(AdShown());
  EXPECT_EQ(world.rt->activeSceneName(), "Level2");
  EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, 5);

  world.Run(1.0f);
  ASSERT_TRUE(world.Get("HouseAd/CloseButton").ShownInHierarchy());
  world.Tap("HouseAd/CloseButton");
  world.Step();
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), Interstitial(5, 0));
}

TEST_F(AdPlacements, AnInterstitialThatFailsToShowStillLeadsToTheMenuAndKeepsTheCounter) {
  world.ads->SetOptions([] {
    OfflineAdOptions o = testing::InstantAds();
    // The advert still loads, so the level tries to show it and fails only then.
    o.showFails = true;
    return o;
  }());
  SaveSystem::SaveInterstitialData(Interstitial(5, 4));
  ReturnFromLevel();
  EXPECT_FALSE(AdShown());
  EXPECT_TRUE(world.Get("RedirectPanel").ShownInHierarchy());
  EXPECT_FALSE(world.Get("PauseModal").ShownInHierarchy()) << "the notice takes the pause dialog's place";
  world.Run(AdManager::kShowFailedWait - 0.2f);
  EXPECT_EQ(world.rt->activeSceneName(), "Level2") << "the redirect notice stays a moment";
  world.Run(0.5f);
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
  // The count stays at 5, so the next return finds an advert due again.
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), Interstitial(5, 5));
}

TEST_F(AdPlacements, FrequencyNeverShowsNoAdvertButStillCounts) {
  SaveSystem::SaveInterstitialData(Interstitial(9, 0));
  // Twelve returns go past nine, so treating 9 as an ordinary frequency would show an advert on
  // the ninth.
  for (int i = 1; i <= 12; ++i) {
    ReturnFromLevel();
    EXPECT_FALSE(AdShown());
    world.Step();
    ASSERT_EQ(world.rt->activeSceneName(), "Menu");
  }
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), Interstitial(9, 12));
}

// A hand-edited file: any frequency above 9 is "never", as the settings page shows it, and a
// counter stored at its limit stays there.
TEST_F(AdPlacements, AFrequencyAboveNineIsNeverAndACounterAtItsLimitStaysThere) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The first would reach its frequency of 12 on the next return, the second reaches the largest
  // value on its first return and would overflow on its second, and the third starts at the limit.
  for (InterstitialData stored : {Interstitial(12, 11), Interstitial(kMax, kMax - 1), Interstitial(10, kMax)}) {
    SaveSystem::SaveInterstitialData(stored);
    for (int i = 1; i <= 3; ++i) {
      ReturnFromLevel();
      EXPECT_FALSE(AdShown()) << stored.adFrequency;
      world.Step();
      ASSERT_EQ(world.rt->activeSceneName(), "Menu");
    }
    const std::int32_t visits = stored.menuVisitsFromGameSinceLastInterstitial;
    // Comparing with kMax - 3 keeps the expectation itself from overflowing: 11 becomes 14, while
    // kMax - 1 ends at kMax.
    EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial,
              visits > kMax - 3 ? kMax : visits + 3);
  }
}

TEST_F(AdPlacements, EscapeDuringTheAdvertDoesNotCountASecondReturn) {
  // With a frequency of 1 the very first return brings an advert.
  SaveSystem::SaveInterstitialData(Interstitial(1, 0));
  world.Load("Level2");
  world.Get("StartPanel").SetShown(false);
  gameUI().PrepareEnd(1);  // the end panel, whose menu control Escape stands for
  world.Run(Runtime::kPressHoldAfterDialog + 0.02f);
  world.rt->input().QueueKey("Escape");
  world.Step();
  ASSERT_TRUE(AdShown());
  // Past the key hold by a little more than a frame, so the presses below really arrive.
  world.Run(Runtime::kKeyHoldAfterDialog + 0.02f);
  for (int i = 0; i < 3; ++i) {
    world.rt->input().QueueKey("Escape");
    world.Step();
  }
  EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, 1);
  int overlays = 0;
  // Counts the children by name, because a lookup by name gives one object and would hide a second
  // overlay.
  for (const auto& c : world.rt->activeScene()->root().children()) overlays += c->name == "HouseAd";
  EXPECT_EQ(overlays, 1);
  // Once it can be closed, Escape closes it like the close control.
  world.Run(5);
  world.rt->input().QueueKey("Escape");
  // The first frame handles the key and closes the advert, the second completes the change to the
  // menu.
  world.Step();
  world.Step();
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
}

TEST_F(AdPlacements, EventsFromOtherThreadsRunOnTheMainThreadInALaterFrame) {
  world.Load("Level2");
  Advert& ad = *ads().returnToMenuAd;
  // Removes the line from the level's own load, so the count of 1 below can come only from the
  // thread's event.
  world.platform.recorder.logLines.clear();
  std::thread sdkThread([&ad] {
    ad.onLoaded();
    ad.onClosed();
  });
  // Joined before anything is checked: both events have been raised by then, and the checks do not
  // race with the thread.
  sdkThread.join();
  EXPECT_TRUE(world.platform.recorder.logLines.empty()) << "nothing runs on the SDK's thread";
  EXPECT_EQ(world.rt->activeSceneName(), "Level2");
  // One frame runs both waiting handlers in the order they were raised; the change to the menu
  // that the second asks for takes another.
  world.Step();
  EXPECT_EQ(world.LogCount("Loaded Return To Menu Ad"), 1);
  EXPECT_EQ(SaveSystem::LoadInterstitialData().menuVisitsFromGameSinceLastInterstitial, 0);
  world.Step();
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
}

TEST_F(AdPlacements, EventsForASceneThatHasGoneAreDropped) {
  world.Load("Level2");
  // Keeps the advert alive after its scene has gone, so that it can still raise an event.
  std::shared_ptr<Advert> old = ads().returnToMenuAd;
  // A count of 3 makes a wrongly handled close visible, since it would reset the count to 0.
  SaveSystem::SaveInterstitialData(Interstitial(5, 3));
  world.Load("Menu");
  world.platform.recorder.logLines.clear();
  std::thread([old] { old->onClosed(); }).join();
  world.Step();
  world.Step();
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
  EXPECT_EQ(SaveSystem::LoadInterstitialData(), Interstitial(5, 3));
}

// Uses the world without the fixture, so the menu here is the real one and the whole path from the
// locked button to the opened level is played.
TEST(AdPlacementsInTheMenu, WatchingTheHouseAdvertToItsEndOpensTheLockedLevel) {
  AdWorld world;
  world.Load("Menu");
  Menu& menu = *world.rt->activeScene()->FindComponent<Menu>();
  world.Tap("LevelBtn4");
  ASSERT_TRUE(menu.view.advertiseModal.shownSelf());
  world.Tap(*world.Get("AdvertiseModal").FindPath("Card/WatchAdButton"));
  ASSERT_NE(world.Find("HouseAd"), nullptr);
  world.Run(14);
  // Button names count from one and ids from zero: LevelBtn4 is index 3, and 3 is the id saved
  // below. At 14 s its lock panel must still be up.
  EXPECT_TRUE(menu.levelBtns[3]->view.panel.shownSelf());
  world.Run(1.5f);
  EXPECT_FALSE(menu.levelBtns[3]->view.panel.shownSelf());
  EXPECT_EQ(SaveSystem::LoadMenuData().levelsUnlocked, (std::vector<std::int32_t>{0, 3}));
  world.Tap("HouseAd/CloseButton");
  world.Step();
  EXPECT_EQ(world.Find("HouseAd"), nullptr);
  EXPECT_EQ(world.rt->activeSceneName(), "Menu");
}

TEST(AdPlacementsInTheDailyTest, TheRunsAreRechargedByAnAdvertOncePerWindow) {
  AdWorld world;
  UtcTime now = world.platform.clock.NowUtc();
  DailyReactionPlatformerData used;
  used.runsLeft = 0;
  // Taken from the platform's clock, which the game uses too. One hour ago leaves the waiting time
  // running, so no runs have come back by themselves.
  used.lastTimeWhenPlayerGot2RunsLeft = FormatMoment(now - std::chrono::hours(1));
  SaveSystem::SaveDailyReactionPlatformerData(used);

  world.Load("DailyReactionTest");
  auto& screen = *world.rt->activeScene()->FindComponent<DailyReactionTestUI>();
  world.Tap(*world.Get("StartModal").FindPath("Card/StartButton"));
  ASSERT_TRUE(world.Get("TimeTillChargingModal").ShownInHierarchy());
  world.Tap("RechargeButton");
  ASSERT_NE(world.Find("HouseAd"), nullptr);
  world.Run(15.5f);
  DailyReactionPlatformerData after = SaveSystem::LoadDailyReactionPlatformerData();
  EXPECT_EQ(after.runsLeft, 3);
  EXPECT_FALSE(after.canRechargeRuns);
  EXPECT_TRUE(world.Get("StartModal").ShownInHierarchy());
  EXPECT_EQ(screen.view.menuModalTicketsText.text->text, "3");
  world.Tap("HouseAd/CloseButton");
  world.Step();

  // The three runs are used up again in the same window: no second refill.
  after.runsLeft = 0;
  SaveSystem::SaveDailyReactionPlatformerData(after);
  // Loaded again so that the screen starts from the data just saved.
  world.Load("DailyReactionTest");
  world.Tap(*world.Get("StartModal").FindPath("Card/StartButton"));
  ASSERT_TRUE(world.Get("TimeTillChargingModal").ShownInHierarchy());
  world.Tap("RechargeButton");
  // Long enough for a full advert and its reward, had one started.
  world.Run(20);
  EXPECT_EQ(world.Find("HouseAd"), nullptr);
  EXPECT_EQ(SaveSystem::LoadDailyReactionPlatformerData().runsLeft, 0);
}

TEST(AdManagerThreads, AHandlerCalledOffTheMainThreadStopsTheGame) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "death tests fork, which the thread sanitizer does not follow";
#else
  // In this style the child process starts the test program afresh instead of going on from a bare
  // fork, which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The world is built inside the statement, so it lives only in the child process that is meant
  // to die. The test passes only if that process ends with an error and its error output matches
  // the text.
  EXPECT_DEATH(
      {
        AdWorld world;
        world.Load("Level2");
        AdManager& m = *world.rt->activeScene()->FindComponent<AdManager>();
        std::thread([&m] { m.HandleReturnToMenuAdClosed(); }).join();
      },
      "HandleReturnToMenuAdClosed ran off the main thread");
#endif
}

}  // namespace
}  // namespace tav
