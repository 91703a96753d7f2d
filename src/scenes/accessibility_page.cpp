// The settings page's card "Accessibility" and the page it opens: larger text, the colour assist,
// reduced motion, the volume of the sound effects with a mute, and vibration on or off.
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
constexpr float kRowWidth = 920;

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

// A card's rows from the top down, kSpaceM inside its edges and kSpaceS apart: the card's height
// and each row's centre from the card's middle. Heights that hold text grow with large text.
struct Rows {
  std::vector<float> centres;
  float height = 0;
};
Rows StackRows(const std::vector<float>& heights) {
  Rows r;
  r.height = 2 * kSpaceM + kSpaceS * static_cast<float>(heights.size() - 1);
  for (float h : heights) r.height += h;
  float top = r.height / 2 - kSpaceM;
  for (float h : heights) {
    r.centres.push_back(top - h / 2);
    top -= h + kSpaceS;
  }
  return r;
}

// A card with a switch and a note under it that says what the switch does.
struct SwitchCard {
  SwitchRow row;
  Object& note;
};
SwitchCard AddSwitchCard(Object& column, const std::string& name, const Localized& text, const Localized& note,
                         float noteLines) {
  // A line of a note in kBodyDense takes about 48 units (its box grows with large text, whose
  // wider words may take a line more).
  const float noteBox = 48 * (noteLines + (ui::LargeText(column) ? 1 : 0));
  const float noteHeight = ui::TextRoom(column, noteBox);
  const Rows rows = StackRows({ui::TextRoom(column, 120), noteHeight});
  Object& card = ui::ColumnCard(column, name + "Card", {kCardWidth, rows.height});
  const SwitchRow row = AddSwitch(card, name, text, rows.centres[0]);
  Object& noteText = ui::Label(card, name + "Note",
                               {.text = std::string(note[kEn]),
                                .size = kBodyDense,
                                .color = kTextMuted,
                                .box = {kRowWidth, noteBox},
                                .position = {0, rows.centres[1]},
                                .align = Align::TopLeft});
  return {row, noteText};
}

// The sound effects: their name and volume, the slider, and the mute under them.
struct EffectsCard {
  Object& text;
  Object& value;
  Object& slider;
  SwitchRow mute;
};

EffectsCard AddEffectsCard(Object& column) {
  const Rows effectsRows = StackRows({ui::TextRoom(column, 90), 110, ui::TextRoom(column, 120)});
  Object& effectsCard = ui::ColumnCard(column, "EffectsCard", {kCardWidth, effectsRows.height});
  Object& effectsText = ui::Label(effectsCard, "EffectsText",
                                  {.text = std::string(accesstext::kEffects[kEn]),
                                   .box = {620, 90},
                                   .position = {-150, effectsRows.centres[0]},
                                   .align = Align::Left});
  Object& effectsValue = ui::Label(effectsCard, "EffectsValue",
                                   {.text = "100 %",
                                    .size = kHeading,
                                    .color = kPrimary,
                                    .box = {300, 90},
                                    .position = {310, effectsRows.centres[0]},
                                    .align = Align::Right,
                                    .bold = true});
  Object& slider = ui::Box(effectsCard, "EffectsSlider",
                           {.size = {kSliderWidth + 2 * kSpaceM, 110}, .position = {0, effectsRows.centres[1]}});
  slider.slider.emplace();
  slider.slider->minValue = 0;
  slider.slider->maxValue = 100;
  slider.slider->wholeNumbers = true;
  slider.slider->value = 100;
  return {effectsText, effectsValue, slider, AddSwitch(effectsCard, "Mute", accesstext::kMute, effectsRows.centres[2])};

}

// A switch row's box and its text both toggle it.
void OnToggle(const SwitchRow& row, std::function<void()> toggle) {
  row.box.control->onPress = toggle;
  row.text.control->onPress = std::move(toggle);
}

}  // namespace

