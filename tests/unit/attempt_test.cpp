// The rules of an attempt on their own: the rounds it counts, the fail notice's second, whether
// another round follows, the wrapping average, the verdict and what passing a level opens.
#include <gtest/gtest.h>

#include <limits>

#include "levelflow/attempt.h"

namespace tav {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Attempt, TheAverageOfItsRounds) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> rounds;
    int repetitions;
    std::int32_t average;
  } cases[] = {
      {"279 / 5 is 55, not 56", {40, 45, 50, 100, 44}, 5, 55},
      {"all equal", {45, 45, 45, 45, 45}, 5, 45},
      {"twenty rounds", std::vector<std::int32_t>(20, 9999), 20, 9999},
      {"the sum wraps as 32-bit integers do", {kMax, 1, 0, 0, 0}, 5, kMin / 5},
      {"two maxima wrap to -2", {kMax, kMax, 0}, 3, 0},
      {"a negative sum truncates toward zero", {-7, 0, 0}, 3, -2},
      {"-1 over 3 is 0, not -1", {-1, 0, 0}, 3, 0},
      {"no rounds", {}, 5, 0},
      {"repetitions below 1 count as 1", {30, 40}, 0, 70},
      {"negative repetitions count as 1", {kMin}, -1, kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Attempt(c.rounds).Average(c.repetitions), c.average) << c.name;
  }
}

TEST(Attempt, RoundsEndedAndFailedCountAlike) {
  Attempt a;
  EXPECT_EQ(a.absolvedRounds(), 0);
  EXPECT_TRUE(a.RoundsLeft(3));
  a.EndRound(40);
  a.Fail(100, 1);
  EXPECT_TRUE(a.failActive());
  EXPECT_EQ(a.failLevelId(), 1);
  EXPECT_EQ(a.roundAchievements(), (std::vector<std::int32_t>{40, 100}));
  EXPECT_EQ(a.absolvedRounds(), 2);
  EXPECT_TRUE(a.RoundsLeft(3));
  a.EndRound(44);
  EXPECT_EQ(a.absolvedRounds(), 3);
  EXPECT_FALSE(a.RoundsLeft(3));
  EXPECT_TRUE(a.RoundsLeft(4));
  EXPECT_FALSE(a.RoundsLeft(0));
}

TEST(Attempt, TheFailNoticeEndsOnceOnTheFrameItHasShownASecond) {
  struct Case {
    float dt;
    int frames;  // the frame on which the notice ends
  } cases[] = {{0.25f, 4}, {0.5f, 2}, {1.0f, 1}, {2.5f, 1}, {0.3f, 4}, {0.125f, 8}};
  for (const auto& c : cases) {
    Attempt a;
    EXPECT_FALSE(a.TickFailNotice(c.dt)) << "no notice, nothing ends";
    a.Fail(150, 7);
    int ended = 0;
    for (int frame = 1; frame <= 20; ++frame) {
      if (a.TickFailNotice(c.dt)) {
        EXPECT_EQ(frame, c.frames) << c.dt;
        ++ended;
      }
      EXPECT_EQ(a.failActive(), frame < c.frames) << c.dt << " frame " << frame;
    }
    EXPECT_EQ(ended, 1) << c.dt;
    EXPECT_EQ(a.roundAchievements(), std::vector<std::int32_t>{150});
  }
  // A second fail starts the notice from zero.
  Attempt a;
  a.Fail(100, 1);
  EXPECT_FALSE(a.TickFailNotice(0.75f));
  a.Fail(100, 2);
  EXPECT_FALSE(a.TickFailNotice(0.75f));
  EXPECT_TRUE(a.TickFailNotice(0.25f));
  EXPECT_EQ(a.failLevelId(), 2);
}

TEST(Attempt, TheVerdict) {
  using V = Attempt::Verdict;
  struct Case {
    std::int32_t average, target;
    bool newlyUnlocked;
    V verdict;
  } cases[] = {
      {55, 45, false, V::NotReached},      {55, 45, true, V::NotReached},  {45, 45, true, V::NewLevelReached},
      {45, 45, false, V::Completed},       {0, 900, true, V::NewLevelReached}, {46, 45, false, V::NotReached},
      {kMin, 0, false, V::Completed},      {kMax, kMax, true, V::NewLevelReached},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Attempt::Reached(c.average, c.target), c.average <= c.target);
    EXPECT_EQ(Attempt::Judge(c.average, c.target, c.newlyUnlocked), c.verdict)
        << c.average << " against " << c.target;
  }
}

TEST(Attempt, PassingALevelOpensTheNextOnce) {
  using List = std::vector<std::int32_t>;
  struct Case {
    const char* name;
    List done, unlocked;
    int passed;
    bool newlyOpen;
    List doneAfter, unlockedAfter;
  } cases[] = {
      {"fresh", {}, {0}, 0, true, {0}, {0, 1}},
      {"next open already", {0, 1}, {0, 1, 2}, 1, false, {0, 1}, {0, 1, 2}},
      {"done again, next open by an advert", {}, {0, 5, 4}, 4, false, {4}, {0, 5, 4}},
      {"the last level opens nothing", {}, {0, 25}, 25, false, {25}, {0, 25}},
      {"done stays once", {3}, {0, 3}, 3, true, {3}, {0, 3, 4}},
      {"the order is kept", {7, 2}, {0, 9, 2}, 2, true, {7, 2}, {0, 9, 2, 3}},
  };
  for (const auto& c : cases) {
    List done = c.done, unlocked = c.unlocked;
    EXPECT_EQ(Attempt::Unlock(done, unlocked, c.passed, 26), c.newlyOpen) << c.name;
    EXPECT_EQ(done, c.doneAfter) << c.name;
    EXPECT_EQ(unlocked, c.unlockedAfter) << c.name;
  }
  // A catalogue of a different length draws the line at its own end.
  List done, unlocked = {0};
  EXPECT_FALSE(Attempt::Unlock(done, unlocked, 2, 3));
  EXPECT_TRUE(Attempt::Unlock(done, unlocked, 1, 3));
  EXPECT_EQ(unlocked, (List{0, 2}));
}

}  // namespace
}  // namespace tav
