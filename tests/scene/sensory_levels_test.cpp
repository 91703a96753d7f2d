// The sensory levels built headless and played through their controls, touches and axes: the
// sound (Level5), the vibration (Level7), the swipe (Level13) and the stopwatch (Level21).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/audio_manager.h"
#include "levelflow/game_ui.h"
#include "levels/sensory_levels.h"
#include "persistence/save_system.h"
#include "support/scene_world.h"
#include "persistence/preference_data.h"
#include "persistence/setting_data.h"

namespace tav {
namespace {

class SensoryLevels : public ::testing::Test, public testing::SceneWorld {
 protected:
  void StoreLanguage(const std::string& code) {
    ChangeSettings([&code](SettingData& s) { s.language = code; });
  }
  int Calls(const std::string& prefix) const { return platform.recorder.CountCalls(prefix); }
};

// ---- Sound and Vibration: one set of cases for both ----

struct StimulusCase {
  const char* scene;
  int target;
  const char* stimulusCall;  // what the platform is asked for at the stimulus
  const char* description;
};

const StimulusCase kSound{"Level5", 70, "audio.play", "Tap the screen as soon as you hear the sound."};
const StimulusCase kVibration{"Level7", 60, "vibrate", "Tap the screen as soon as you feel the vibration."};

class StimulusLevels : public SensoryLevels, public ::testing::WithParamInterface<StimulusCase> {
 protected:
  StimulusLevel& Level() { return Load<StimulusLevel>(GetParam().scene); }
  bool Made(StimulusLevel& l) {
    if (auto* s = dynamic_cast<Sound*>(&l)) return s->madeSound;
    return dynamic_cast<tav::Vibration&>(l).madeVibration;
  }
  // Frames of a sixtieth until the stimulus; the clock then stands at 0.
  void UntilStimulus(StimulusLevel& level) {
    for (int i = 0; i < 400 && !Made(level); ++i) rt.Step(kDt);
    ASSERT_TRUE(Made(level));
    ASSERT_EQ(level.time, 0.0f);
  }
};

INSTANTIATE_TEST_SUITE_P(SoundAndVibration, StimulusLevels, ::testing::Values(kSound, kVibration),
                         [](const auto& p) { return std::string(p.param.scene); });

TEST_P(StimulusLevels, SceneStartSetsTargetBreakAndDescription) {
  StimulusLevel& level = Level();
  EXPECT_EQ(ui->achievementToReach, GetParam().target);
  EXPECT_TRUE(level.breakPossible);
  EXPECT_EQ(TextOf("Description"), GetParam().description);
  EXPECT_FALSE(level.running);
  // With a device, the start panel says nothing more.
  EXPECT_EQ(FindOrNull("StartPanel/Card/StartNote"), nullptr);
}

// The wait lies from 2.00 to 3.99 s in whole hundredths, over many rounds, and spreads over
// that span; the stimulus comes in the first frame at or past it, once.
TEST_P(StimulusLevels, TheWaitIsTwoToFourSecondsAndTheStimulusComesOnce) {
  StimulusLevel& level = Level();
  std::set<int> waits;
  for (int round = 0; round < 300; ++round) {
    level.StartNewLevel();
    int hundredths = static_cast<int>(std::lround(level.switchTime * 100));
    ASSERT_GE(hundredths, 200);
    ASSERT_LE(hundredths, 399);
    EXPECT_FLOAT_EQ(level.switchTime, static_cast<float>(hundredths) / 100.0f);
    waits.insert(hundredths);
  }
  EXPECT_GT(waits.size(), 100u);
  EXPECT_LT(*waits.begin(), 220);
  EXPECT_GT(*waits.rbegin(), 380);

  level.running = false;
  StartRound(level);
  int before = Calls(GetParam().stimulusCall);
  rt.Step(level.switchTime - 0.02f);
  EXPECT_FALSE(Made(level));
  EXPECT_EQ(Calls(GetParam().stimulusCall), before);
  rt.Step(0.02f);
  EXPECT_TRUE(Made(level));
  EXPECT_EQ(level.time, 0.0f);  // that frame's own time is not the reaction's
  EXPECT_EQ(Calls(GetParam().stimulusCall), before + 1);
  Frames(120);
  EXPECT_EQ(Calls(GetParam().stimulusCall), before + 1);
}

// A tap while waiting fails with 100 and gives no stimulus; a tap 0.25 s after it reports 25.
TEST_P(StimulusLevels, AnEarlyTapFailsAndALaterOneReportsTheTime) {
  StimulusLevel& level = Level();
  StartRound(level);
  int before = Calls(GetParam().stimulusCall);
  rt.Step(1.9f);
  Tap(Find("TapField"));
  EXPECT_FALSE(level.running);
  EXPECT_TRUE(ui->attempt.failActive());
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{100}));
  Frames(50);  // the fail notice
  EXPECT_EQ(Calls(GetParam().stimulusCall), before);

