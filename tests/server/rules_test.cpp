// What the score server accepts: every field of an attempt, as a hostile client would fill it.

#include <gtest/gtest.h>

#include <string>

#include "server/guard.h"
#include "server/rules.h"
#include "server_support.h"

namespace tav::server {
namespace {

// Checks the server's rules and guards as plain function calls, with no process, socket or
// database behind them. The first tests feed request bodies to the attempt parser, which hands
// back either an attempt or an error text, and then try the helpers for nesting, install ids,
// days, numbers and bins. The later ones cover how a client's address is found and how requests
// and connections are limited. The current day and the clock are passed in as arguments, so the
// time-dependent rules are tested without waiting.
int Today() { return TodayUtc(); }

// One level attempt and one daily run. The level attempt carries its rounds, from which the result
// must follow; the daily run has a result only.
TEST(ServerRulesTest, AWellFormedAttemptIsTakenAsSent) {
  ParsedAttempt p = ParseAttempt(
      R"({"attempt":"a1b2c3d4-0001","level":1,"day":")" + DayText(Today()) +
          R"(","result":55,"rounds":[40,45,50,100,44],"version":"0.1.0"})",
      Today());
  // The error text is printed when no attempt came back, so a failure names the rule that refused
  // it.
  ASSERT_TRUE(p.attempt) << p.error;
  EXPECT_EQ(p.attempt->level, 1);
  EXPECT_EQ(p.attempt->result, 55);  // 279 / 5, truncated; the 100 is level 1's fail penalty
  EXPECT_EQ(p.attempt->rounds.size(), 5u);
  EXPECT_EQ(p.attempt->day, Today());

  ParsedAttempt daily = ParseAttempt(test::DailyJson("run-000001", 83), Today());
  ASSERT_TRUE(daily.attempt) << daily.error;
  // The text "daily" in the body becomes the level kDaily, so later code handles both kinds
  // through one number.
  EXPECT_EQ(daily.attempt->level, kDaily);
  EXPECT_EQ(daily.attempt->result, 83);
}

