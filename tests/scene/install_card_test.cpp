// The settings page's card for installing the game: only where the platform may offer it, shown
// only while it does, taking no room in the page's list while hidden, in the page's language.

#include <gtest/gtest.h>

#include "scene/ad_world.h"
#include "scenes/settings_page.h"
#include "settings/install_texts.h"
#include "settings/settings_ui.h"
#include "ui/style.h"

namespace tav {
namespace {

using testing::AdWorld;

struct FakeInstall final : AppInstall {
  bool offered = false;
  int installs = 0;
  bool Offered() override { return offered; }
  // The browser's dialog uses its offer up, whatever the player answers there.
  void Install() override {
    ++installs;
    offered = false;
  }
};

class InstallCardTest : public ::testing::Test {
 protected:
  void Open(AppInstall* platformInstall) {
    world.rt->services().install = platformInstall;
    world.rt->RegisterScene("Menu", [](Scene& s) { AddSettingsPage(s, s.root()); });
    world.Load("Menu");
    world.Get("SettingsPage").SetShown(true);
    world.Step();
  }
  float ListLength() { return world.rt->activeScene()->FindComponent<SettingsUI>()->view.cardColumn.rect.size.y; }
  bool CardShown() {
    Object* card = world.Find("InstallCard");
    return card && card->ShownInHierarchy();
  }

  AdWorld world;
  FakeInstall install;
};

TEST_F(InstallCardTest, APlatformThatNeverOffersInstallingHasNoCard) {
  Open(nullptr);
  EXPECT_EQ(world.Find("InstallCard"), nullptr);
}

// The offer comes late, is used, and may come again: the card follows it, and the list is as long
// as its shown cards.
TEST_F(InstallCardTest, TheCardFollowsTheOfferAndTheListItsLength) {
  Open(&install);
  // Without the card the list ends under the card before it.
  Object& before = world.Get("AccessibilityCard");
  const float without = -before.rect.position.y + before.rect.size.y / 2 + style::kSpaceM;
  ASSERT_NE(world.Find("InstallCard"), nullptr);
  EXPECT_FALSE(CardShown());
  EXPECT_FLOAT_EQ(ListLength(), without);
  EXPECT_FALSE(world.Get("InstallCardShadow").shownSelf());

  install.offered = true;
  world.Step();
  ASSERT_TRUE(CardShown());
  EXPECT_TRUE(world.Get("InstallCardShadow").shownSelf());
  const float with = ListLength();
  EXPECT_GT(with, without + 300);
  // The card is the list's last, inside its length.
  Object& card = world.Get("InstallCard");
  EXPECT_NEAR(-card.rect.position.y + card.rect.size.y / 2, with - style::kSpaceM, 1.0f);

  // At the end of the list, where the player scrolls to it.
  Object& list = *world.rt->activeScene()->FindComponent<SettingsUI>()->view.cardColumn.parent();
  list.scroll->ScrollBy(list, 1e5f);
  world.Step();
  world.Tap("InstallButton");
  world.Step();
  EXPECT_EQ(install.installs, 1);
  EXPECT_FALSE(CardShown());
  EXPECT_FLOAT_EQ(ListLength(), without);

  // Offered again (the player said no in the browser's dialog, and it offers once more).
  install.offered = true;
  world.Step();
  EXPECT_TRUE(CardShown());
  EXPECT_FLOAT_EQ(ListLength(), with);
}

TEST_F(InstallCardTest, TheCardSpeaksThePagesLanguage) {
  install.offered = true;
  SettingData settings;
  settings.language = "de";
  SaveSystem::SaveSettingData(settings);
  Open(&install);
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(world.Get("InstallCard").FindPath("Title")->text->text, installtext::kTitle[kDe]);
  EXPECT_EQ(world.Get("InstallText").text->text, installtext::kText[kDe]);
  EXPECT_EQ(world.Get("InstallButton").FindPath("Label")->text->text, installtext::kButton[kDe]);
}

}  // namespace
}  // namespace tav
