// Every level that has no keys of its own plays by the arrow keys and Space: the start panel by
// Return, a level with one control that fills the screen by Space, the others by moving the key
// focus to the answer and pressing Space. Each round played so is kept as a round played by keys.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "levelflow/game_ui.h"
#include "levels/color_levels.h"
#include "levels/counting_levels.h"
#include "levels/dot_grid_levels.h"
#include "levels/odd_field_levels.h"
#include "levels/search_levels.h"
#include "levels/sensory_levels.h"
#include "levels/spatial_levels.h"
#include "levels/visual_levels.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "persistence/setting_data.h"
#include "support/scene_world.h"

namespace tav {
namespace {

// Plays levels by key presses alone and then reads the round log back to see which input the
// rounds were kept under. The case table pairs a scene with a function that plays one round; the
// test opens the scene, starts it and calls that function until the attempt is full. The round
// functions read the answer from the level's own state and hand the matching control to
// PressByKeys, which finds a way to it with the arrows. The helpers reach the level through ui, so
// ui has to be set again after a scene opens and before they are called.
class KeyboardLevels : public ::testing::Test, public testing::SceneWorld {
 public:
  // Stored as the repeatTraining setting before a scene opens, so the tests' loops play exactly
  // the number of rounds that brings up the end panel.
  static constexpr int kRounds = 3;  // the fewest an attempt has
  void SetUp() override {
    ChangeSettings([](SettingData& s) { s.repeatTraining = kRounds; });
    RoundLog::SetActive(&log);
  }
  // The log is a member of the fixture and dies with it, so the static pointer is cleared first.
  void TearDown() override { RoundLog::SetActive(nullptr); }

  // Return on the start panel, once it takes presses, then the countdown.
  void StartByKeys() {
    WaitUntilPressable(Find("StartPanel/Card/StartButton"));
    Key("Return");
    ASSERT_FALSE(ui->startPanel->shownSelf());
    // At most 400 steps of 0.05 s, so a countdown that never ends fails after 20 simulated seconds
    // instead of hanging.
    for (int i = 0; i < 400 && !Timed().running; ++i) rt.Step(0.05f);
    ASSERT_TRUE(Timed().running);
  }
  // Needs ui to point to the open scene's GameUI and its script to be a TimedLevel, as the result
  // of the cast is dereferenced directly.
  TimedLevel& Timed() { return *dynamic_cast<TimedLevel*>(ui->levelScript); }
  // Frames until `ready`, at most `seconds`.
  void Until(const std::function<bool()>& ready, float seconds = 10) {
    // The condition is tested before a step is made, so one that already holds costs no frame.
    for (float t = 0; t < seconds && !ready(); t += kDt) rt.Step(kDt);
    ASSERT_TRUE(ready());
  }
  // The shortest run of arrow keys from the focus to `target` (the runtime's own rule says where
  // each one leads), pressed a frame apart; then Space.
  void PressByKeys(const Object& target) {
    if (!rt.keyFocus()) Key("Right");  // shows the focus
    const Object* from = rt.keyFocus();
    ASSERT_NE(from, nullptr) << "no focus to move";
    // Maps a reached object to the one it was reached from and the key that led there. The start
    // has no predecessor, which ends the walk back below.
    std::map<const Object*, std::pair<const Object*, const char*>> came{{from, {nullptr, nullptr}}};
    std::deque<const Object*> next{from};
    // A breadth-first search: the first way found to an object has the fewest presses. If the
    // focus is already on the target the loop does not run, no arrow is pressed and Space follows
    // at once.
    while (!next.empty() && !came.count(&target)) {
      const Object* at = next.front();
      next.pop_front();
      for (const char* key : {"Left", "Right", "Up", "Down"})
        if (const Object* to = rt.FocusNeighbour(*at, key); to && !came.count(to)) {
          came[to] = {at, key};
          next.push_back(to);
        }
    }
    ASSERT_TRUE(came.count(&target)) << "the arrows do not lead to " << target.name;
    std::vector<const char*> keys;
    // Walks back from the target and puts each key in front of the later ones. For a way of Right
    // and then Down, Down goes in first and Right before it, so the list reads in pressing order.
    for (const Object* o = &target; came[o].first; o = came[o].first) keys.insert(keys.begin(), came[o].second);
    for (const char* key : keys) Key(key);
    // Space presses whatever has the focus, so a focus that went astray stops here before it can
    // give a wrong answer.
    ASSERT_EQ(rt.keyFocus(), &target);
    Key("Space");
  }