// The order of the checks is part of what is tested. A body of 5000 brackets is refused for its
// length and not its depth, and the rounds 45, 45 and 5 for the bad round and not for their wrong
// average.
TEST(ServerRulesTest, EveryBadFieldIsRefusedWithItsReason) {
  std::string today = DayText(Today());
  std::string tomorrow = DayText(Today() + 1);
  // One day beyond the oldest day still taken.
  std::string old = DayText(Today() - kRetentionDays - 1);
  auto with = [&](const std::string& fields) { return "{" + fields + "}"; };
  // The valid fields most rows share. A row appends only what it tests, so that nothing else in
  // the body can cause the refusal.
  const std::string base = R"("attempt":"abcdefgh01","version":"0.1.0","day":")" + today + "\"";
  // Several rows are built to slip past a careless check. 4294967341 is 2^32 + 45 and would turn
  // into 45 in 32 bits. The rounds 5, 5 and 80 average exactly 30, so only the range of a round
  // can catch them. The rounds 40, 45, 50, 100 and 44 average 55.8, so 56 is refused because the
  // average is cut off, not rounded.
  struct Case {
    std::string body;
    // Where several rules could refuse a body, this shows which one did.
    std::string reason;  // a part of the message
  } cases[] = {
      {"", "not JSON"},
      {"{", "not JSON"},
      {"[1,2,3]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {"{\"attempt\":\"abcdefgh01\"} trailing", "not JSON"},
      {with(base + R"(,"level":1,"result":45,"rounds":[45,45,45],"extra":1)"), "unknown field \"extra\""},
      {with(base + R"(,"level":1,"result":45,"rounds":[[45],45,45])"), "nests deeper"},
      {std::string(5000, '['), "longer than 4096"},
      {with(R"("level":1,"result":45,"rounds":[45,45,45],"version":"0.1.0","day":")" + today + "\""), "\"attempt\""},
      {with(R"("attempt":"short","level":1,"result":45,"rounds":[45,45,45],"version":"1","day":")" + today + "\""),
       "8 to 64"},
      {with(R"("attempt":"abc defgh","level":1,"result":45,"rounds":[45,45,45],"version":"1","day":")" + today + "\""),
       "8 to 64"},
      {with(R"("attempt":12345678,"level":1,"result":45,"rounds":[45,45,45],"version":"1","day":")" + today + "\""),
       "\"attempt\""},
      {with(base + R"(,"level":26,"result":45,"rounds":[45,45,45])"), "level id from 0 to 25"},
      {with(base + R"(,"level":-1,"result":45,"rounds":[45,45,45])"), "level id from 0 to 25"},
      {with(base + R"(,"level":"1","result":45,"rounds":[45,45,45])"), "level id from 0 to 25"},
      {with(base + R"(,"level":1.0,"result":45,"rounds":[45,45,45])"), "level id from 0 to 25"},
      {with(base + R"(,"level":true,"result":45,"rounds":[45,45,45])"), "level id from 0 to 25"},
      {with(base + R"(,"level":99999999999999999999999,"result":45,"rounds":[45,45,45])"), "level id"},
      {with(base + R"(,"result":45,"rounds":[45,45,45])"), "\"level\" is missing"},
      {with(base + R"(,"level":1,"result":45.5,"rounds":[45,45,45])"), "whole number"},
      {with(base + R"(,"level":1,"result":1e400,"rounds":[45,45,45])"), "not JSON"},
      {with(base + R"(,"level":1,"result":4294967341,"rounds":[45,45,45])"), "whole number"},
      {with(base + R"(,"level":1,"result":"45","rounds":[45,45,45])"), "whole number"},
      {with(base + R"(,"level":1,"rounds":[45,45,45])"), "\"result\" is missing"},
      {with(base + R"(,"level":1,"result":5,"rounds":[5,5,5])"), "outside what the level can produce"},
      {with(base + R"(,"level":1,"result":-45,"rounds":[-45,-45,-45])"), "outside what the level can produce"},
      {with(base + R"(,"level":1,"result":30001,"rounds":[30001,30001,30001])"), "outside"},
      {with(base + R"(,"level":1,"result":45,"rounds":[45,45])"), "3 to 20 rounds"},
      {with(base + R"(,"level":1,"result":45,"rounds":[45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45,45])"),
       "3 to 20 rounds"},
      {with(base + R"(,"level":1,"result":45,"rounds":"45,45,45")"), "list of the rounds"},
      {with(base + R"(,"level":1,"result":45)"), "list of the rounds"},
      {with(base + R"(,"level":1,"result":45,"rounds":[45,"45",45])"), "every round"},
      {with(base + R"(,"level":1,"result":45,"rounds":[45,45,5])"), "a round lies outside"},
      // 250 is level 7's penalty, not level 1's; level 0 has none.
      {with(base + R"(,"level":1,"result":30,"rounds":[5,5,80])"), "a round lies outside"},
      {with(base + R"(,"level":1,"result":46,"rounds":[45,45,45])"), "not the integer average"},
      {with(base + R"(,"level":1,"result":56,"rounds":[40,45,50,100,44])"), "not the integer average"},
      {with(R"("attempt":"abcdefgh01","version":"0.1.0","day":")" + tomorrow +
            R"(","level":1,"result":45,"rounds":[45,45,45])"),
       "in the future"},
      {with(R"("attempt":"abcdefgh01","version":"0.1.0","day":")" + old + R"(","level":1,"result":45,"rounds":[45,45,45])"),
       "400 days back"},
      {with(R"("attempt":"abcdefgh01","version":"0.1.0","day":"2026-02-30","level":1,"result":45,"rounds":[45,45,45])"),
       "real date"},
      {with(R"("attempt":"abcdefgh01","version":"0.1.0","day":20261225,"level":1,"result":45,"rounds":[45,45,45])"),
       "\"day\""},
      {with(R"("attempt":"abcdefgh01","day":")" + today + R"(","level":1,"result":45,"rounds":[45,45,45])"),
       "\"version\""},
      {with(R"("attempt":"abcdefgh01","version":"<script>","day":")" + today +
            R"(","level":1,"result":45,"rounds":[45,45,45])"),
       "\"version\""},
      {with(base + R"(,"level":"daily","result":3601)"), "outside"},
      {with(base + R"(,"level":"daily","result":60,"rounds":[60])"), "no rounds"},
      {with(base + R"(,"level":"Daily","result":60)"), "level id"},
  };
  for (const Case& c : cases) {
    ParsedAttempt p = ParseAttempt(c.body, Today());
    EXPECT_FALSE(p.attempt) << c.body;
    // Checking the reason too keeps a row from passing because some other rule refused it.
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.body << " -> " << p.error;
  }
}