  StartRound(level);
  UntilStimulus(level);
  rt.Step(0.25f);
  Tap(Find("TapField"), 0.1f);  // the press comes before the frame's clock step
  EXPECT_FALSE(level.running);
  EXPECT_EQ(ui->attempt.roundAchievements(), (std::vector<std::int32_t>{100, 25}));
  Tap(Find("TapField"));  // once the round is over, taps do nothing
  EXPECT_EQ(ui->attempt.roundAchievements().size(), 2u);
}

// Paused, the wait and the clock stand still and taps do nothing.
TEST_P(StimulusLevels, TheBreakHoldsTheWaitAndTheClock) {
  StimulusLevel& level = Level();
  StartRound(level);
  rt.Step(1.0f);
  level.Pause();
  Frames(600);
  EXPECT_FALSE(Made(level));
  EXPECT_FLOAT_EQ(level.time, 1.0f);
  level.ButtonClick();
  EXPECT_TRUE(level.running);
  level.PauseEnd();
  UntilStimulus(level);
}

TEST_F(SensoryLevels, SoundPlaysTheEffectLevel5OnTheRegistrysOwnChannel) {
  Sound& level = Load<Sound>("Level5");
  Object* registry = FindOrNull("AudioManager");
  ASSERT_NE(registry, nullptr);
  AudioManager* audio = rt.activeScene()->Get<AudioManager>(*registry);
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->sounds.size(), 1u);
  EXPECT_EQ(audio->sounds[0].name, "Level5");
  // The channel exists from the scene's start, before any round, with its clip and no loop.
  int ch = audio->sounds[0].source;
  ASSERT_NE(ch, 0);
  const auto& calls = platform.recorder.calls;
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  EXPECT_TRUE(has("audio.clip " + std::to_string(ch) + " ping"));
  EXPECT_TRUE(has("audio.loop " + std::to_string(ch) + " off"));
  StartRound(level);
  for (int i = 0; i < 400 && !level.madeSound; ++i) rt.Step(kDt);
  EXPECT_EQ(calls.back(), "audio.play " + std::to_string(ch));
  EXPECT_EQ(Calls("shake"), 0);  // there is a device: nothing else happens
}

// Without the device, the start panel says so in the player's language under the unchanged
// description, and the screen shakes at the stimulus instead.
TEST_F(SensoryLevels, WithoutADeviceTheStartPanelSaysTheScreenShakesInstead) {
  platform.recorder.soundDevice = false;
  platform.recorder.vibrationDevice = false;
  StoreLanguage("sp");
  Sound& sound = Load<Sound>("Level5");
  EXPECT_EQ(TextOf("Description"), "Toca la pantalla en cuanto oigas el sonido.");
  EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"),
            "No se ha encontrado ningún dispositivo de sonido, así que la pantalla tiembla en su lugar.");
  StartRound(sound);
  for (int i = 0; i < 400 && !sound.madeSound; ++i) rt.Step(kDt);
  EXPECT_EQ(Calls("shake"), 1);

  Load<tav::Vibration>("Level7");
  EXPECT_EQ(TextOf("Description"), "Toca la pantalla en cuanto sientas la vibración.");
  EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"),
            "No se ha encontrado ningún dispositivo de vibración, así que la pantalla tiembla en su lugar.");
}

