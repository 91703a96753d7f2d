// The offline advert SDK: loading in the background after its delay, fill and no fill, failed
// shows, and draws that never touch the game's random numbers.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "ads/house_ad.h"
#include "engine/layout.h"
#include "ads/offline_ad_sdk.h"
#include "levelflow/catalogue.h"
#include "app/game_app.h"
#include "engine/headless/headless_platform.h"

namespace tav {
namespace {

// These tests drive an OfflineAdSdk from the calling thread. A typical one creates an advert,
// binds counters to its events, calls Load, and then WaitForDueLoads, which must come before the
// checks because a load may finish on another thread. The tests about waiting use delays of 3600
// or 0.05 seconds instead of the zero set here. Those about showing also need a Runtime attached
// to the SDK and an active scene, since the advert appears as objects in that scene. The last
// tests go through the command line, from ParseOptions to MakeAdSdk.
OfflineAdOptions Instant() {
  OfflineAdOptions o;
  o.loadDelaySeconds = 0;
  return o;
}

// The members are atomic because a loader thread may run the handlers while the test reads them.
// Each handler keeps a pointer to this object, so it must stay in place for as long as an event
// can still arrive.
struct Events {
  std::atomic<int> loaded{0}, failed{0}, rewarded{0}, closed{0};
  std::atomic<bool> loadedOnMain{false};
  void Bind(Advert& ad, std::thread::id main) {
    ad.onLoaded = [this, main] {
      // Set before the count goes up, so a reader that sees the new count also sees which thread
      // it came from.
      loadedOnMain = std::this_thread::get_id() == main;
      ++loaded;
    };
    ad.onShowFailed = [this] { ++failed; };
    ad.onRewardEarned = [this] { ++rewarded; };
    ad.onClosed = [this] { ++closed; };
  }
};

TEST(OfflineAdSdk, LoadsInTheBackgroundAndReportsFromThere) {
  OfflineAdSdk sdk(Instant());
  auto ad = sdk.CreateRewarded("unit-a");
  Events ev;
  ev.Bind(*ad, std::this_thread::get_id());
  EXPECT_FALSE(ad->IsLoaded()) << "nothing loads before it is asked to";
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(ev.loaded, 1);
  // The flag starts as false, so this check means something only together with the count of 1
  // above, which proves that the handler ran.
  EXPECT_FALSE(ev.loadedOnMain);
  ad->Load(AdRequest{});  // an advert loads once
  sdk.WaitForDueLoads();
  EXPECT_EQ(ev.loaded, 1);
  EXPECT_EQ(ad->unitId(), "unit-a");
  EXPECT_EQ(ad->kind(), Advert::Kind::Rewarded);
}

TEST(OfflineAdSdk, WithoutFillNothingLoadsAndNothingIsReported) {
  OfflineAdOptions o = Instant();
  o.fill = false;
  OfflineAdSdk sdk(o);
  auto ad = sdk.CreateInterstitial("unit-b");
  Events ev;
  ev.Bind(*ad, std::this_thread::get_id());
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  EXPECT_FALSE(ad->IsLoaded());
  // Neither count can go below zero, so a sum of 0 shows that both are 0: a load without fill is
  // not reported as a failed show either.
  EXPECT_EQ(ev.loaded + ev.failed, 0);
}

TEST(OfflineAdSdk, ALoadWaitsForItsDelayAndShutdownEndsItWithoutAnEvent) {
  OfflineAdOptions o;
  o.loadDelaySeconds = 3600;
  auto sdk = std::make_unique<OfflineAdSdk>(o);
  auto ad = sdk->CreateRewarded("slow");
  Events ev;
  ev.Bind(*ad, std::this_thread::get_id());
  ad->Load(AdRequest{});
  sdk->WaitForDueLoads();  // not due: returns at once
  EXPECT_FALSE(ad->IsLoaded());
  auto before = std::chrono::steady_clock::now();
  // The SDK goes while the advert is still held and its load has almost an hour left. The limit of
  // 60 seconds leaves room for a slow machine, yet is far below the 3600 that sleeping out the
  // delay would take.
  sdk.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(60));
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(ev.loaded, 0);
  ad->Load(AdRequest{});  // an advert that outlives its SDK does nothing, safely
}

// With loaderThreads off, WaitForDueLoads itself carries out the loads that are due, on the thread
// that calls it.
TEST(OfflineAdSdk, WithoutLoaderThreadsALoadIsAStepOfTheFrameLoopOnceItIsDue) {
  OfflineAdOptions o;
  o.loadDelaySeconds = 0.05;
  o.loaderThreads = false;
  OfflineAdSdk sdk(o);
  auto ad = sdk.CreateInterstitial("stepped");
  auto second = sdk.CreateRewarded("started-by-the-first");
  Events ev, ev2;
  ev.Bind(*ad, std::this_thread::get_id());
  ev2.Bind(*second, std::this_thread::get_id());
  // The first advert's event starts the second load, as the game's handlers do.
  ad->onLoaded = [&] {
    ev.loadedOnMain = true;
    ++ev.loaded;
    second->Load(AdRequest{});
  };
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  EXPECT_FALSE(ad->IsLoaded()) << "a frame before the delay has passed loads nothing";
  // 60 ms is past the delay of 50 ms, so the load is now due and only the missing step holds it
  // back.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(ad->IsLoaded()) << "nothing happens between frames";
  sdk.WaitForDueLoads();
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_TRUE(ev.loadedOnMain);
  // The second load was asked for inside the step that finished the first, so its 50 ms began only
  // then and the same step must not complete it.
  EXPECT_FALSE(second->IsLoaded()) << "a load started by a step waits for its own delay";
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  sdk.WaitForDueLoads();
  EXPECT_TRUE(second->IsLoaded());
  EXPECT_TRUE(ev2.loadedOnMain);

  // A load still waiting when the SDK stops never reports.
  auto late = sdk.CreateRewarded("late");
  Events ev3;
  ev3.Bind(*late, std::this_thread::get_id());
  late->Load(AdRequest{});
  sdk.Shutdown();
  // Sleeping past the delay matters: without it the load would not be due yet, and a count of 0
  // would say nothing about Shutdown.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  sdk.WaitForDueLoads();
  EXPECT_EQ(ev3.loaded, 0);
}

TEST(OfflineAdSdk, AnAdvertThatGoesWhileLoadingReportsNothing) {
  OfflineAdOptions o;
  o.loadDelaySeconds = 0.05;
  OfflineAdSdk sdk(o);
  // Declared outside the block so that it outlives the advert: an event that came late would be
  // counted here, not written to a destroyed object.
  Events ev;
  {
    auto ad = sdk.CreateInterstitial("gone");
    ev.Bind(*ad, std::this_thread::get_id());
    ad->Load(AdRequest{});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sdk.WaitForDueLoads();
  EXPECT_EQ(ev.loaded, 0);
}

// Linux keeps one directory per live thread under this path, so the number of entries is the
// number of threads. Where the path does not exist, the iterator throws.
int ThreadsOfThisProcess() {
  int n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The menu asks for its adverts every time it opens; a player who goes back and forth while the
// network is slow leaves loads behind that nobody waits for any more. They end with their advert,
// and waiting for the due loads does not walk through them.
TEST(OfflineAdSdk, LoadsOfAdvertsThatAreGoneEndAtOnce) {
  OfflineAdOptions o;
  o.loadDelaySeconds = 3600;
  OfflineAdSdk sdk(o);
  // Taken before the first Load, so the checks below allow for a single loader thread started on
  // demand.
  const int before = ThreadsOfThisProcess();
  Events ev;
  // Each advert is dropped at the end of its pass with its load still an hour away, which leaves
  // 300 loads without an owner.
  for (int i = 0; i < 300; ++i) {
    auto ad = sdk.CreateRewarded("menu-" + std::to_string(i));
    ev.Bind(*ad, std::this_thread::get_id());
    ad->Load(AdRequest{});
  }
  EXPECT_LE(ThreadsOfThisProcess() - before, 1) << "one loader, not a sleeping thread per abandoned load";
  // Loads still waiting for their delay, and one that is due now.
  std::vector<std::shared_ptr<Advert>> waiting;
  // Unlike the 300 above, these adverts are kept in the vector, so their loads still have someone
  // waiting. They get no handlers and cannot add to the count in ev.
  for (int i = 0; i < 1000; ++i) {
    waiting.push_back(sdk.CreateInterstitial("slow"));
    waiting.back()->Load(AdRequest{});
  }
  // From here on a new load has no delay, so the next one is due at once while the thousand before
  // it are still queued.
  sdk.SetOptions(Instant());
  auto due = sdk.CreateInterstitial("due");
  ev.Bind(*due, std::this_thread::get_id());
  due->Load(AdRequest{});
  sdk.WaitForDueLoads();
  EXPECT_TRUE(due->IsLoaded());
  EXPECT_EQ(ev.loaded, 1) << "only the due advert, none of the abandoned ones";
  waiting.clear();
  EXPECT_LE(ThreadsOfThisProcess() - before, 1);
}

TEST(OfflineAdSdk, AShowFailsWhenItCannotShow) {
  struct Case {
    std::string what;
    bool attach, load, scene, failsAll;
  };
  // Each row spoils one condition and keeps the others good, so a failure can be put down to that
  // condition alone.
  const Case cases[] = {
      {"not attached", false, true, true, false},
      {"not loaded", true, false, true, false},
      {"no scene", true, true, false, false},
      {"set to fail", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform platform;
    Runtime rt(platform.services());
    rt.SetBuildList({"Menu"});
    rt.RegisterScene("Menu", [](Scene&) {});
    if (c.scene) {
      rt.LoadScene("Menu");
      rt.ApplyPendingLoad();
    }
    OfflineAdOptions o = Instant();
    o.showFails = c.failsAll;
    OfflineAdSdk sdk(o);
    if (c.attach) sdk.Attach(rt);
    auto ad = sdk.CreateInterstitial("x");
    Events ev;
    ev.Bind(*ad, std::this_thread::get_id());
    if (c.load) ad->Load(AdRequest{});
    sdk.WaitForDueLoads();
    ad->Show();
    // Waiting again before the count is read makes the check hold whether the failure is reported
    // inside Show or as due work.
    sdk.WaitForDueLoads();
    EXPECT_EQ(ev.failed, 1);
    EXPECT_EQ(rt.FindObject("HouseAd"), nullptr);
    sdk.Shutdown();
  }
}

TEST(OfflineAdSdk, AnAdvertShowsOnceOverTheActiveScene) {
  HeadlessPlatform platform;
  OfflineAdSdk sdk(Instant());
  Runtime rt(platform.services());
  sdk.Attach(rt);
  rt.SetBuildList({"Menu"});
  // The child gives the scene some content of its own, so finding the advert last among the root's
  // children shows that it was put after what was already there.
  rt.RegisterScene("Menu", [](Scene& s) { s.root().AddChild("Content"); });
  rt.LoadScene("Menu");
  rt.ApplyPendingLoad();
  auto ad = sdk.CreateInterstitial("x");
  Events ev;
  ev.Bind(*ad, std::this_thread::get_id());
  ad->Load(AdRequest{});
  sdk.WaitForDueLoads();
  ad->Show();
  ASSERT_NE(rt.FindObject("HouseAd"), nullptr);
  EXPECT_EQ(rt.activeScene()->root().children().back()->name, "HouseAd") << "drawn above everything";
  EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is used up";
  ad->Show();
  sdk.WaitForDueLoads();
  // Exactly 1 covers both calls: the first Show reported no failure and the second, on a used
  // advert, reported one.
  EXPECT_EQ(ev.failed, 1);
  // The SDK was declared before the runtime and so is destroyed after it. Shutting it down here
  // ends its work while the runtime it is attached to still exists.
  sdk.Shutdown();
}

TEST(HouseAdverts, BothKindsCloseFromTheSameCorner) {
  std::vector<Vec2> closes;
  for (Advert::Kind kind : {Advert::Kind::Rewarded, Advert::Kind::Interstitial}) {
    HeadlessPlatform platform;
    Runtime rt(platform.services());
    rt.SetBuildList({"Menu"});
    rt.RegisterScene("Menu", [](Scene&) {});
    rt.LoadScene("Menu");
    rt.ApplyPendingLoad();
    HouseAdLook look;
    look.kind = kind;
    ShowHouseAd(*rt.activeScene(), look, {});
    // Until the interstitial's countdown is over; a rewarded advert can be closed at once.
    for (int i = 0; i < 400 && !rt.FindObject("CloseButton")->ShownInHierarchy(); ++i) rt.Step(1.0f / 60);
    Object& close = *rt.FindObject("CloseButton");
    ASSERT_TRUE(close.ShownInHierarchy());
    closes.push_back(CanvasCentre(close));
    EXPECT_GT(closes.back().x, kCanvasWidth * 0.75f) << "on the right";
    // Canvas y grows upwards, so the top of the screen is at the large values.
    EXPECT_GT(closes.back().y, kCanvasHeight * 0.85f) << "at the top";
  }
  EXPECT_EQ(closes[0], closes[1]);
}

// Counts every draw the game's own sources are asked for.
class CountingSeeds final : public SeedSource {
 public:
  std::uint32_t NextSeed() override {
    ++calls;
    return 1;
  }
  int calls = 0;
};

TEST(OfflineAdSdk, ItsDrawsNeverComeFromTheGamesRandomNumbers) {
  HeadlessPlatform platform;
  CountingSeeds seeds;
  Services services = platform.services();
  // Swapped in before the runtime is built from these services, so that draws made through them
  // reach the counter from the start.
  services.seeds = &seeds;
  OfflineAdOptions o = Instant();
  // A fixed seed of the SDK's own keeps the choice of adverts the same from run to run, so the
  // check for more than one headline does not hang on luck.
  o.seed = 99;
  o.levelCount = kLevelAmount;
  OfflineAdSdk sdk(o);
  Runtime rt(services);
  sdk.Attach(rt);
  rt.SetBuildList({"Menu"});
  rt.RegisterScene("Menu", [](Scene&) {});
  std::vector<std::string> headlines;
  for (int i = 0; i < 12; ++i) {
    // The scene is loaded afresh for each advert, so that the headline found below belongs to the
    // one just shown and not to an earlier one.
    rt.LoadScene("Menu");
    rt.ApplyPendingLoad();
    auto ad = sdk.CreateRewarded("x");
    ad->Load(AdRequest{});
    sdk.WaitForDueLoads();
    ad->Show();
    headlines.push_back(rt.FindObject("Headline")->text->text);
  }
  EXPECT_EQ(seeds.calls, 0);
  // std::unique removes only neighbouring duplicates, so the list is sorted first: A, B, A would
  // otherwise stay three entries.
  std::sort(headlines.begin(), headlines.end());
  headlines.erase(std::unique(headlines.begin(), headlines.end()), headlines.end());
  EXPECT_GT(headlines.size(), 1u) << "the house adverts take turns";
  // The levels' advert counts the catalogue's levels; no placeholder is left in a headline.
  EXPECT_NE(std::find(headlines.begin(), headlines.end(), "Train with " + std::to_string(kLevelAmount) + " levels"),
            headlines.end());
  for (const std::string& h : headlines) EXPECT_EQ(h.find('{'), std::string::npos) << h;
  sdk.Shutdown();
}

TEST(AdOptions, TheCommandLinePicksHowTheAdvertsBehave) {
  struct Case {
    std::vector<std::string> args;
    bool window;
    bool loads;       // within a moment of asking
    bool showFails;
  };
  const Case cases[] = {
      {{"--ad-delay", "0"}, true, true, false},
      {{"--ad-delay", "0"}, false, false, false},  // without a window adverts fill only when asked to
      {{"--ads", "fill", "--ad-delay", "0"}, false, true, false},
      {{"--ads", "nofill", "--ad-delay", "0"}, true, false, false},
      {{"--ads", "fail-show", "--ad-delay", "0"}, false, true, true},
      {{"--ads", "fill"}, false, false, false},  // a second is not up yet
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined + (c.window ? "(window)" : "(headless)"));
    std::string error;
    auto options = ParseOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    HeadlessPlatform platform;
    Runtime rt(platform.services());
    rt.SetBuildList({"Menu"});
    rt.RegisterScene("Menu", [](Scene&) {});
    rt.LoadScene("Menu");
    rt.ApplyPendingLoad();
    auto sdk = MakeAdSdk(*options, c.window);
    sdk->Attach(rt);
    auto ad = sdk->CreateInterstitial("x");
    Events ev;
    ev.Bind(*ad, std::this_thread::get_id());
    ad->Load(AdRequest{});
    sdk->WaitForDueLoads();
    EXPECT_EQ(ad->IsLoaded(), c.loads);
    if (c.loads) {
      ad->Show();
      sdk->WaitForDueLoads();
      // The two checks go together: a show either reports one failure and leaves no advert in the
      // scene, or puts the advert there and reports none.
      EXPECT_EQ(ev.failed == 1, c.showFails);
      EXPECT_EQ(rt.FindObject("HouseAd") != nullptr, !c.showFails);
    }
    sdk->Shutdown();
  }
}

TEST(AdOptions, BadValuesAreRefusedWithAMessage) {
  // The first entry spells out its type because the element type of the list is deduced from it;
  // bare braces alone would not give one. Among the values, "nan" matters because number parsers
  // commonly accept it and it compares false against both ends of a range.
  for (std::vector<std::string> args : {std::vector<std::string>{"--ads", "sometimes"}, {"--ad-delay", "nan"},
                                        {"--ad-delay", "-1"}, {"--ad-delay", "3601"}, {"--ad-delay", "soon"},
                                        {"--ad-delay"}}) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    // The message has to name the option at fault, so that the player can tell which argument was
    // refused.
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tav
