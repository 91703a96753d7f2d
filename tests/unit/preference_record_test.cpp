// The game's own record beside the five: preferences.data, written by the same codec through the
// same atomic replace, kept aside when damaged, read by older and newer games alike, and carried
// by the records archive, whose older form without it still restores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/profile.h"
#include "persistence/nrbf_writer.h"
#include "persistence/record_archive.h"
#include "persistence/record_codec.h"
#include "persistence/record_json.h"
#include "persistence/save_system.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using nrbf::BinaryType;
using nrbf::PrimitiveType;

class PreferenceRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveSystem::ResetForTests(dir.str(), [this](std::string_view line) { log.emplace_back(line); });
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static PreferenceData Changed() {
    PreferenceData p;
    p.colourAssist = true;
    p.largeText = true;
    p.effectsVolume = 35;
    p.vibration = false;
    p.compareWithOthers = true;
    p.installId = std::string("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    return p;
  }
  testing::TempDir dir;
  std::vector<std::string> log;
};

TEST_F(PreferenceRecordTest, ItsOwnFileBesideTheFiveLoadsBackEqual) {
  EXPECT_EQ(SaveSystem::preferenceDataPath(), dir.str() + "/preferences.data");
  EXPECT_EQ(SaveSystem::LoadPreferenceData(), PreferenceData{});
  EXPECT_TRUE(Files().empty()) << "loading writes nothing";
  SaveSystem::SavePreferenceData(Changed());
  EXPECT_EQ(Files(), std::vector<std::string>{"preferences.data"}) << "no temporary file is left";
  EXPECT_EQ(SaveSystem::LoadPreferenceData(), Changed());
  const std::string bytes = testing::ReadFile(dir.path() / "preferences.data");
  EXPECT_EQ(bytes, EncodeRecord(Changed()));
  Decoded<AnyRecord> any = DecodeAnyRecord(bytes);
  ASSERT_TRUE(any) << any.error;
  EXPECT_EQ(RecordClassName(*any.value), "PreferenceData");
  // A null install id stays null.
  PreferenceData none;
  none.installId = std::nullopt;
  SaveSystem::SavePreferenceData(none);
  EXPECT_EQ(SaveSystem::LoadPreferenceData().installId, std::nullopt);
  EXPECT_TRUE(log.empty());
}

TEST_F(PreferenceRecordTest, ADamagedFileIsKeptAsideAndTheDefaultsGoOn) {
  const std::string good = EncodeRecord(Changed());
  for (std::string bad : {good.substr(0, good.size() / 2), std::string("not a record"), EncodeRecord(SettingData{})}) {
    testing::WriteFile(dir.path() / "preferences.data", bad);
    EXPECT_EQ(SaveSystem::LoadPreferenceData(), PreferenceData{});
    EXPECT_FALSE(fs::exists(dir.path() / "preferences.data"));
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"preferences.data.corrupt", "preferences.data.corrupt.1",
                                               "preferences.data.corrupt.2"}));
  EXPECT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("preferences.data is damaged"), std::string::npos) << log[0];
}

// A message of the game's own record with the given members, each written by `values`.
std::string Message(const std::vector<nrbf::MemberSpec>& members, const std::function<void(nrbf::Writer&)>& values) {
  nrbf::Writer w;
  w.Header(1);
  w.Library(2, kRecordLibraryName);
  w.ClassHeader(1, "PreferenceData", members, 2);
  values(w);
  w.End();
  return w.take();
}