void AddAccessibilityCard(Scene& scene, SettingsUI& settings, Object& settingsPage) {
  // The page over the settings page, with a top bar of its own.
  Object& page = ui::Fill(settingsPage, "AccessibilityPage");
  page.SetColor(kBackground);
  page.catchesPresses = true;
  Object& list = ui::BelowTopBar(page, "AccessibilityList");
  Object& column = ui::ScrollColumn(list);
  Object& top = ui::TopBar(page, "AccessibilityTopBar");
  Object& back = ui::Button(top, "AccessibilityBackButton",
                            {.position = {-440, 0}, .kind = ui::ButtonKind::Icon, .width = 120, .height = 120});
  ui::Picture(back, "Icon", {.picture = Picture::Back, .color = kOnSecondary, .size = {64, 64}});
  Object& title = ui::Label(top, "AccessibilityTitle",
                            {.text = std::string(accesstext::kTitle[kEn]), .size = kHeading, .box = {740, 110}, .bold = true});

  const SwitchCard largeText = AddSwitchCard(column, "LargeText", accesstext::kLargeText, accesstext::kLargeTextNote, 2);
  const SwitchCard colour = AddSwitchCard(column, "Colour", accesstext::kColourAssist, accesstext::kColourAssistNote, 4);
  const SwitchCard motion = AddSwitchCard(column, "Motion", accesstext::kReducedMotion, accesstext::kReducedMotionNote, 3);

  const EffectsCard effects = AddEffectsCard(column);
  const Rows vibrationRows = StackRows({ui::TextRoom(column, 90)});
  Object& vibrationCard = ui::ColumnCard(column, "VibrationCard", {kCardWidth, vibrationRows.height});
  const SwitchRow vibration = AddSwitch(vibrationCard, "Vibration", accesstext::kVibration, 0);
  page.SetShown(false);

  // The card on the settings page that opens it: what the page holds, and a button.
  const float aboutHeight = ui::TextRoom(column, 2 * 56);
  SettingsCard card = AddSettingsCard(settings, "AccessibilityCard", accesstext::kTitle, aboutHeight + kSpaceS + 130);
  Object& about = ui::Label(card.body, "AccessibilityAbout",
                            {.text = std::string(accesstext::kOpen[kEn]),
                             .color = kTextMuted,
                             .box = {kRowWidth, 2 * 56},
                             .position = {0, (kSpaceS + 130) / 2},
                             .align = Align::TopLeft});
  Object& open = ui::Button(card.body, "AccessibilityButton",
                            {.label = std::string(accesstext::kOpenButton[kEn]),
                             .position = {0, -(aboutHeight + kSpaceS) / 2},
                             .kind = ui::ButtonKind::Secondary,
                             .width = kRowWidth,
                             .height = 130});

  // The component is made once every control exists; the switches call it.
  AccessibilitySettings& access = scene.Add<AccessibilitySettings>(card.card, AccessibilityView{.page = page,
                                                                                           .title = title,
                                                                                           .openText = about,
                                                                                           .openButtonText = ui::LabelOf(open),
                                                                                           .largeText = largeText.row.text,
                                                                                           .largeTextNote = largeText.note,
                                                                                           .largeTextBox = largeText.row.box,
                                                                                           .colourText = colour.row.text,
                                                                                           .colourNote = colour.note,
                                                                                           .colourBox = colour.row.box,
                                                                                           .motionText = motion.row.text,
                                                                                           .motionNote = motion.note,
                                                                                           .motionBox = motion.row.box,
                                                                                           .effectsText = effects.text,
                                                                                           .effectsValue = effects.value,
                                                                                           .effectsSlider = *effects.slider.slider,
                                                                                           .muteText = effects.mute.text,
                                                                                           .muteBox = effects.mute.box,
                                                                                           .vibrationText = vibration.text,
                                                                                           .vibrationBox = vibration.box});
  access.settings = &settings;
  OnToggle(largeText.row, [&access] { access.ToggleLargeText(); });
  OnToggle(colour.row, [&access] { access.ToggleColourAssist(); });
  OnToggle(motion.row, [&access] { access.ToggleReducedMotion(); });
  OnToggle(effects.mute, [&access] { access.ToggleMute(); });
  OnToggle(vibration, [&access] { access.ToggleVibration(); });
  effects.slider.slider->onValueChanged = [&access](float) { access.ChangeVolume(); };
  back.control->onPress = [&access] { access.Close(); };
  back.control->keys = {"Escape"};
  open.control->onPress = [&access] { access.Open(); };
}

}  // namespace tav