TEST(ServerRulesTest, PenaltyRoundsAndTheLevelsFloorsAreAccepted) {
  std::string today = DayText(Today());
  // Builds an otherwise valid attempt, so that level, rounds and result alone decide.
  auto attempt = [&](int level, const std::string& rounds, int result) {
    return ParseAttempt(R"({"attempt":"abcdefgh01","version":"0.1.0","day":")" + today + R"(","level":)" +
                            std::to_string(level) + R"(,"result":)" + std::to_string(result) + R"(,"rounds":)" + rounds +
                            "}",
                        Today());
  };
  EXPECT_TRUE(attempt(7, "[250,250,250]", 250).attempt) << "a fail in every round of Compare";
  // Zero is a real result on this level, so it must not be taken for a missing one.
  EXPECT_TRUE(attempt(20, "[0,0,0]", 0).attempt) << "the stopwatch stopped at exactly ten seconds";
  // The average of 200, 300 and 400 is exactly 300, so only the round of 200 can be the reason for
  // the refusal.
  EXPECT_FALSE(attempt(0, "[200,300,400]", 300).attempt) << "sixteen taps in two seconds";
  // 300 itself is still allowed as a round, and 901 / 3 is cut to 300.
  EXPECT_TRUE(attempt(0, "[300,300,301]", 300).attempt);
}

