#pragma once
// The accessibility page, opened from its card on the settings page: larger text, the colour
// assist, reduced motion, the volume of the sound effects with a mute, and vibration on or off.
// Each change is saved at once in the game's own record (preferences.data). Larger text builds
// the scene again, with the page open at its switch, since every screen lays its texts out as it
// is built.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace tav {

class SettingsUI;

// The page's controls, made by the scene (scenes/accessibility_page.cpp).
struct AccessibilityView {
  Object& page;  // full screen over the settings page, hidden until opened
  Object& title;
  Object& openText;  // the settings card's line that says what the page holds
  Object& openButtonText;  // the label of its button that opens the page
  Object& largeText;
  Object& largeTextNote;
  Object& largeTextBox;
  Object& colourText;
  Object& colourNote;
  Object& colourBox;
  Object& motionText;
  Object& motionNote;
  Object& motionBox;  // check box pictures
  Object& effectsText;
  Object& effectsValue;
  Slider& effectsSlider;  // 0..100 per cent, whole numbers
  Object& muteText;
  Object& muteBox;
  Object& vibrationText;
  Object& vibrationBox;
};

class AccessibilitySettings : public Component {
 public:
  explicit AccessibilitySettings(const AccessibilityView& pageView) : view(pageView) {}

  // Set in the scene.
  const AccessibilityView view;
  SettingsUI* settings = nullptr;  // the page's language follows the settings page's

  void Start() override;
  void Update(float dt) override;

  void Open();
  void Close();
  void ToggleLargeText();
  // Levels read it as their scene starts: the next level played shows it.
  void ToggleColourAssist();
  void ToggleReducedMotion();
  void ToggleMute();
  void ToggleVibration();
  // The slider moved: the volume is saved (a mute stays as it is).
  void ChangeVolume();
  // Writes the page's texts in the page's language and shows the stored values.
  void Refresh();
  // Opens the page in a scene built again, at the switch's card (and the settings page under it
  // at the card that opens it).
  void Reopen();

 private:
  std::string shownLanguage_;
  bool refreshing_ = false;
};

}  // namespace tav