// With less motion and no device, the stand-in is still: the border shows at the stimulus frame
// itself, nothing shakes, and the start panel says so; the next round starts without it.
TEST_F(SensoryLevels, WithReducedMotionTheBorderFlashesInsteadOfAShake) {
  PreferenceData prefs;
  prefs.reducedMotion = true;
  SaveSystem::SavePreferenceData(prefs);
  platform.recorder.soundDevice = false;
  platform.recorder.vibrationDevice = false;
  StoreLanguage("de");
  for (const char* scene : {"Level5", "Level7"}) {
    SCOPED_TRACE(scene);
    StimulusLevel& level = Load<StimulusLevel>(scene);
    const bool sound = std::string(scene) == "Level5";
    EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"),
              sound ? "Es wurde kein Audiogerät gefunden, deshalb blitzt stattdessen der Rand auf."
                    : "Es wurde kein Vibrationsgerät gefunden, deshalb blitzt stattdessen der Rand auf.");
    Object& flash = Find("StimulusFlash");
    StartRound(level);
    auto made = [&] { return sound ? static_cast<Sound&>(level).madeSound : static_cast<tav::Vibration&>(level).madeVibration; };
    for (int i = 0; i < 400 && !made(); ++i) {
      EXPECT_FALSE(flash.ShownInHierarchy()) << "before the stimulus";
      rt.Step(kDt);
    }
    ASSERT_TRUE(made());
    EXPECT_TRUE(flash.ShownInHierarchy()) << "in the stimulus frame";
    EXPECT_EQ(Calls("shake"), 0);
    EXPECT_EQ(Calls("vibrate"), 0) << "the platform would shake for a vibration it cannot give";
    // A hit ends the round; the next one starts with the border gone.
    level.ButtonClick();
    for (int i = 0; i < 400 && !(level.running && level.time == 0.0f); ++i) rt.Step(0.05f);
    ASSERT_TRUE(level.running);
    EXPECT_FALSE(flash.ShownInHierarchy());
  }
}

