// Comparing with other players, the game's side, against a real local HTTP server: a service
// that is down, slow, answers garbage or a 500 shows nothing and loses nothing; once it answers
// again in the same game, what waited goes and the standing shows. Also the answers' reader and
// the numbers as each language writes them.
#include <gtest/gtest.h>

#include "common/profile.h"
#include "common/score_service.h"
#include "engine/headless/headless_platform.h"
#include "i18n/score_texts.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

#if __has_include(<httplib.h>) && defined(TAVRINDO_HAVE_CURL)
#include <httplib.h>

#include <atomic>
#include <thread>

#include "net/web_client.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"
#endif

namespace tav {
namespace {

TEST(FlatJson, ReadsTheTopLevelNumbersAndFlagsAndNothingThatIsNotAnObject) {
  // The brace inside the nested string must not be taken for the end of the object, or the members
  // after the histogram would be lost.
  const auto j = FlatJson::Parse(R"( {"level":1,"shown":true,"players":412,"result":40,"fasterThan":68,
      "histogram":{"binWidth":3,"bins":[0,1,[2,{"x":"}"}]]},"why":"a \"quoted\" word","big":123456789012345678901} )");
  ASSERT_TRUE(j);
  EXPECT_EQ(j->Int("players"), 412);
  EXPECT_EQ(j->Int("fasterThan"), 68);
  EXPECT_EQ(j->Bool("shown"), true);
  EXPECT_FALSE(j->Int("histogram"));  // nested: passed over
  // A member of another kind answers like a missing one, with no value, so a caller has a single
  // case to handle.
  EXPECT_FALSE(j->Int("why"));
  EXPECT_FALSE(j->Int("big"));        // beyond what a count can be
  EXPECT_FALSE(j->Int("missing"));
  EXPECT_FALSE(j->Bool("players"));
  // "null" and "[1,2]" are valid JSON but no object. The others fail on cut-off text, commas or
  // colons out of place, text after the end, a raw control character, half-written values and very
  // deep nesting.
  for (const char* bad : {"", "null", "[1,2]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\" 1}", "{\"a\":1} x", "<html>",
                          "{\"a\":\"\x01\"}", "{\"a\":tru}", "{\"a\":-}", "{\"a\":[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]}"})
    EXPECT_FALSE(FlatJson::Parse(bad)) << bad;
  // 1.5e3 equals 1500, yet a number written with a fraction or an exponent is not taken. The text
  // still parses; just this member has no value.
  EXPECT_EQ(FlatJson::Parse("{ \"a\" : 1.5e3 }")->Int("a"), std::nullopt);  // not a whole number
  EXPECT_EQ(FlatJson::Parse("{}")->Int("a"), std::nullopt);
}

TEST(FlatJson, NestedMembersByTheirDottedNamesAndArraysOfWholeNumbers) {
  const auto j = FlatJson::Parse(
      R"({"shown":true,"histogram":{"binWidth":3,"bins":[0,4, 9 ,0],"inner":{"deep":{"y":2,"deeper":{"x":1}}}},"mixed":[1,"a"],)"
      R"("floats":[1,2.5],"empty":[],"more":{"a":[[1]]}})");
  ASSERT_TRUE(j);
  EXPECT_EQ(j->Int("histogram.binWidth"), 3);
  // The blanks around the 9 are passed over, and zeros and order are kept, as the place in the
  // array tells which bin a count belongs to.
  EXPECT_EQ(j->Ints("histogram.bins"), (std::vector<std::int64_t>{0, 4, 9, 0}));
  // Four names joined by dots are still kept. The fifth level below is dropped without failing the
  // rest of the answer.
  EXPECT_EQ(j->Int("histogram.inner.deep.y"), 2);
  EXPECT_EQ(j->Int("histogram.inner.deep.deeper.x"), std::nullopt);  // deeper than an answer goes
  // One element that is no whole number voids the whole array; the sound ones before it are not
  // handed out as a shorter list.
  EXPECT_EQ(j->Ints("mixed"), std::nullopt);
  EXPECT_EQ(j->Ints("floats"), std::nullopt);
  // An empty array is a value with no elements, unlike the missing value of an array that cannot
  // be used.
  EXPECT_EQ(j->Ints("empty"), (std::vector<std::int64_t>{}));
  EXPECT_EQ(j->Ints("more.a"), std::nullopt);
  EXPECT_EQ(j->Ints("histogram"), std::nullopt);
  // One 0 and a thousand 1s make 1001 numbers. The text still parses, but the array is withheld as
  // a whole and not cut to a limit.
  std::string many = "{\"bins\":[0";
  for (int i = 1; i <= 1000; ++i) many += ",1";
  EXPECT_EQ(FlatJson::Parse(many + "]}")->Ints("bins"), std::nullopt);  // more than any histogram has
  // A mistake inside a nested object or array spoils the whole text, not just that member.
  for (const char* bad : {R"({"h":{"a":1})", R"({"h":{"a":1,}})", R"({"a":[1,2})", R"({"a":[1 2]})"})
    EXPECT_FALSE(FlatJson::Parse(bad)) << bad;
}

// The players of a level as the service shows them: only a shown board with a sound histogram.
TEST(PlayersHistogram, OnlyAShownBoardWithASoundHistogramIsTaken) {
  using Outcome = PlayersHistogram::Outcome;
  // A response and what has to be made of it. The order of the members does not matter, but a
  // sound body under status 500 is still no answer. TooFew takes a clear "shown":false; a "shown"
  // that is text, no players, a bin width of 0, and bins that are missing, empty, negative or add
  // up to zero all count as NoAnswer, so no empty or broken chart is drawn.
  struct Case {
    int status;
    const char* body;
    Outcome outcome;
  } cases[] = {
      {200, R"({"level":1,"shown":true,"players":12,"histogram":{"binWidth":3,"bins":[0,2,10]}})", Outcome::Shown},
      {200, R"({"histogram":{"binWidth":3,"bins":[0,2,10]},"level":1,"players":12,"shown":true})", Outcome::Shown},
      {200, R"({"level":1,"shown":false,"why":"fewer than 10 players have a result on this level"})", Outcome::TooFew},
      {500, R"({"level":1,"shown":true,"players":12,"histogram":{"binWidth":3,"bins":[0,2,10]}})", Outcome::NoAnswer},
      {0, "", Outcome::NoAnswer},
      {200, "<html>captive portal</html>", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":12})", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":12,"histogram":{"binWidth":0,"bins":[1]}})", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":12,"histogram":{"binWidth":3,"bins":[1,-2]}})", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":12,"histogram":{"binWidth":3,"bins":[0,0]}})", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":0,"histogram":{"binWidth":3,"bins":[1]}})", Outcome::NoAnswer},
      {200, R"({"shown":true,"players":12,"histogram":{"binWidth":3,"bins":[]}})", Outcome::NoAnswer},
      {200, R"({"shown":"yes","players":12,"histogram":{"binWidth":3,"bins":[1]}})", Outcome::NoAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const PlayersHistogram h = ReadPlayersHistogram({c.status, c.body, ""});
    EXPECT_EQ(h.outcome, c.outcome);
    // Both shown cases carry the same numbers, so one set of checks serves them. For the other
    // outcomes the numbers are left unchecked.
    if (h.outcome == Outcome::Shown) {
      EXPECT_EQ(h.players, 12);
      EXPECT_EQ(h.binWidth, 3);
      EXPECT_EQ(h.bins, (std::vector<std::int64_t>{0, 2, 10}));
    }
  }
}

TEST(ScoreTexts, NumbersAndPlacesAsEachLanguageWritesThem) {
  using namespace scoretext;
  EXPECT_EQ(FasterThanLine(68, 1204, kEn), "Faster than 68 % of 1,204 players");
  EXPECT_EQ(FasterThanLine(68, 1204, kDe), "Schneller als 68 % von 1.204 Spielern");
  // French groups by no-break spaces, so that a number is not torn apart at the end of a line.
  EXPECT_EQ(FasterThanLine(5, 1234567, kFr), "Plus rapide que 5 % de 1\u00a0234\u00a0567 joueurs");
  EXPECT_EQ(Grouped(1204, kPl), "1204");  // four digits stay whole in Polish and Spanish
  // From five digits on Polish does group: 12040 becomes 12 and 040.
  EXPECT_EQ(Grouped(12040, kPl), "12\u00a0040");
  EXPECT_EQ(Grouped(1204, kSp), "1204");
  EXPECT_EQ(Grouped(999, kEn), "999");
  EXPECT_EQ(Grouped(1000000, kUs), "1,000,000");
  EXPECT_EQ(RankLine(12, 340, kEn), "12th of 340 today");
  EXPECT_EQ(RankLine(12, 340, kDe), "Platz 12 von 340 heute");
  EXPECT_EQ(RankLine(1, 1204, kUs), "1st of 1,204 today");
  // Numbers ending in 11, 12 or 13 take "th" in spite of their last digit, as 111 does, while 21
  // and 122 follow the last digit again.
  for (auto [rank, text] : std::vector<std::pair<int, std::string>>{
           {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {111, "111th"}, {122, "122nd"}})
    EXPECT_EQ(Place(rank, kEn), text);
  // The first second of the day; the next line is its last, 86399 seconds later. Both must give
  // the same date.
  EXPECT_EQ(UtcDayText(UtcTime{std::chrono::seconds{1798156800}}), "2026-12-25");
  EXPECT_EQ(UtcDayText(UtcTime{std::chrono::seconds{1798243199}}), "2026-12-25");
  // 2000 is a leap year although it ends a century, as 400 divides it.
  EXPECT_EQ(UtcDayText(UtcTime{std::chrono::seconds{951782400}}), "2000-02-29");
  // One second before 1970 belongs to the day before. Dividing towards zero would give 1970-01-01,
  // so the day has to be rounded down.
  EXPECT_EQ(UtcDayText(UtcTime{std::chrono::seconds{-1}}), "1969-12-31");
}

#if __has_include(<httplib.h>) && defined(TAVRINDO_HAVE_CURL)

// The service as this test wants it to answer, on a fixed loopback port so that it can be
// stopped and started again at the same address.
enum class Mode { Ok, Error500, Garbage, Slow };

// Runs an HTTP server on a thread of its own for as long as the object lives. The mode and the
// counter belong to the test and are atomic, because the server's threads read and raise them
// while the test changes them between requests.
class FakeGroupService {
 public:
  // Port 0 takes a free port. A given port is for starting again at an address the client already
  // knows.
  FakeGroupService(int port, std::atomic<Mode>& mode, std::atomic<int>& posts) : mode_(mode), posts_(posts) {
    server_.Post("/v1/attempts", [this](const httplib::Request&, httplib::Response& res) { Answer(res, R"({"best":25,"duplicate":false,"improved":true})", 201); });
    // Whatever level the path names, the body is the same: 1204 players and faster than 68 %, the
    // numbers the tests look for.
    server_.Get(R"(/v1/levels/(\d+)/standing)", [this](const httplib::Request&, httplib::Response& res) {
      Answer(res, R"({"level":1,"shown":true,"players":1204,"result":25,"fasterThan":68,"histogram":{"binWidth":3,"bins":[0,1]}})", 200);
    });
    server_.Get("/v1/daily/standing", [this](const httplib::Request&, httplib::Response& res) {
      Answer(res, R"({"day":"2026-12-25","shown":true,"players":340,"result":9,"rank":12,"betterThan":96})", 200);
    });
    // Binding happens here and not on the server's thread, so port() is settled once the
    // constructor returns. A failed bind gives -1, which also keeps the wait below from going on
    // forever.
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running() && port_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The stop has to come first: it ends listen_after_bind, without which join would not return. A
  // thread that is still joinable when destroyed would end the program.
  ~FakeGroupService() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  // Raises the counter for a GET as well as for a POST, and before the mode is looked at, so
  // failed answers count too.
  void Answer(httplib::Response& res, const std::string& body, int status) {
    ++posts_;
    switch (mode_.load()) {
      case Mode::Ok: res.status = status; res.set_content(body, "application/json"); break;
      case Mode::Error500: res.status = 500; res.set_content(R"({"error":"down"})", "application/json"); break;
      case Mode::Garbage: res.status = 200; res.set_content("<html>captive portal</html>", "text/html"); break;
      case Mode::Slow:
        // Twice the 300 ms that Connect allows a request, so the client has given up by the time
        // this sound body is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content(body, "application/json");
        break;
    }
  }
  httplib::Server server_;
  std::atomic<Mode>& mode_;
  std::atomic<int>& posts_;
  int port_ = -1;
  std::thread thread_;
};

// The game's side for these tests: a save folder of its own, comparing switched on, an active
// round log and an empty scene on screen. A test starts a FakeGroupService, calls Connect with its
// port, submits, and calls Settle before it looks at the results.
class Comparing : public ::testing::Test {
 protected:
  Comparing() : rt(platform.services()) {
    // The temporary folder is set before the preferences are first read, so that reading and
    // saving them below happen there.
    SaveSystem::ResetForTests(dir.str());
    PreferenceData prefs = Profile::Preferences();
    prefs.compareWithOthers = true;
    Profile::SavePreferences(prefs);
    log = std::make_unique<RoundLog>(dir.str(), RoundLog::Options{});
    // The active log is a plain pointer to one the fixture owns, so the destructor clears it
    // before log is freed.
    RoundLog::SetActive(log.get());
    rt.RegisterScene("Empty", [](Scene&) {});
    rt.SetBuildList({"Empty"});
    rt.LoadScene("Empty");
    // A step of no time, so that the scene is up before the first request is sent from it.
    rt.Step(0);
  }
  ~Comparing() override {
    // The service holds a reference to the web client and goes first. The client posts its answers
    // to rt, so it goes while rt still lives.
    service.reset();
    web.reset();
    RoundLog::SetActive(nullptr);
  }
  void Connect(int port) {
    net::WebLimits limits;
    limits.totalMs = 300;
    // Answers are handed to the main thread and so run inside rt.Step, not on a thread of the
    // client. This is why the tests can fill plain vectors without a lock.
    web = net::MakeWebClient("http://127.0.0.1:" + std::to_string(port), [this](std::function<void()> w) { rt.PostToMainThread(std::move(w)); }, limits);
    service = std::make_unique<ScoreService>(rt, *web, ScoreService::Options{});
  }
  // Frames until every request and what its answer sends in turn has been answered.
  void Settle() {
    // One turn lets the requests under way finish, then a frame runs their answers, which may send
    // further requests. An accepted attempt followed by its standing thus needs two turns, and
    // four leave room.
    for (int i = 0; i < 4; ++i) {
      web->Settle();
      rt.Step(1.0f / 60);
    }
  }
  // Sends the same attempt on each call: level 1, result 25, five rounds of 25. A line lands in
  // shown when a standing comes back, so an empty shown means that the player saw nothing.
  void SubmitLevel() {
    service->SubmitLevel(1, 25, {25, 25, 25, 25, 25}, platform.clock.NowUtc(), [this](const LevelStanding& s) {
      shown.push_back(scoretext::FasterThanLine(s.fasterThan, s.players, kEn));
    });
  }

  testing::TempDir dir;
  HeadlessPlatform platform;
  Runtime rt;
  std::unique_ptr<RoundLog> log;
  std::unique_ptr<WebClient> web;
  std::unique_ptr<ScoreService> service;
  std::vector<std::string> shown;
  // A test's FakeGroupService refers to this and to requests. It is a local of the test body and
  // so is gone before the fixture's members are.
  std::atomic<Mode> mode{Mode::Ok};
  std::atomic<int> requests{0};
};

TEST_F(Comparing, AServiceThatFailsInAnyWayShowsNothingAndLosesNothingAndTheGameCatchesUp) {
  auto group = std::make_unique<FakeGroupService>(0, mode, requests);
  // Kept so that the service can later come back at the address the client was given.
  const int port = group->port();
  ASSERT_GT(port, 0);
  Connect(port);
  int expectedWaiting = 0;
  for (Mode failing : {Mode::Error500, Mode::Garbage, Mode::Slow}) {
    mode = failing;
    SubmitLevel();
    Settle();
    // The count grows by exactly one a turn, 1, 2, 3: what waits from an earlier failure is
    // neither dropped nor doubled when a new attempt joins it.
    ++expectedWaiting;
    EXPECT_TRUE(shown.empty()) << static_cast<int>(failing);
    EXPECT_EQ(service->waiting(), static_cast<std::size_t>(expectedWaiting)) << static_cast<int>(failing);
    // The log on disk marks as many attempts unsent as the service holds waiting, so the two stay
    // in step.
    EXPECT_EQ(log->Unsent().size(), static_cast<std::size_t>(expectedWaiting));
  }
  // Stopped in the middle of the game: nobody listens at its address.
  group.reset();
  SubmitLevel();
  Settle();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(service->waiting(), 4u);
  // Started again at the same address: the next attempt takes every waiting one with it.
  mode = Mode::Ok;
  group = std::make_unique<FakeGroupService>(port, mode, requests);
  ASSERT_EQ(group->port(), port);
  // Clears what the failures counted, so that the sum below covers the recovery alone.
  requests = 0;
  SubmitLevel();
  Settle();
  // Five attempts go out, but a single line shows: the four that waited bring no standing of their
  // own.
  EXPECT_EQ(shown, (std::vector<std::string>{"Faster than 68 % of 1,204 players"}));
  EXPECT_EQ(service->waiting(), 0u);
  // Four waiting attempts and the new one are posted, then one standing is fetched.
  EXPECT_EQ(requests.load(), 5 + 1);  // five attempts and one standing
}

TEST_F(Comparing, NothingIsSentWhileTheSwitchIsOffAndAStandingNeverReachesAnotherScene) {
  auto group = std::make_unique<FakeGroupService>(0, mode, requests);
  Connect(group->port());
  PreferenceData prefs = Profile::Preferences();
  prefs.compareWithOthers = false;
  Profile::SavePreferences(prefs);
  SubmitLevel();
  // Even an explicit call sends nothing while the switch is off.
  service->SendWaiting();
  Settle();
  EXPECT_EQ(requests.load(), 0);
  // The attempt does not wait for the switch either: turning it on later must not send what was
  // played while it was off.
  EXPECT_EQ(service->waiting(), 0u);
  prefs.compareWithOthers = true;
  Profile::SavePreferences(prefs);
  // The player leaves before the answer: the attempt is taken, the standing shows nowhere.
  SubmitLevel();
  // The scene changes after the request is made but before Settle lets its answer in. Loading a
  // scene of the same name still counts as leaving.
  rt.LoadScene("Empty");
  Settle();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(service->waiting(), 0u);
  // An attempt played with the colour assist stays on this device: the service has no board for it.
  prefs = Profile::Preferences();
  prefs.colourAssist = true;
  Profile::SavePreferences(prefs);
  // Earlier requests have raised the counter, so the check is for no change and not for zero.
  const int before = requests.load();
  SubmitLevel();
  Settle();
  EXPECT_EQ(requests.load(), before);
  EXPECT_EQ(service->waiting(), 0u);
  // Taken back, or the SubmitLevel further down would stay on the device and leave nothing
  // waiting.
  prefs.colourAssist = false;
  Profile::SavePreferences(prefs);
  // A daily run's rank.
  std::vector<std::string> ranks;
  // The callback writes to a local by reference, so Settle has to run while ranks is still there.
  service->SubmitDaily(9, platform.clock.NowUtc(), [&](const DailyStanding& s) { ranks.push_back(scoretext::RankLine(s.rank, s.players, kDe)); });
  Settle();
  EXPECT_EQ(ranks, (std::vector<std::string>{"Platz 12 von 340 heute"}));
  // A new id forgets what waited for the old one.
  mode = Mode::Error500;
  // A failing service leaves one attempt waiting, which gives the new id something to forget.
  SubmitLevel();
  Settle();
  EXPECT_EQ(service->waiting(), 1u);
  // Read before the change, since NewInstallId replaces the stored id and InstallId then gives the
  // fresh one.
  const std::string old = Profile::InstallId();
  const std::string fresh = service->NewInstallId();
  EXPECT_NE(old, fresh);
  EXPECT_TRUE(Profile::IsInstallId(fresh));
  EXPECT_EQ(Profile::InstallId(), fresh);
  EXPECT_EQ(service->waiting(), 0u);
}

TEST_F(Comparing, ThePlayersOfALevelAreAskedOnlyWhileComparing) {
  auto group = std::make_unique<FakeGroupService>(0, mode, requests);
  Connect(group->port());
  std::vector<int> heard;
  // Each call asks for the players of level 1 and notes the number heard. An answer that reaches
  // nobody leaves heard as it was, which is how the checks tell silence from an answer.
  auto ask = [&] { service->AskLevelPlayers(1, [&](const PlayersHistogram& h) { heard.push_back(h.players); }); };
  PreferenceData prefs = Profile::Preferences();
  prefs.compareWithOthers = false;
  Profile::SavePreferences(prefs);
  ask();
  Settle();
  EXPECT_EQ(requests.load(), 0);
  EXPECT_TRUE(heard.empty());
  prefs.compareWithOthers = true;
  Profile::SavePreferences(prefs);
  ask();
  Settle();
  // Asking takes a single request. The question put while the switch was off was not kept for
  // later, or there would be two.
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(heard, (std::vector<int>{1204}));
  // The player has left the scene that asked: the answer goes nowhere.
  ask();
  rt.LoadScene("Empty");
  Settle();
  // Still the one entry from the question before: the second answer did not reach the callback.
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Comparing, TheDailyCourseIsTheDaysOrTheFixedSeeds) {
  auto group = std::make_unique<FakeGroupService>(0, mode, requests);
  Connect(group->port());
  // Asked twice for the same day the seed is the same, so a day's course can be built again; the
  // next day gives another.
  EXPECT_EQ(service->CourseSeed(20812), service->CourseSeed(20812));
  EXPECT_NE(service->CourseSeed(20812), service->CourseSeed(20813));
  // With a fixed seed the day no longer matters, so both days give the same course. This second
  // service shares rt and the web client with the fixture's own.
  ScoreService fixed(rt, *web, {.fixedSeed = 7, .host = ""});
  EXPECT_EQ(fixed.CourseSeed(20812), fixed.CourseSeed(20813));
}

#endif

}  // namespace
}  // namespace tav
