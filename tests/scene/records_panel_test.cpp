// The settings page's records panel: only where the platform can hand the records over, in the
// player's language, and a notice for each way an upload can end.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "scene/ad_world.h"
#include "scenes/settings_page.h"
#include "settings/records_texts.h"

namespace tav {
namespace {

using testing::AdWorld;

struct FakeTransfer final : RecordTransfer {
  int downloads = 0;
  std::function<void(Result)> pending;
  void Download() override { ++downloads; }
  void Upload(std::function<void(Result)> done) override { pending = std::move(done); }
  std::optional<bool> keptForGood;
  std::optional<bool> KeptForGood() override { return keptForGood; }
};

class RecordsPanelTest : public ::testing::Test {
 protected:
  void Open(bool withTransfer) {
    if (withTransfer) world.rt->services().records = &transfer;
    world.rt->RegisterScene("Menu", [](Scene& s) { AddSettingsPage(s, s.root()); });
    world.Load("Menu");
    world.Get("SettingsPage").SetShown(true);
    world.Step();
  }
  bool Noticed(std::string_view text) {
    const auto& calls = world.platform.recorder.calls;
    return std::find(calls.begin(), calls.end(), "notice " + std::string(text)) != calls.end();
  }
  std::string Label(const std::string& button) { return world.Get(button).FindPath("Label")->text->text; }

  AdWorld world;
  FakeTransfer transfer;
};

// The dialog says whether the browser keeps the records for good, and where it may clear them,
// that a download keeps them; where the platform cannot tell, it says neither.
TEST_F(RecordsPanelTest, TheDialogSaysWhetherTheRecordsAreKeptForGood) {
  Open(true);
  const std::string kept = "SettingsPage/RecordsModal/Card/KeptForGood";
  struct Case {
    std::optional<bool> forGood;
    bool shown;
    std::string_view text;
  } cases[] = {{std::nullopt, false, ""},
               {false, true, recordstext::kMayBeCleared[kEn]},
               {true, true, recordstext::kKeptForGood[kEn]}};
  for (const Case& c : cases) {
    transfer.keptForGood = c.forGood;
    world.Tap("RecordsButton");
    ASSERT_TRUE(world.Get("RecordsModal").ShownInHierarchy());
    EXPECT_EQ(world.Get(kept).ShownInHierarchy(), c.shown);
    if (c.shown) {
      EXPECT_EQ(world.Get(kept).text->text, c.text);
    }
    world.Get("RecordsModal").SetShown(false);
    world.Step();
  }
}

TEST_F(RecordsPanelTest, APlatformThatCannotHandFilesOverShowsNoRecordsControl) {
  Open(false);
  EXPECT_EQ(world.Find("RecordsButton"), nullptr);
  EXPECT_EQ(world.Find("RecordsModal"), nullptr);
}

TEST_F(RecordsPanelTest, DownloadAndUploadSpeakThePlayersLanguage) {
  SettingData s;
  s.language = "de";
  SaveSystem::SaveSettingData(s);
  Open(true);
  ASSERT_TRUE(world.Get("RecordsButton").ShownInHierarchy());
  EXPECT_FALSE(world.Get("RecordsModal").ShownInHierarchy());
  world.Tap("RecordsButton");
  ASSERT_TRUE(world.Get("RecordsModal").ShownInHierarchy());
  EXPECT_EQ(world.Get("SettingsPage/RecordsModal/Card/Title").text->text, "Meine Daten");
  EXPECT_EQ(Label("SettingsPage/RecordsModal/Card/DownloadButton"), "Daten herunterladen");

  world.Tap("SettingsPage/RecordsModal/Card/DownloadButton");
  EXPECT_EQ(transfer.downloads, 1);
  EXPECT_TRUE(Noticed(recordstext::kDownloaded[kDe]));

  // A refused file leaves the dialog open with the reason; each way has its own words.
  world.Tap("SettingsPage/RecordsModal/Card/UploadButton");
  ASSERT_TRUE(transfer.pending);
  struct Case {
    RecordTransfer::Result result;
    const Localized& text;
  } refusals[] = {{RecordTransfer::Result::TooLarge, recordstext::kTooLarge},
                  {RecordTransfer::Result::Foreign, recordstext::kForeign},
                  {RecordTransfer::Result::Damaged, recordstext::kDamaged},
                  {RecordTransfer::Result::Failed, recordstext::kFailed},
                  {RecordTransfer::Result::NotStored, recordstext::kNotStored}};
  std::uint64_t generation = world.rt->sceneGeneration();
  for (const Case& c : refusals) {
    transfer.pending(c.result);
    world.Step();
    EXPECT_TRUE(Noticed(c.text[kDe])) << c.text.id;
    EXPECT_TRUE(world.Get("RecordsModal").ShownInHierarchy());
  }
  EXPECT_EQ(world.rt->sceneGeneration(), generation);

  // A restored file: the scene starts again from the restored records, in their language.
  s.language = "fr";
  SaveSystem::SaveSettingData(s);
  transfer.pending(RecordTransfer::Result::Restored);
  world.Step();
  world.Step();
  EXPECT_TRUE(Noticed(recordstext::kRestored[kFr]));
  EXPECT_GT(world.rt->sceneGeneration(), generation);
}

}  // namespace
}  // namespace tav
