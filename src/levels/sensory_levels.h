#pragma once
// The sensory reaction levels: a sound or a vibration after a random wait (tap the screen), a
// direction word (swipe that way), and a stopwatch that vanishes after three seconds (press at
// ten).

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "levelflow/level_script.h"

namespace tav {

// Waits 2.00 to 3.99 s, then gives the stimulus once; a tap after it reports the time since the
// frame that gave it, a tap before it is a fail.
class StimulusLevel : public TimedLevel {
 public:
  float switchTime = 0;  // seconds from the start of the round to the stimulus
  Object* tapField = nullptr;  // set in the scene: the field a tap goes to
  // Set in the scene: the bold border shown at the stimulus in place of a shake of the screen,
  // when the player asked for less motion and the stimulus itself cannot reach them.
  Object* flash = nullptr;
  bool reducedMotion = false;
  // Set in the scene: the player turned this level's stimulus off (sound effects muted or at
  // 0 %, vibration off), so the stand-in takes its place.
  bool off = false;

  void StartNewLevel() override;
  void Update(float dt) override;
  void ButtonClick();
  void ListBindings(Bindings& b) const override {
    TimedLevel::ListBindings(b);
    b.Field("tapField", tapField);
    b.Field("flash", flash);
  }

 protected:
  using TimedLevel::TimedLevel;
  // The round's "made" flag (the stimulus has been given).
  virtual bool& made() = 0;
  virtual void Stimulate() = 0;
  // What the player sees in place of a stimulus they cannot hear or feel: the screen shakes, or
  // with less motion the border flashes (from this frame until the round ends).
  void StandIn();
};

class Sound : public StimulusLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Sound");
  // The effect the scene's "AudioManager" plays.
  static constexpr const char* kEffect = "Level5";
  Sound();
  bool madeSound = false;

 protected:
  bool& made() override { return madeSound; }
  void Stimulate() override;
};

class Vibration : public StimulusLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Vibration");
  Vibration();
  bool madeVibration = false;

 protected:
  bool& made() override { return madeVibration; }
  void Stimulate() override;
};

// Turns the first finger's swipes and the "Horizontal" and "Vertical" axes into four direction
// events. It does not look at the level's state; the level filters.
class SwipeScript : public Component {
 public:
  // A finger must travel more than this, in canvas units, for a swipe.
  static constexpr float kThreshold = 50;

  std::function<void()> onSwipeUp;
  std::function<void()> onSwipeRight;
  std::function<void()> onSwipeDown;
  std::function<void()> onSwipeLeft;
  Vec2 startPos;  // where the current touch began
  // While a swipe fires: whether it comes from a direction key held since the frame before.
  bool held() const { return keyHeld_; }

  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;
  void Mobile();
  void Pc();

 private:
  bool keyHeld_ = false;
  int lastKey_ = -1;
  static void Fire(const std::function<void()>& event) {
    if (event) event();
  }
};

class Swipe : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Swipe");
  Swipe();
  Object* direction = nullptr;          // the word the player swipes by; set in the scene
  std::vector<std::string> directions;  // up, right, down, left in the player's language
  int directionToSwipe = 0;

  void StartNewLevel() override;
  void CheckLanguage() override;
  void ListBindings(Bindings& b) const override;
  // 0 up, 1 right, 2 down, 3 left. The wrong way is ignored: the clock keeps running.
  // `newPress` is false for a key still held from the frame before.
  void OnSwipe(int swiped, bool newPress = true);
};

class Stopwatch : public TimedLevel {
 public:
  static constexpr int kLevelId = LevelIdOf("Stopwatch");
  static constexpr float kVisibleSeconds = 3.0f;
  static constexpr float kGoalSeconds = 10.0f;
  Stopwatch();
  Object* stopwatch = nullptr;  // the running time; set in the scene

  void StartNewLevel() override;
  void Update(float dt) override;
  void ListBindings(Bindings& b) const override;
  void SetStopwatchText();
  void ButtonClick();
  void CheckLanguage() override;
  // "early" or "late" for the last press, in the player's language; empty right at ten seconds.
  std::string roundNote() const override;

 private:
  int lang_ = 0;
  int lastSide_ = 0;  // -1 early, +1 late, 0 on the dot
};

// The start panel's line where the stimulus cannot reach the player.
const Localized& NoSoundDeviceNote();
const Localized& NoVibrationDeviceNote();
// The same where the player asked for less motion: the border flashes.
const Localized& NoSoundDeviceStillNote();
const Localized& NoVibrationDeviceStillNote();
// The player turned the sound effects (muted or at 0 %) or vibration off: the stand-in, shaken
// or `still`.
const Localized& SoundOffNote(bool still);
const Localized& VibrationOffNote(bool still);
// The label of the stopwatch's button.
const Localized& StopwatchButtonLabel();
// The words beside a stopwatch round's result.
const Localized& StopwatchEarly();
const Localized& StopwatchLate();

const std::vector<const Localized*>& SensoryLevelTexts();

}  // namespace tav