TEST_F(PreferenceRecordTest, FieldsAnOlderGameLackedAreDefaultsAndFieldsOfANewerOneArePassedOver) {
  // An older game knew two of the fields.
  const std::string older = Message({{"largeText", BinaryType::Primitive, PrimitiveType::Boolean},
                                     {"effectsVolume", BinaryType::Primitive, PrimitiveType::Int32}},
                                    [](nrbf::Writer& w) {
                                      w.Bool(true);
                                      w.Int32(40);
                                    });
  PreferenceData want;
  want.largeText = true;
  want.effectsVolume = 40;
  Decoded<PreferenceData> d = DecodeRecord<PreferenceData>(older);
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(*d.value, want);
  // A newer one wrote one more, in front.
  const std::string newer = Message({{"streakDays", BinaryType::Primitive, PrimitiveType::Int32},
                                     {"vibration", BinaryType::Primitive, PrimitiveType::Boolean}},
                                    [](nrbf::Writer& w) {
                                      w.Int32(12);
                                      w.Bool(false);
                                    });
  d = DecodeRecord<PreferenceData>(newer);
  ASSERT_TRUE(d) << d.error;
  EXPECT_FALSE(d.value->vibration);
  // A known field of the wrong type is damage.
  const std::string wrong = Message({{"vibration", BinaryType::Primitive, PrimitiveType::Int32}},
                                    [](nrbf::Writer& w) { w.Int32(1); });
  EXPECT_FALSE(DecodeRecord<PreferenceData>(wrong));
  // A volume a hand-edited file holds outside 0..100 is read as the nearest end.
  for (auto [stored, read] : {std::pair{-5, 0}, {250, 100}, {0, 0}, {100, 100}}) {
    PreferenceData p;
    p.effectsVolume = stored;
    testing::WriteFile(dir.path() / "preferences.data", EncodeRecord(p));
    EXPECT_EQ(SaveSystem::LoadPreferenceData().effectsVolume, read) << stored;
  }
}

TEST_F(PreferenceRecordTest, TheSaveToolReadsAndWritesItAsJson) {
  const std::string json = RecordToJson(AnyRecord{Changed()}).dump();
  EXPECT_EQ(json,
            "{\"class\":\"PreferenceData\",\"colourAssist\":true,\"reducedMotion\":false,\"largeText\":true,"
            "\"effectsVolume\":35,\"effectsMuted\":false,\"vibration\":false,\"compareWithOthers\":true,"
            "\"installId\":\"0f1e2d3c4b5a69788796a5b4c3d2e1f0\"}");
  Decoded<std::string> bytes = RecordFileFromJson(json);
  ASSERT_TRUE(bytes) << bytes.error;
  EXPECT_EQ(*bytes.value, EncodeRecord(Changed()));
  EXPECT_FALSE(RecordFileFromJson("{\"class\":\"PreferenceData\",\"colourAssist\":true}")) << "every field is given";
}

std::vector<std::string> Names(const std::string& zip) {
  ZipRead read = ReadStoredZip(zip);
  std::vector<std::string> names;
  for (const ArchiveFile& f : read.files) names.push_back(f.name);
  return names;
}

TEST_F(PreferenceRecordTest, TheArchiveCarriesItAndAnOlderArchiveWithoutItStillRestores) {
  const std::vector<std::string> five = {"menu.data", "achievements.data", "setting.data", "interstitial.data",
                                         "dailyReactionPlatformer.data"};
  // Never saved: the archive holds the five, as it always did.
  const std::string older = PackRecords();
  EXPECT_EQ(Names(older), five);

  Profile::SavePreferences(Changed());
  const std::string now = PackRecords();
  std::vector<std::string> six = five;
  six.push_back("preferences.data");
  EXPECT_EQ(Names(now), six);

  // Played on, then the archive with it restores it.
  PreferenceData other;
  other.reducedMotion = true;
  Profile::SavePreferences(other);
  std::string detail;
  ASSERT_EQ(RestoreRecords(now, &detail), RestoreResult::Restored) << detail;
  EXPECT_EQ(Profile::Preferences(), Changed());

  // An archive made before the game had it restores the five and leaves it as it is.
  SettingData s;
  s.repeatTraining = 11;
  SaveSystem::SaveSettingData(s);
  ASSERT_EQ(RestoreRecords(older, &detail), RestoreResult::Restored) << detail;
  EXPECT_EQ(SaveSystem::LoadSettingData(), SettingData{});
  EXPECT_EQ(Profile::Preferences(), Changed());

  // Damaged in the archive, or there twice: nothing is replaced.
  ZipRead read = ReadStoredZip(now);
  std::vector<ArchiveFile> damaged = read.files, twice = read.files;
  damaged.back().bytes = "not a record";
  twice.push_back(read.files.back());
  SaveSystem::SaveSettingData(s);
  Profile::SavePreferences(other);
  EXPECT_EQ(RestoreRecords(WriteStoredZip(damaged), &detail), RestoreResult::Damaged);
  EXPECT_NE(detail.find("preferences.data"), std::string::npos) << detail;
  EXPECT_EQ(RestoreRecords(WriteStoredZip(twice), &detail), RestoreResult::Foreign);
  EXPECT_EQ(SaveSystem::LoadSettingData(), s);
  EXPECT_EQ(Profile::Preferences(), other);
}

}  // namespace
}  // namespace tav
