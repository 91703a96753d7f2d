// The dot-grid memory levels (Level10, Level25) built headless and played through the cards'
// tap targets: the dots on show for a second, covering, uncovering, and the turning board.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/dot_grid_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

constexpr Color kRed{1, 0, 0, 1};

class DotGridLevels : public ::testing::Test, public testing::SceneWorld {
 public:
  // Through the countdown until the round runs; the faces are then on show.
  template <class L>
  void StartRound(L& level) {
    SceneWorld::StartRound(level);
    ASSERT_FALSE(level.covered);
  }
  void Repetitions(int n) {
    ChangeSettings([n](SettingData& s) { s.repeatTraining = n; });
  }
  Object& Card(int i) { return Find("Card" + std::to_string(i)); }
  // The cards with and without a dot, as the faces show them while they are on show.
  std::vector<int> Cards(const DotGridLevel& level, bool withDot) {
    std::vector<int> ids;
    for (int i = 0; i < DotGridLevel::kCards; ++i) {
      const Object& mark = *level.images[static_cast<size_t>(i)]->FindPath("Mark");
      if ((mark.image->color == kRed) == withDot) ids.push_back(i);
    }
    return ids;
  }
};

// ---- What both levels share ----

template <class L>
class BothLevels : public DotGridLevels {};
using DotGridTypes = ::testing::Types<VisualMemory, RotatedPoints>;
TYPED_TEST_SUITE(BothLevels, DotGridTypes);

const char* SceneOf(VisualMemory*) { return "Level10"; }
const char* SceneOf(RotatedPoints*) { return "Level25"; }
int TargetOf(VisualMemory*) { return 80; }
int TargetOf(RotatedPoints*) { return 100; }
// Seconds from covering until the cards can be uncovered: the turn, at most three seconds.
float TurnOf(VisualMemory&) { return 0; }
float TurnOf(RotatedPoints& l) { return static_cast<float>(l.gridRotationDegrees / 90); }

template <class L>
L& LoadLevel(BothLevels<L>& t) {
  return t.template Load<L>(SceneOf(static_cast<L*>(nullptr)));
}

TYPED_TEST(BothLevels, SceneStartSetsTargetNoBreakAndSixteenCards) {
  TypeParam& level = LoadLevel(*this);
  EXPECT_EQ(this->ui->achievementToReach, TargetOf(static_cast<TypeParam*>(nullptr)));
  EXPECT_FALSE(level.breakPossible);
  EXPECT_EQ(level.images.size(), 16u);
  EXPECT_EQ(this->TextOf("Description"), level.levelDescription);
}

// Every round shows exactly four red dots on four different cards, and the layouts change.
TYPED_TEST(BothLevels, EveryRoundShowsFourRedDots) {
  TypeParam& level = LoadLevel(*this);
  this->Repetitions(12);
  std::set<std::vector<int>> layouts;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    this->StartRound(level);
    std::vector<int> red = this->Cards(level, true);
    ASSERT_EQ(red.size(), 4u);
    for (int i = 0; i < 16; ++i) {
      EXPECT_TRUE(level.images[static_cast<size_t>(i)]->ShownInHierarchy());
      EXPECT_EQ(level.dots[static_cast<size_t>(i)], std::find(red.begin(), red.end(), i) != red.end());
    }
    layouts.insert(red);
    this->rt.Step(1.0f);
    this->rt.Step(TurnOf(level) + 0.01f);
    for (int id : red) this->Tap(this->Card(id));
    EXPECT_FALSE(level.running);
  }
  EXPECT_GT(layouts.size(), 8u);
}

// During the first second every tap is ignored; then every face is hidden while every card's
// tap target stays, and only a tapped card shows its face again.
TYPED_TEST(BothLevels, TapsInTheFirstSecondAreIgnoredThenTheFacesAreCovered) {
  TypeParam& level = LoadLevel(*this);
  this->StartRound(level);
  this->rt.Step(0.5f);
  for (int i = 0; i < 16; ++i) this->Tap(this->Card(i), 0);
  EXPECT_FALSE(level.covered);
  EXPECT_EQ(level.opened, 0);
  this->rt.Step(0.49f);
  EXPECT_FALSE(level.covered);
  this->rt.Step(0.02f);  // a second has passed
  ASSERT_TRUE(level.covered);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FALSE(level.images[static_cast<size_t>(i)]->ShownInHierarchy()) << i;
    EXPECT_TRUE(this->Card(i).ShownInHierarchy()) << i;
  }
  this->rt.Step(TurnOf(level) + 0.01f);
  int blank = this->Cards(level, false).front();
  EXPECT_TRUE(this->TapIfOnTop(this->Card(blank)));
  EXPECT_TRUE(level.images[static_cast<size_t>(blank)]->ShownInHierarchy());
  EXPECT_EQ(level.opened, 0);
  EXPECT_TRUE(level.running);
}

