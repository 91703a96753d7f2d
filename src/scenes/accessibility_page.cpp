// The settings page's card "Accessibility" and the page it opens: the colour assist, reduced
// motion, the volume of the sound effects with a mute, and vibration on or off.
#include "scenes/settings_page.h"
#include "settings/accessibility_settings.h"
#include "settings/accessibility_texts.h"
#include "ui/style.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

namespace {

constexpr float kCardWidth = 1000;
constexpr float kSliderWidth = 820;

// A row that is a switch: its text on the left and a check box on the right; a tap on the text
// counts as well as one on the box.
struct SwitchRow {
  Object& text;
  Object& box;
};
SwitchRow AddSwitch(Object& card, const std::string& name, const Localized& text, float y) {
  Object& label = ui::Label(card, name + "Text",
                            {.text = std::string(text[kEn]), .box = {760, 120}, .position = {-90, y}, .align = Align::Left});
  Object& frame = ui::Picture(card, name + "Box",
                              {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112}, .position = {400, y}});
  frame.image->cornerRadius = 24;
  Object& box = ui::Picture(card, name + "Button",
                            {.picture = Picture::CheckBox, .color = kPrimary, .size = {112, 112}, .position = {400, y}});
  box.control.emplace();
  label.control.emplace();
  return {label, box};
}

}  // namespace

void AddAccessibilityCard(Scene& scene, SettingsUI& settings, Object& settingsPage) {
  // The page over the settings page, with a top bar of its own.
  Object& page = ui::Fill(settingsPage, "AccessibilityPage");
  page.SetColor(kBackground);
  page.catchesPresses = true;
  Object& column = ui::ScrollColumn(ui::BelowTopBar(page, "AccessibilityList"));
  Object& top = ui::TopBar(page, "AccessibilityTopBar");
  Object& back = ui::Button(top, "AccessibilityBackButton",
                            {.position = {-440, 0}, .kind = ui::ButtonKind::Icon, .width = 120, .height = 120});
  ui::Picture(back, "Icon", {.picture = Picture::Back, .color = kOnSecondary, .size = {64, 64}});
  Object& title = ui::Label(top, "AccessibilityTitle",
                            {.text = std::string(accesstext::kTitle[kEn]), .size = kHeading, .box = {700, 110}, .bold = true});

  // Its note takes up to four lines.
  Object& colourCard = ui::ColumnCard(column, "ColourCard", {kCardWidth, 400});
  Object& colourNote = ui::Label(colourCard, "ColourNote",
                                 {.text = std::string(accesstext::kColourAssistNote[kEn]),
                                  .size = kBodyDense,
                                  .color = kTextMuted,
                                  .box = {920, 210},
                                  .position = {0, -75},
                                  .align = Align::Left});

  Object& motionCard = ui::ColumnCard(column, "MotionCard", {kCardWidth, 340});
  Object& motionNote = ui::Label(motionCard, "MotionNote",
                                 {.text = std::string(accesstext::kReducedMotionNote[kEn]),
                                  .size = kBodyDense,
                                  .color = kTextMuted,
                                  .box = {920, 150},
                                  .position = {0, -75},
                                  .align = Align::Left});

  Object& effectsCard = ui::ColumnCard(column, "EffectsCard", {kCardWidth, 440});
  Object& effectsText = ui::Label(effectsCard, "EffectsText",
                                  {.text = std::string(accesstext::kEffects[kEn]),
                                   .box = {700, 90},
                                   .position = {-110, 145},
                                   .align = Align::Left});
  Object& effectsValue = ui::Label(effectsCard, "EffectsValue",
                                   {.text = "100 %",
                                    .size = kHeading,
                                    .color = kPrimary,
                                    .box = {220, 90},
                                    .position = {350, 145},
                                    .align = Align::Right,
                                    .bold = true});
  Object& slider = ui::Box(effectsCard, "EffectsSlider", {.size = {kSliderWidth + 2 * kSpaceM, 110}, .position = {0, 30}});
  slider.slider.emplace();
  slider.slider->minValue = 0;
  slider.slider->maxValue = 100;
  slider.slider->wholeNumbers = true;
  slider.slider->value = 100;

  Object& vibrationCard = ui::ColumnCard(column, "VibrationCard", {kCardWidth, 170});
  page.SetShown(false);

  // The card on the settings page that opens it.
  SettingsCard card = AddSettingsCard(settings, "AccessibilityCard", accesstext::kTitle, 130);
  Object& open = ui::Button(card.body, "AccessibilityButton",
                            {.label = std::string(accesstext::kOpen[kEn]), .kind = ui::ButtonKind::Secondary, .width = 920, .height = 130});

  // The component is made once every control exists; the switches call it.
  const SwitchRow colour = AddSwitch(colourCard, "Colour", accesstext::kColourAssist, 115);
  const SwitchRow motion = AddSwitch(motionCard, "Motion", accesstext::kReducedMotion, 85);
  const SwitchRow mute = AddSwitch(effectsCard, "Mute", accesstext::kMute, -120);
  const SwitchRow vibration = AddSwitch(vibrationCard, "Vibration", accesstext::kVibration, 0);
  AccessibilitySettings& access = scene.Add<AccessibilitySettings>(card.card, AccessibilityView{.page = page,
                                                                                           .title = title,
                                                                                           .openText = ui::LabelOf(open),
                                                                                           .colourText = colour.text,
                                                                                           .colourNote = colourNote,
                                                                                           .colourBox = colour.box,
                                                                                           .motionText = motion.text,
                                                                                           .motionNote = motionNote,
                                                                                           .motionBox = motion.box,
                                                                                           .effectsText = effectsText,
                                                                                           .effectsValue = effectsValue,
                                                                                           .effectsSlider = *slider.slider,
                                                                                           .muteText = mute.text,
                                                                                           .muteBox = mute.box,
                                                                                           .vibrationText = vibration.text,
                                                                                           .vibrationBox = vibration.box});
  access.settings = &settings;
  colour.box.control->onPress = [&access] { access.ToggleColourAssist(); };
  colour.text.control->onPress = [&access] { access.ToggleColourAssist(); };
  motion.box.control->onPress = [&access] { access.ToggleReducedMotion(); };
  motion.text.control->onPress = [&access] { access.ToggleReducedMotion(); };
  mute.box.control->onPress = [&access] { access.ToggleMute(); };
  mute.text.control->onPress = [&access] { access.ToggleMute(); };
  vibration.box.control->onPress = [&access] { access.ToggleVibration(); };
  vibration.text.control->onPress = [&access] { access.ToggleVibration(); };
  slider.slider->onValueChanged = [&access](float) { access.ChangeVolume(); };
  back.control->onPress = [&access] { access.Close(); };
  back.control->keys = {"Escape"};
  open.control->onPress = [&access] { access.Open(); };
}

}  // namespace tav
