// The accessibility page: opened from its card on the settings page, every switch and the volume
// saved at once in preferences.data, the stored values shown when it opens again, its texts in
// the page's language, and its back control leading to the settings page.

#include <gtest/gtest.h>

#include "common/profile.h"
#include "persistence/save_system.h"
#include "scene/ad_world.h"
#include "scenes/settings_page.h"
#include "settings/accessibility_texts.h"
#include "ui/widgets.h"
#include "persistence/preference_data.h"

namespace tav {
namespace {

using testing::AdWorld;

// Fixture that drives the settings page and the accessibility page behind it by taps in a world
// without the rest of the menu. A test calls Open first, which builds the scene and shows the
// settings page, and then OpenPage, which needs that page on show. The tests then compare three
// things after a press: the picture or text on the page, the preferences in memory through
// Profile, and the record SaveSystem loads.
class AccessibilityPage : public ::testing::Test {
 protected:
  // The builder captures the fixture and runs when the scene is built, so ui is set to the page of
  // the newest build. A second call in one test registers and loads "Menu" again, which stands for
  // coming back later with the stored values.
  void Open() {
    world.rt->RegisterScene("Menu", [this](Scene& s) { ui = &AddSettingsPage(s, s.root()); });
    world.Load("Menu");
    world.Get("SettingsPage").SetShown(true);
    world.Step();
  }
  // Scrolls the settings list by its full range first, because the card's button must be reachable
  // before it is tapped. The helper returns void because ASSERT_TRUE leaves the function with a
  // plain return.
  void OpenPage() {
    Object& list = world.Get("SettingsList");
    list.scroll->ScrollBy(list, list.scroll->MaxOffset(list));
    world.Step();
    ASSERT_TRUE(world.rt->Reaches(world.Get("AccessibilityButton")));
    world.Tap("AccessibilityButton");
    ASSERT_TRUE(world.Get("AccessibilityPage").ShownInHierarchy());
  }
  // Reads the switch from the picture it shows, not from the preferences, so a page that saves but
  // does not redraw still fails.
  bool Checked(const std::string& name) { return world.Get(name).image->picture == Picture::CheckMark; }
  AdWorld world;
  SettingsUI* ui = nullptr;
};

TEST_F(AccessibilityPage, EverySettingIsSavedAtOnceAndShownWhenItOpensAgain) {
  Open();
  EXPECT_FALSE(world.Get("AccessibilityPage").ShownInHierarchy()) << "closed until its card is pressed";
  OpenPage();
  EXPECT_EQ(Profile::Preferences(), PreferenceData{}) << "opening saves nothing";
  EXPECT_FALSE(Checked("ColourButton")) << "the colour assist is off at first";
  EXPECT_FALSE(Checked("MotionButton"));
  EXPECT_FALSE(Checked("MuteButton"));
  EXPECT_TRUE(Checked("VibrationButton"));
  EXPECT_EQ(world.Get("EffectsValue").text->text, "100 %");

  world.Tap("ColourButton");
  EXPECT_TRUE(Profile::Preferences().colourAssist);
  EXPECT_TRUE(Checked("ColourButton"));
  EXPECT_FALSE(Profile::Preferences().reducedMotion) << "one switch changes one setting";
  world.Tap("ColourText");
  EXPECT_FALSE(Profile::Preferences().colourAssist);
  // Third press: on, off through the text, on again. The assist must end switched on, since the
  // record compared below expects it.
  world.Tap("ColourButton");

  world.Tap("MotionButton");
  EXPECT_TRUE(Profile::Preferences().reducedMotion);
  EXPECT_TRUE(Checked("MotionButton"));
  world.Tap("MotionText");  // the text is the switch too
  EXPECT_FALSE(Profile::Preferences().reducedMotion);
  world.Tap("MotionButton");

  // A fraction on purpose: 35.4 must be saved as the whole number 35 and shown as "35 %".
  world.Get("EffectsSlider").slider->SetValue(35.4f);
  EXPECT_EQ(Profile::Preferences().effectsVolume, 35);
  EXPECT_EQ(world.Get("EffectsValue").text->text, "35 %");
  world.Tap("MuteButton");
  EXPECT_TRUE(Profile::Preferences().effectsMuted);
  EXPECT_EQ(world.Get("EffectsValue").text->text, "35 %");
  EXPECT_EQ(Profile::Preferences().effectsVolume, 35) << "a mute keeps the volume for later";
  // The last card, at the page's end.
  Object& list = world.Get("AccessibilityList");
  list.scroll->ScrollBy(list, list.scroll->MaxOffset(list));
  world.Step();
  ASSERT_TRUE(world.rt->Reaches(world.Get("VibrationText")));
  // Vibration is the one switch here that starts on, so a single press has to store false.
  world.Tap("VibrationText");
  EXPECT_FALSE(Profile::Preferences().vibration);

  // Starts from the defaults and changes just what was pressed. largeText stays at its default, so
  // a switch that also touched it would fail the comparison of the whole record.
  PreferenceData want;
  want.colourAssist = true;
  want.reducedMotion = true;
  want.effectsVolume = 35;
  want.effectsMuted = true;
  want.vibration = false;
  EXPECT_EQ(SaveSystem::LoadPreferenceData(), want);

  world.Tap("AccessibilityBackButton");
  EXPECT_FALSE(world.Get("AccessibilityPage").ShownInHierarchy());
  EXPECT_TRUE(world.Get("SettingsPage").ShownInHierarchy());

  // A new scene shows what is stored.
  Open();
  OpenPage();
  EXPECT_TRUE(Checked("ColourButton"));
  EXPECT_TRUE(Checked("MotionButton"));
  EXPECT_TRUE(Checked("MuteButton"));
  EXPECT_FALSE(Checked("VibrationButton"));
  // 35 and not 35.4, as the slider is set from the saved whole number.
  EXPECT_FLOAT_EQ(world.Get("EffectsSlider").slider->value, 35);
  EXPECT_EQ(SaveSystem::LoadPreferenceData(), want) << "showing the stored volume saves nothing new";
}

// The language is picked after the scene was loaded, so the card on the settings page and the page
// behind it must both follow a change made while running.
TEST_F(AccessibilityPage, SpeaksThePageLanguage) {
  Open();
  world.Tap("LanguageDropdown");
  world.Tap("LanguageOption4");
  world.Step();
  ASSERT_FALSE(world.Get("LanguageList").ShownInHierarchy());
  EXPECT_EQ(world.Get("AccessibilityCard").FindPath("Title")->text->text, accesstext::kTitle[kDe]);
  EXPECT_EQ(world.Get("AccessibilityAbout").text->text, accesstext::kOpen[kDe]);
  EXPECT_EQ(ui::LabelOf(world.Get("AccessibilityButton")).text->text, accesstext::kOpenButton[kDe]);
  OpenPage();
  EXPECT_EQ(world.Get("AccessibilityTitle").text->text, accesstext::kTitle[kDe]);
  EXPECT_EQ(world.Get("LargeTextText").text->text, accesstext::kLargeText[kDe]);
  EXPECT_EQ(world.Get("LargeTextNote").text->text, accesstext::kLargeTextNote[kDe]);
  EXPECT_EQ(world.Get("ColourText").text->text, accesstext::kColourAssist[kDe]);
  EXPECT_EQ(world.Get("ColourNote").text->text, accesstext::kColourAssistNote[kDe]);
  EXPECT_EQ(world.Get("MotionText").text->text, accesstext::kReducedMotion[kDe]);
  EXPECT_EQ(world.Get("VibrationText").text->text, accesstext::kVibration[kDe]);
}

// Larger text is saved, and the scene is built again at the new size with the page open where
// the player left it; a scene built later (a game started again) takes the stored size.
TEST_F(AccessibilityPage, LargerTextBuildsTheSceneAgainWithThePageOpen) {
  Open();
  OpenPage();
  EXPECT_FALSE(Checked("LargeTextButton"));
  // The normal size, from which the factor 1.25 below is measured.
  EXPECT_FLOAT_EQ(world.Get("MotionText").text->fontSize, style::kBody);

  // The order matters: each pass presses the same switch once, so the second starts from the large
  // text the first one left.
  struct Case {
    bool large;
    float body;
  } cases[] = {{true, style::kBody * 1.25f}, {false, style::kBody}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.large ? "larger" : "normal again");
    // Taken before the press, so that a rebuild at any moment from the press to the end of the
    // Step counts.
    const std::uint64_t before = world.rt->sceneGeneration();
    world.Tap("LargeTextText");
    EXPECT_EQ(Profile::Preferences().largeText, c.large);
    EXPECT_EQ(SaveSystem::LoadPreferenceData().largeText, c.large);
    EXPECT_EQ(world.rt->services().largeText, c.large);
    // What the press stores is checked before this Step, what the new scene shows after it.
    // Objects are looked up by name again each time, since a reference taken earlier may belong to
    // the replaced scene.
    world.Step();
    EXPECT_GT(world.rt->sceneGeneration(), before) << "the scene is built again";
    ASSERT_TRUE(world.Get("AccessibilityPage").ShownInHierarchy()) << "and the page opens in it";
    EXPECT_EQ(Checked("LargeTextButton"), c.large);
    EXPECT_TRUE(world.rt->Reaches(world.Get("LargeTextButton"))) << "at the switch";
    EXPECT_FLOAT_EQ(world.Get("MotionText").text->fontSize, c.body);
    EXPECT_FLOAT_EQ(world.Get("AccessibilityCard").FindPath("Title")->text->fontSize, c.body);
    // Back leads to the settings page scrolled as it was, at the page's card.
    world.Tap("AccessibilityBackButton");
    EXPECT_TRUE(world.Get("SettingsPage").ShownInHierarchy());
    EXPECT_TRUE(world.rt->Reaches(world.Get("AccessibilityButton")));
    // Pressed without scrolling, unlike in OpenPage, and it leaves the page open for the next
    // pass, which begins by tapping its switch.
    world.Tap("AccessibilityButton");
    ASSERT_TRUE(world.Get("AccessibilityPage").ShownInHierarchy());
  }
  PreferenceData want;
  EXPECT_EQ(SaveSystem::LoadPreferenceData(), want) << "only the text size changed, and back";
}

}  // namespace
}  // namespace tav