// Three red dots and any number of blank cards do not end the round; a card tapped again counts
// once. The fourth red dot ends it with the time since the cards could be uncovered.
TYPED_TEST(BothLevels, TheFourthRedDotEndsTheRoundAndNoCardCountsTwice) {
  TypeParam& level = LoadLevel(*this);
  this->StartRound(level);
  std::vector<int> red = this->Cards(level, true), blank = this->Cards(level, false);
  this->rt.Step(1.0f);
  while (level.time < 0) this->rt.Step(1.0f / 64);  // the turn, if any; exact in binary
  level.time = 0;
  for (int id : blank) this->Tap(this->Card(id), 0);
  for (int k = 0; k < 3; ++k) {
    this->Tap(this->Card(red[static_cast<size_t>(k)]), 0);
    this->Tap(this->Card(red[static_cast<size_t>(k)]), 0);
  }
  EXPECT_EQ(level.opened, 3);
  EXPECT_TRUE(level.running);
  this->rt.Step(1.237f);
  this->Tap(this->Card(red[3]));  // the press comes before the frame's clock step
  EXPECT_FALSE(level.running);
  ASSERT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>{123}));
  // After the round nothing counts, and the cards stay as they are until the next one.
  this->Tap(this->Card(red[3]));
  EXPECT_EQ(this->ui->attempt.roundAchievements().size(), 1u);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(level.images[static_cast<size_t>(i)]->ShownInHierarchy());
}

// A break during the display keeps the faces on show for the rest of the second after it; taps
// during the break count for nothing.
TYPED_TEST(BothLevels, ABreakDuringTheDisplayHoldsTheRestOfTheSecond) {
  TypeParam& level = LoadLevel(*this);
  this->StartRound(level);
  this->rt.Step(0.6f);
  this->ui->Pause();
  this->rt.Step(5.0f);
  EXPECT_FALSE(level.covered);
  EXPECT_TRUE(this->Shown("PauseModal"));
  EXPECT_FALSE(this->Shown("ContinueButton"));  // no break in these levels: only the way out
  this->ui->PauseEnd();
  this->rt.Step(0.3f);
  EXPECT_FALSE(level.covered);
  this->rt.Step(0.15f);
  EXPECT_TRUE(level.covered);
}

TYPED_TEST(BothLevels, AnAttemptPlaysToTheEndPanel) {
  TypeParam& level = LoadLevel(*this);
  for (int round = 0; round < 5; ++round) {
    this->StartRound(level);
    std::vector<int> red = this->Cards(level, true);
    this->rt.Step(1.0f);
    while (level.time < 0) this->rt.Step(1.0f / 64);
    level.time = 0;
    this->rt.Step(0.4f);
    for (int id : red) this->Tap(this->Card(id), 0);
  }
  EXPECT_TRUE(this->ui->endPanel->shownSelf());
  EXPECT_EQ(this->ui->attempt.roundAchievements(), (std::vector<std::int32_t>(5, 40)));
}

// ---- The turning board ----

class TurningBoard : public DotGridLevels {
 protected:
  RotatedPoints& Level25() { return Load<RotatedPoints>("Level25"); }
  Vec2 BoardCentre(const RotatedPoints& l) { return CanvasCentre(*l.grid); }
};

// Over a score of rounds every turn comes: a quarter, half and three-quarter turn, counter-
// clockwise at a quarter a second, with every tap during it ignored. After it the board stands at
// its target, the result counts from the moment the clock passes 0, and each card is where the
// turn carried it: a tap there uncovers that card.
TEST_F(TurningBoard, EveryTurnIsSmoothIgnoresTapsAndCarriesTheCards) {
  RotatedPoints& level = Level25();
  Repetitions(20);
  std::set<int> turns;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    StartRound(level);
    EXPECT_EQ(level.grid->rect.rotation, 0.0f);
    std::vector<int> red = Cards(level, true), blank = Cards(level, false);
    Vec2 centre = BoardCentre(level);
    std::vector<Vec2> before;
    for (int i = 0; i < 16; ++i) before.push_back(CanvasCentre(Card(i)) - centre);
    while (!level.covered) rt.Step(kDt);
    int target = level.gridRotationDegrees;
    ASSERT_TRUE(target == 90 || target == 180 || target == 270) << target;
    turns.insert(target);
    EXPECT_FLOAT_EQ(level.time, -static_cast<float>(target / 90));

    // The turn: the angle grows frame by frame towards the target, never past it.
    float last = static_cast<float>(RotatedPoints::getRotationZ(level.grid->rect));
    int frames = 0;
    while (level.time < 0) {
      Tap(Card(red[0]));
      Tap(Card(blank[0]));
      frames += 2;
      float now = level.grid->rect.rotation;
      EXPECT_GE(now, last);
      EXPECT_LE(now, static_cast<float>(target));
      last = now;
      ASSERT_LT(frames, 400);
    }
    EXPECT_NEAR(static_cast<float>(frames) * kDt, static_cast<float>(target) / 90, 2.5f * kDt);
    EXPECT_EQ(level.opened, 0);
    EXPECT_FALSE(level.images[static_cast<size_t>(red[0])]->shownSelf());
    EXPECT_EQ(level.grid->rect.rotation, static_cast<float>(target));

    // Each card turned about the board's centre, counter-clockwise.
    double a = target * 3.14159265358979 / 180;
    for (int i = 0; i < 16; ++i) {
      Vec2 b = before[static_cast<size_t>(i)];
      Vec2 want{static_cast<float>(b.x * std::cos(a) - b.y * std::sin(a)),
                static_cast<float>(b.x * std::sin(a) + b.y * std::cos(a))};
      Vec2 got = CanvasCentre(Card(i)) - centre;
      EXPECT_NEAR(got.x, want.x, 0.05f) << i;
      EXPECT_NEAR(got.y, want.y, 0.05f) << i;
    }
    float after = level.time;  // what the clock had passed 0 by
    for (int id : red) EXPECT_TRUE(TapIfOnTop(Card(id), 0)) << id;
    EXPECT_FALSE(level.running);
    EXPECT_EQ(ui->attempt.roundAchievements().back(), ResultOfTime(after));
  }
  EXPECT_EQ(turns, (std::set<int>{90, 180, 270}));
}