  testing::TempDir logDir;
  // Built from the path of logDir, which therefore has to be declared before it.
  RoundLog log{logDir.str(), {}};
};

template <class L>
L& Level(testing::SceneWorld& w) {
  return *w.rt.activeScene()->FindComponent<L>();
}

struct Case {
  const char* scene;
  std::function<void(KeyboardLevels&)> play;  // one round, from the moment the level runs
};

void PlayCounting(KeyboardLevels& t, bool up) {
  auto& level = *dynamic_cast<CountingLevel*>(t.ui->levelScript);
  for (int k = 0; k < 16; ++k) {
    // Counts 1 to 16 when going up and 16 to 1 when going down; number n is the button at index n
    // - 1.
    const int n = up ? k + 1 : 16 - k;
    t.PressByKeys(*level.numberButtons[static_cast<size_t>(n - 1)]);
  }
}

// Notes the red cards first, waits for the cover, and lets `turn` seconds and 12 more frames pass
// before it answers.
void PlayDotGrid(KeyboardLevels& t, DotGridLevel& level, float turn) {
  std::vector<int> red;
  for (int i = 0; i < DotGridLevel::kCards; ++i)
    if (level.dots[static_cast<size_t>(i)]) red.push_back(i);
  ASSERT_EQ(red.size(), 4u);
  t.Until([&] { return level.covered; });
  t.Frames(static_cast<int>(turn / KeyboardLevels::kDt) + 12);
  for (int id : red) t.PressByKeys(t.Find("Card" + std::to_string(id)));
}

const Case kCases[] = {
    {"Level1", [](KeyboardLevels& t) { PlayCounting(t, true); }},
    {"Level24", [](KeyboardLevels& t) { PlayCounting(t, false); }},
    {"Level2",
     [](KeyboardLevels& t) {
       auto& level = Level<ColorChange>(t);
       // A press before the change would fail the round.
       t.Until([&] { return level.switched; });
       t.Frames(15);
       t.Key("Space");
     }},
    {"Level5",
     [](KeyboardLevels& t) {
       auto& level = Level<Sound>(t);
       t.Until([&] { return level.madeSound; });
       t.Frames(15);
       t.Key("Space");
     }},
    {"Level7",
     [](KeyboardLevels& t) {
       auto& level = Level<Vibration>(t);
       t.Until([&] { return level.madeVibration; });
       t.Frames(15);
       t.Key("Space");
     }},
    {"Level9",
     [](KeyboardLevels& t) {
       auto& level = Level<ColorText>(t);
       t.Until([&] { return level.showedRightCombination; }, 30);
       t.Frames(15);
       t.Key("Space");
     }},
    {"Level6",
     [](KeyboardLevels& t) {
       auto& level = Level<ColorDot>(t);
       // Ends with the round. The guard bounds the passes if a dot never switches.
       for (int guard = 0; guard < 2000 && t.Timed().running; ++guard) {
         bool pressed = false;
         for (int i = 0; i < ColorDot::kDotCount && !pressed; ++i) {
           const auto k = static_cast<size_t>(i);
           if (level.switched[k] && !level.clicked[k]) {
             t.PressByKeys(level.dots[k].get());
             pressed = true;
           }
         }
         // A press by keys moves time on by itself, so a frame is added only when no dot was
         // waiting.
         if (!pressed) t.Frames(1);
       }
     }},
    {"Level10", [](KeyboardLevels& t) { PlayDotGrid(t, Level<VisualMemory>(t), 0); }},
    {"Level25",
     [](KeyboardLevels& t) {
       auto& level = Level<RotatedPoints>(t);
       PlayDotGrid(t, level, 3.2f);
     }},
    {"Level11",
     [](KeyboardLevels& t) {
       auto& level = Level<Rotated>(t);
       t.Frames(12);
       // Button 1 answers "equal", button 0 "not equal".
       t.PressByKeys(*level.answerButtons[level.equal ? 1 : 0]);
     }},
    {"Level12",
     [](KeyboardLevels& t) {
       auto& level = Level<ExcessCells>(t);
       t.Frames(12);
       // A copy, so the presses cannot change the list while the loop walks it.
       const std::vector<int> odd = level.cellsToRemove;
       ASSERT_FALSE(odd.empty());
       for (int id : odd) t.PressByKeys(t.Find("Cell" + std::to_string(id)));
     }},
    {"Level15",
     [](KeyboardLevels& t) {
       auto& level = Level<ColorSearch>(t);
       t.Frames(12);
       t.PressByKeys(*level.colorButtons[static_cast<size_t>(level.colorIndex)]);
     }},
    {"Level26",
     [](KeyboardLevels& t) {
       auto& level = Level<ShapeSearch>(t);
       t.Frames(12);
       for (Object* b : level.buttons)
         if (b->FindPath("Face/Picture")->image->picture == level.givenShape->image->picture) {
           t.PressByKeys(*b);
           return;
         }
       ADD_FAILURE() << "no button shows the given shape";
     }},
    {"Level16",
     [](KeyboardLevels& t) {
       auto& level = Level<DifferentColor>(t);
       t.Frames(12);
       t.PressByKeys(level.colorBtns[static_cast<size_t>(level.differentColorIndex)]);
     }},
    {"Level18",
     [](KeyboardLevels& t) {
       auto& level = Level<FastClick>(t);
       t.Until([&] { return level.showed; });
       t.Frames(6);
       t.PressByKeys(level.btns[static_cast<size_t>(level.btnIndex)]);
     }},
    {"Level22",
     [](KeyboardLevels& t) {
       auto& level = Level<Undyed>(t);
       t.Until([&] { return level.showedAll; });
       t.Frames(6);
       t.PressByKeys(t.Find("Play/Field" + std::to_string(level.undyedBtnIndex)));
     }},
};

TEST_F(KeyboardLevels, EveryLevelWithoutKeysOfItsOwnPlaysByTheArrowsAndSpace) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scene);
    Open(c.scene);
    ui = &Get<GameUI>();
    const int levelId = Timed().levelId();
    StartByKeys();
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(round);
      Until([&] { return Timed().running; });
      c.play(*this);
      // A fatal assertion in a helper returns from that helper alone, so the test has to stop
      // itself here.
      ASSERT_FALSE(HasFatalFailure());
    }
    // Every round played right: the attempt ends on the end panel without a fail.
    Until([&] { return ui->endPanel->shownSelf(); }, 5);
    std::vector<RoundRow> rows;
    // All cases write to the same directory; without the level's id, rows of the scenes played
    // before would be counted too.
    ASSERT_TRUE(RoundLog::ReadRounds(logDir.str(), levelId, [&](const RoundRow& r) { rows.push_back(r); }).ok);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRounds));
    for (const RoundRow& r : rows) {
      EXPECT_FALSE(r.round.failed);
      EXPECT_EQ(r.round.input, InputKind::Key) << "the round is kept as played by keys";
    }
    EXPECT_EQ(rows[0].attempt.input, InputKind::Key);
  }
}