TEST(ServerRulesTest, JsonDepthCountsOutsideStrings) {
  EXPECT_EQ(JsonDepth(R"({"a":[1,2]})"), 2);
  // Brackets inside a string are text, which leaves only the outer object.
  EXPECT_EQ(JsonDepth(R"({"a":"[[[{{{"})"), 1);
  // The escaped quote does not end the string. Treating it as the end would count the three
  // brackets after it.
  EXPECT_EQ(JsonDepth(R"({"a":"\"[[["})"), 1);
  // The depth comes from the raw text even where nothing is closed, so it can be checked before a
  // parser sees the body.
  EXPECT_EQ(JsonDepth(std::string(100000, '[')), 100000);
}

TEST(ServerRulesTest, InstallIdsAreThirtyTwoHexDigits) {
  // Capitals are made small, so one install written in two ways does not become two players.
  EXPECT_EQ(NormalizeInstallId("0123456789ABCDEF0123456789abcdef"), "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(NormalizeInstallId(""));
  // The refused lengths sit right beside the limit, with 31 and 33 digits. The one between them
  // has 32 characters but ends in a letter that is not a hex digit.
  EXPECT_FALSE(NormalizeInstallId("0123456789abcdef0123456789abcde"));
  EXPECT_FALSE(NormalizeInstallId("0123456789abcdef0123456789abcdeg"));
  EXPECT_FALSE(NormalizeInstallId("0123456789abcdef0123456789abcdef0"));
  EXPECT_NE(InstallDigest("0123456789abcdef0123456789abcdef"), "0123456789abcdef0123456789abcdef");
  // The digest has 64 characters even for an input of three, so its length says nothing about the
  // input.
  EXPECT_EQ(InstallDigest("abc").size(), 64u);
}

TEST(ServerRulesTest, DaysAndNumbersAreReadStrictly) {
  EXPECT_EQ(ParseDay("1970-01-01"), std::nullopt);  // before the game
  // Days are counted from 1970-01-01. Thirty years of 365 days and seven leap days make 10957.
  EXPECT_EQ(ParseDay("2000-01-01"), 10957);
  EXPECT_EQ(ParseDay("2024-02-29"), 19782);
  EXPECT_FALSE(ParseDay("2023-02-29"));
  EXPECT_FALSE(ParseDay("2024-13-01"));
  // The form is fixed at ten characters: a month with one digit or a space at the end is refused,
  // not corrected.
  EXPECT_FALSE(ParseDay("2024-1-01"));
  EXPECT_FALSE(ParseDay("2024-01-01 "));
  EXPECT_EQ(DayText(19782), "2024-02-29");
  EXPECT_EQ(ParseSmallNumber("0"), 0);
  // Nine digits are the most that is read. Any such number fits a 32-bit int, while ten digits
  // could overflow it.
  EXPECT_EQ(ParseSmallNumber("999999999"), 999999999);
  EXPECT_FALSE(ParseSmallNumber("1000000000"));
  EXPECT_FALSE(ParseSmallNumber("-1"));
  EXPECT_FALSE(ParseSmallNumber("1e3"));
  EXPECT_FALSE(ParseSmallNumber(""));
}

// For level 0 five times the target is 4500, which bins of 45 cover in 100 steps. For level 1 it
// is 225, covered by 75 bins of 3.
TEST(ServerRulesTest, BinsCoverFiveTimesTheTargetAndTheLastIsOpen) {
  EXPECT_EQ(BinWidth(1), 3);  // target 45
  EXPECT_EQ(BinOf(1, 0), 0);
  // 44 / 3 is cut to 14.
  EXPECT_EQ(BinOf(1, 44), 14);
  // A result far above the covered range goes into the last bin instead of past the end of the
  // histogram.
  EXPECT_EQ(BinOf(1, 30000), kLevelBins - 1);
  EXPECT_EQ(BinWidth(0), 45);  // target 900
  // Daily runs have one bin per value, so the bin number is the result itself, up to and including
  // the ceiling.
  EXPECT_EQ(BinOf(kDaily, 83), 83);
  EXPECT_EQ(BinOf(kDaily, kDailyCeiling), kDailyCeiling);
  // On a level the lower result wins, in the daily run the higher one. Code that compares results
  // has to know the level.
  EXPECT_TRUE(Beats(1, 40, 45));
  EXPECT_TRUE(Beats(kDaily, 45, 40));
}

TEST(ServerGuardTest, AddressesAreKeyedByClientWithIpv6PerSlash64) {
  EXPECT_EQ(ClientPrefix("192.0.2.7"), "4:192.0.2.7");
  // An IPv4 address in its IPv6-mapped form gets the same key, so a client has no second allowance
  // through the other notation.
  EXPECT_EQ(ClientPrefix("::ffff:192.0.2.7"), "4:192.0.2.7");
  // Both addresses share the first four groups, which are 64 bits. One customer commonly holds
  // such a whole block and could otherwise take a new address for each request.
  EXPECT_EQ(ClientPrefix("2001:db8:1:2:aaaa::1"), ClientPrefix("2001:db8:1:2:bbbb::9"));
  EXPECT_NE(ClientPrefix("2001:db8:1:2::1"), ClientPrefix("2001:db8:1:3::1"));
  EXPECT_FALSE(ClientPrefix("not an address"));
  EXPECT_FALSE(ClientPrefix(""));
}

// The arguments are the peer's address, the X-Forwarded-For text and the trusted proxy. The header
// counts only if the peer is that proxy.
TEST(ServerGuardTest, ForwardedForCountsOnlyFromTheTrustedProxy) {
  EXPECT_EQ(ClientAddress("203.0.113.5", "198.51.100.1", ""), "203.0.113.5");
  EXPECT_EQ(ClientAddress("203.0.113.5", "198.51.100.1", "127.0.0.1"), "203.0.113.5");
  EXPECT_EQ(ClientAddress("127.0.0.1", "198.51.100.1", "127.0.0.1"), "198.51.100.1");
  // What the client wrote itself stands before what the proxy appended.
  EXPECT_EQ(ClientAddress("127.0.0.1", "10.0.0.1, 198.51.100.1", "127.0.0.1"), "198.51.100.1");
  // If the header holds no usable address, the proxy's own address is the key, so the request is
  // still limited.
  EXPECT_EQ(ClientAddress("127.0.0.1", "garbage", "127.0.0.1"), "127.0.0.1");
}

TEST(ServerGuardTest, ABucketEmptiesAfterItsBurstAndRefillsWithTime) {
  // A burst of 3 and a refill of one token a second.
  RateLimiter limiter({3, 1});
  auto t = RateLimiter::Clock::now();
  EXPECT_TRUE(limiter.Take("a", t));
  EXPECT_TRUE(limiter.Take("a", t));
  EXPECT_TRUE(limiter.Take("a", t));
  EXPECT_FALSE(limiter.Take("a", t));
  EXPECT_TRUE(limiter.Take("b", t)) << "another client has its own bucket";
  // After half a second there is half a token, which is not enough. After 1.6 seconds there is
  // more than one, so the refused try in between did not set the refill back.
  EXPECT_FALSE(limiter.Take("a", t + std::chrono::milliseconds(500)));
  EXPECT_TRUE(limiter.Take("a", t + std::chrono::milliseconds(1600)));
  // Replacing the salt drops the buckets, so each client starts again with a full burst.
  limiter.NewSalt();
  EXPECT_EQ(limiter.Buckets(), 0u) << "a new day forgets every bucket";
}

TEST(ServerGuardTest, TheConnectionCapCountsPerAddress) {
  ConnectionCap cap(2);
  EXPECT_TRUE(cap.Enter("4:1.2.3.4"));
  EXPECT_TRUE(cap.Enter("4:1.2.3.4"));
  // A refused Enter must not take a place. If it were counted, the address would stand at 3, the
  // one Leave would bring it to 2, and the last Enter would fail.
  EXPECT_FALSE(cap.Enter("4:1.2.3.4"));
  EXPECT_TRUE(cap.Enter("4:1.2.3.5"));
  cap.Leave("4:1.2.3.4");
  EXPECT_TRUE(cap.Enter("4:1.2.3.4"));
}

}  // namespace
}  // namespace tav::server