// The sound effects' volume from the accessibility page reaches the level's channel; a mute or
// 0 % (and vibration turned off) makes the level say so and give its stand-in, as without the
// device.
TEST_F(SensoryLevels, TheEffectsVolumeAndSwitchesReachTheStimulus) {
  auto has = [this](const std::string& c) {
    const auto& calls = platform.recorder.calls;
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  };
  PreferenceData prefs;
  prefs.effectsVolume = 40;
  SaveSystem::SavePreferenceData(prefs);
  Load<Sound>("Level5");
  const int ch = Get<AudioManager>().sounds[0].source;
  EXPECT_TRUE(has("audio.volume " + std::to_string(ch) + " " + std::to_string(0.4f)));
  EXPECT_EQ(FindOrNull("StartPanel/Card/StartNote"), nullptr) << "the sound still plays: nothing to say";

  struct Case {
    bool muted;
    int volume;
    bool vibration;
  };
  for (Case c : {Case{true, 80, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(c.volume);
    prefs = PreferenceData{};
    prefs.effectsMuted = c.muted;
    prefs.effectsVolume = c.volume;
    prefs.vibration = c.vibration;
    SaveSystem::SavePreferenceData(prefs);
    platform.recorder.calls.clear();
    Sound& sound = Load<Sound>("Level5");
    EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"), "Sound effects are off, so the screen shakes instead.");
    const int channel = Get<AudioManager>().sounds[0].source;
    EXPECT_TRUE(has("audio.volume " + std::to_string(channel) + " " + std::to_string(0.0f)));
    StartRound(sound);
    for (int i = 0; i < 400 && !sound.madeSound; ++i) rt.Step(kDt);
    EXPECT_EQ(Calls("shake"), 1);

    platform.recorder.calls.clear();
    tav::Vibration& vibration = Load<tav::Vibration>("Level7");
    EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"), "Vibration is off, so the screen shakes instead.");
    StartRound(vibration);
    for (int i = 0; i < 400 && !vibration.madeVibration; ++i) rt.Step(kDt);
    EXPECT_EQ(Calls("vibrate"), 0) << "nothing buzzes";
    EXPECT_EQ(Calls("shake"), 1);
  }
  // With less motion too, the border flashes.
  prefs.reducedMotion = true;
  SaveSystem::SavePreferenceData(prefs);
  Load<tav::Vibration>("Level7");
  EXPECT_EQ(TextOf("StartPanel/Card/StartNote/Text"), "Vibration is off, so the border flashes instead.");
}

// ---- Swipe ----

class SwipeTest : public SensoryLevels {
 protected:
  Swipe& Level13() {
    Swipe& level = Load<Swipe>("Level13");
    swipes = &Get<SwipeScript>();
    return level;
  }
  // Replaces the four events with a record of which fired (the level hears nothing then).
  void RecordEvents() {
    swipes->onSwipeUp = [this] { fired.push_back(0); };
    swipes->onSwipeRight = [this] { fired.push_back(1); };
    swipes->onSwipeDown = [this] { fired.push_back(2); };
    swipes->onSwipeLeft = [this] { fired.push_back(3); };
  }
  // A finger down at `from` and up at `from + by`, both between the same two frames.
  void QuickSwipe(Vec2 from, Vec2 by) {
    rt.input().QueuePointer({PointerEvent::Type::Down, from, 0});
    rt.input().QueuePointer({PointerEvent::Type::Move, from + Vec2{by.x / 2, by.y / 2}, 0});
    rt.input().QueuePointer({PointerEvent::Type::Up, from + by, 0});
    Frames(3);
  }
  // A finger down, moved over a few frames, and up: a drag of the mouse reads the same.
  void SlowSwipe(Vec2 from, Vec2 by) {
    rt.input().QueuePointer({PointerEvent::Type::Down, from, 0});
    rt.Step(kDt);
    for (int i = 1; i <= 4; ++i) {
      float f = static_cast<float>(i) / 4;
      rt.input().QueuePointer({PointerEvent::Type::Move, from + Vec2{by.x * f, by.y * f}, 0});
      rt.Step(kDt);
    }
    rt.input().QueuePointer({PointerEvent::Type::Up, from + by, 0});
    Frames(2);
  }
  SwipeScript* swipes = nullptr;
  std::vector<int> fired;
};

// More than 50 canvas units, strictly; up before right before down before left.
TEST_F(SwipeTest, ASwipeFiresTheFirstDirectionItPassesStrictlyBeyondFiftyUnits) {
  Level13();
  RecordEvents();
  struct Case {
    Vec2 by;
    int expected;  // -1: nothing
  } cases[] = {{{0, 50}, -1},  {{50, 0}, -1},  {{0, -50}, -1}, {{-50, 0}, -1}, {{50, 50}, -1},
               {{0, 51}, 0},   {{51, 0}, 1},   {{0, -51}, 2},  {{-51, 0}, 3},  {{80, 51}, 0},
               {{80, -51}, 1}, {{-80, 51}, 0}, {{-80, -51}, 2}, {{0, 0}, -1},  {{-300, 10}, 3}};
  for (bool quick : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(quick ? "quick " : "slow ") + std::to_string(c.by.x) + "," + std::to_string(c.by.y));
      fired.clear();
      if (quick) QuickSwipe({540, 900}, c.by);
      else SlowSwipe({540, 900}, c.by);
      EXPECT_EQ(fired, c.expected < 0 ? std::vector<int>{} : std::vector<int>{c.expected});
    }
}

// A finger that rests or moves fires nothing until it comes up; only the first finger counts.
TEST_F(SwipeTest, OnlyTheEndOfATouchFires) {
  Level13();
  RecordEvents();
  rt.input().QueuePointer({PointerEvent::Type::Down, {540, 900}, 0});
  rt.Step(kDt);
  rt.input().QueuePointer({PointerEvent::Type::Move, {540, 1200}, 0});
  Frames(10);
  EXPECT_TRUE(fired.empty());
  rt.input().QueuePointer({PointerEvent::Type::Up, {540, 1200}, 0});
  Frames(2);
  EXPECT_EQ(fired, (std::vector<int>{0}));
}

// Held arrow keys fire every frame; two axes at once fire nothing; a key pressed and let go
// between two frames fires once.
TEST_F(SwipeTest, TheAxesFireEveryFrameTheyAreHeld) {
  Level13();
  RecordEvents();
  rt.input().AxisKey("Horizontal", 1, true);
  Frames(3);
  EXPECT_EQ(fired, (std::vector<int>{1, 1, 1}));
  fired.clear();
  rt.input().AxisKey("Vertical", 1, true);
  Frames(2);
  EXPECT_TRUE(fired.empty());
  rt.input().AxisKey("Horizontal", 1, false);
  rt.Step(kDt);
  EXPECT_EQ(fired, (std::vector<int>{0}));
  rt.input().AxisKey("Vertical", 1, false);
  fired.clear();
  Frames(2);
  EXPECT_TRUE(fired.empty());
  for (auto [axis, way, expected] : {std::tuple{"Vertical", -1, 2}, std::tuple{"Horizontal", -1, 3}}) {
    fired.clear();
    rt.input().AxisKey(axis, way, true);
    rt.input().AxisKey(axis, way, false);
    Frames(3);
    EXPECT_EQ(fired, (std::vector<int>{expected})) << axis;
  }
}

// The word shown is the round's direction in the player's language; a wrong swipe or key leaves
// the round and its clock running; the right one reports the time since the word showed.
TEST_F(SwipeTest, AWrongSwipeIsIgnoredAndTheRightOneReportsTheTime) {
  StoreLanguage("sp");
  Swipe& level = Level13();
  EXPECT_EQ(level.directions, (std::vector<std::string>{"Arriba", "Derecha", "Abajo", "Izquierda"}));
  StartRound(level);
  EXPECT_EQ(TextOf("Direction"), level.directions[static_cast<size_t>(level.directionToSwipe)]);
  const Vec2 ways[4] = {{0, 300}, {300, 0}, {0, -300}, {-300, 0}};
  int wrong = (level.directionToSwipe + 2) % 4;
  rt.Step(0.3f);
  QuickSwipe({540, 900}, ways[wrong]);  // three frames
  rt.input().AxisKey(wrong % 2 == 0 ? "Vertical" : "Horizontal", wrong == 0 || wrong == 1 ? 1 : -1, true);
  rt.Step(kDt);
  rt.input().AxisKey(wrong % 2 == 0 ? "Vertical" : "Horizontal", wrong == 0 || wrong == 1 ? 1 : -1, false);
  rt.Step(kDt);
  EXPECT_TRUE(level.running);
  EXPECT_NEAR(level.time, 0.3f + 5 * kDt, 1e-4);
  float before = level.time;
  QuickSwipe({540, 900}, ways[level.directionToSwipe]);
  EXPECT_FALSE(level.running);
  ASSERT_EQ(ui->attempt.roundAchievements().size(), 1u);
  // The swipe ends in the second of its three frames, after that frame's time is counted.
  EXPECT_EQ(ui->attempt.roundAchievements()[0], ResultOfTime(before + 2 * kDt));
}

// Many rounds: every direction comes up, and each is read from the four words in order.
TEST_F(SwipeTest, EveryDirectionComesUp) {
  Swipe& level = Level13();
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    level.StartNewLevel();
    ASSERT_GE(level.directionToSwipe, 0);
    ASSERT_LE(level.directionToSwipe, 3);
    seen.insert(level.directionToSwipe);
    EXPECT_EQ(TextOf("Direction"), (std::vector<std::string>{"Up", "Right", "Down", "Left"})[static_cast<size_t>(level.directionToSwipe)]);
  }
  EXPECT_EQ(seen.size(), 4u);
}