// A round ended by a tap is kept as played by touch, though the focus was shown, and the tap
// takes the outline away; the next round, played by keys, is kept as such.
TEST_F(KeyboardLevels, ARoundEndedByATapIsNotKeptAsPlayedByKeys) {
  Open("Level16");
  ui = &Get<GameUI>();
  auto& level = Level<DifferentColor>(*this);
  StartByKeys();
  Frames(12);
  Key("Right");
  ASSERT_NE(rt.keyFocus(), nullptr);
  Tap(level.colorBtns[static_cast<size_t>(level.differentColorIndex)]);
  EXPECT_EQ(rt.keyFocus(), nullptr);
  // Starts at 1 because the tap has already played round 0.
  for (int round = 1; round < kRounds; ++round) {
    Until([&] { return Timed().running; });
    Frames(12);
    PressByKeys(level.colorBtns[static_cast<size_t>(level.differentColorIndex)]);
  }
  Until([&] { return ui->endPanel->shownSelf(); }, 5);
  std::vector<RoundRow> rows;
  ASSERT_TRUE(RoundLog::ReadRounds(logDir.str(), std::nullopt, [&](const RoundRow& r) { rows.push_back(r); }).ok);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRounds));
  EXPECT_EQ(rows[0].round.input, InputKind::Touch);
  EXPECT_EQ(rows[1].round.input, InputKind::Key);
}

}  // namespace
}  // namespace tav