// A break during the turn stops the board where it is; after it the turn goes on.
TEST_F(TurningBoard, ABreakDuringTheTurnStopsTheBoard) {
  RotatedPoints& level = Level25();
  StartRound(level);
  while (!level.covered) rt.Step(kDt);
  Frames(20);
  float angle = level.grid->rect.rotation, clock = level.time;
  EXPECT_GT(angle, 0.0f);
  ui->Pause();
  Frames(120);
  EXPECT_EQ(level.grid->rect.rotation, angle);
  EXPECT_EQ(level.time, clock);
  ui->PauseEnd();
  Frames(5);
  EXPECT_GT(level.grid->rect.rotation, angle);
}

// A new round stands the board upright, however far the last one turned.
TEST_F(TurningBoard, ANewRoundStartsAtAngleZero) {
  RotatedPoints& level = Level25();
  for (int round = 0; round < 3; ++round) {
    StartRound(level);
    EXPECT_EQ(level.grid->rect.rotation, 0.0f);
    EXPECT_EQ(level.gridRotationDegrees, 0);
    std::vector<int> red = Cards(level, true);
    rt.Step(1.0f);
    rt.Step(3.5f);
    EXPECT_EQ(level.grid->rect.rotation, static_cast<float>(level.gridRotationDegrees));
    for (int id : red) Tap(Card(id));
  }
  // Left at 270 degrees, the next round still starts upright.
  level.grid->rect.rotation = 270;
  StartRound(level);
  EXPECT_EQ(level.grid->rect.rotation, 0.0f);
}

// The board's angle for one frame: a share of what is left while the clock is below 0; the
// target itself once it is above 0, in the frame where the share would divide by zero, and in
// the frame where it would carry the board past its target.
TEST_F(TurningBoard, TheAngleOfAFrame) {
  RotatedPoints& level = Level25();
  struct Case {
    const char* name;
    float time, dt, current;
    int target;
    float angle;
  } cases[] = {
      {"the first frame of a half turn", -2.0f, 0.5f, 0, 180, 45},
      {"halfway through a three-quarter turn", -1.5f, 0.25f, 135, 270, 157.5f},
      {"the clock exactly at zero", 0.0f, 1.0f / 60, 179, 180, 180},
      {"the last frame, shorter than the time left", -0.001f, 1.0f / 60, 179.9f, 180, 180},
      {"a frame of no time with the clock at zero", 0.0f, 0.0f, 179, 180, 180},
      {"a frame of no time during the turn", -1.0f, 0.0f, 45, 90, 45},
      {"after the turn", 0.3f, 1.0f / 60, 12, 90, 90},
      {"before covering", 0.5f, 1.0f / 60, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level.time = c.time;
    level.gridRotationDegrees = c.target;
    level.grid->rect.rotation = c.current;
    level.RotateGrid(c.dt);
    EXPECT_FLOAT_EQ(level.grid->rect.rotation, c.angle);
  }
}

TEST(RotationZ, AnglesFoldIntoZeroUpToThreeHundredSixty) {
  struct Case {
    float rotation;
    double angle;
  } cases[] = {{0, 0}, {90, 90}, {360, 0}, {450, 90}, {-90, 270}, {-360, 0}, {359.5f, 359.5}, {720, 0}};
  for (Case c : cases) {
    RectTransform t;
    t.rotation = c.rotation;
    EXPECT_DOUBLE_EQ(RotatedPoints::getRotationZ(t), c.angle) << c.rotation;
  }
}

}  // namespace
}  // namespace tav