// A code that is none of the ten keeps the scene's description and words.
TEST_F(SwipeTest, AnUnknownLanguageKeepsTheScenesTexts) {
  StoreLanguage("EN");
  Swipe& level = Level13();
  EXPECT_EQ(TextOf("Description"), "Swipe as fast as possible in the indicated direction.");
  EXPECT_EQ(level.directions, (std::vector<std::string>{"Up", "Right", "Down", "Left"}));
}

// ---- Stopwatch ----

class StopwatchTest : public SensoryLevels {
 protected:
  Stopwatch& Level21() { return Load<Stopwatch>("Level21"); }
};

TEST_F(StopwatchTest, SceneStartSetsTargetAndNoBreak) {
  Stopwatch& level = Level21();
  EXPECT_EQ(ui->achievementToReach, 30);
  EXPECT_FALSE(level.breakPossible);
  EXPECT_EQ(TextOf("Description"),
            "You see a stopwatch. However, it disappears after three seconds. Try to keep counting in your "
            "head and press the button at ten seconds.");
}

// The time reads seconds and hundredths, two digits each, while it is shown; from 3.0 s on it
// is hidden for the rest of the round, and the next round shows it again from 00:00.
TEST_F(StopwatchTest, TheWatchShowsTheTimeForThreeSecondsThenHides) {
  Stopwatch& level = Level21();
  StartRound(level);
  EXPECT_TRUE(Shown("Stopwatch"));
  EXPECT_EQ(TextOf("Stopwatch"), "00:00");
  rt.Step(0.05f);
  EXPECT_EQ(TextOf("Stopwatch"), "00:05");
  level.time = 1.0f;
  rt.Step(0.5f);
  EXPECT_EQ(TextOf("Stopwatch"), "01:50");
  level.time = 2.5f;
  rt.Step(0.25f);
  EXPECT_EQ(TextOf("Stopwatch"), "02:75");
  EXPECT_TRUE(Shown("Stopwatch"));
  level.time = 2.5f;
  rt.Step(0.5f);  // 3.0
  EXPECT_FALSE(Shown("Stopwatch"));
  Frames(60);
  EXPECT_FALSE(Shown("Stopwatch"));
  EXPECT_TRUE(level.running);

  level.ButtonClick();
  StartRound(level);
  EXPECT_TRUE(Shown("Stopwatch"));
  EXPECT_EQ(TextOf("Stopwatch"), "00:00");
}

// The result is the distance from ten seconds: early and late by the same amount are the same,
// on the dot is 0; a press long after has no upper limit. Space and Return press the button.
TEST_F(StopwatchTest, ThePressReportsTheDistanceFromTenSeconds) {
  SettingData settings = SaveSystem::LoadSettingData();
  settings.repeatTraining = 10;
  SaveSystem::SaveSettingData(settings);
  Stopwatch& level = Level21();
  struct Case {
    float at;
    const char* how;
    int result;
  } cases[] = {{9.5f, "tap", 50}, {10.5f, "tap", 50}, {10.0f, "Space", 0},
               {8.75f, "Return", 125}, {11.25f, "tap", 125}, {40.0f, "tap", 3000}};
  std::vector<std::int32_t> expected;
  for (const Case& c : cases) {
    StartRound(level);
    level.time = c.at;  // the press comes before the frame's clock step
    if (std::string(c.how) == "tap") Tap(Find("PressButton"));
    else Key(c.how);
    EXPECT_FALSE(level.running) << c.how;
    expected.push_back(c.result);
  }
  EXPECT_EQ(ui->attempt.roundAchievements(), expected);
}

}  // namespace
}  // namespace tav
