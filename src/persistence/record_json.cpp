#include "persistence/record_json.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_set>
#include <vector>

#include "persistence/record_files.h"

namespace tav {

using nlohmann::ordered_json;

namespace {

ordered_json Nullable(const NullableString& s) { return s ? ordered_json(*s) : ordered_json(nullptr); }

ordered_json Texts(const std::vector<NullableString>& v) {
  ordered_json a = ordered_json::array();
  for (const NullableString& s : v) a.push_back(Nullable(s));
  return a;
}

ordered_json Ints(const std::vector<std::int32_t>& v) {
  ordered_json a = ordered_json::array();
  for (std::int32_t x : v) a.push_back(x);
  return a;
}

ordered_json ToJson(const SettingData& d) {
  ordered_json j;
  j["class"] = "SettingData";
  j["repeatTraining"] = d.repeatTraining;
  j["countdown"] = d.countdown;
  j["language"] = Nullable(d.language);
  return j;
}
ordered_json ToJson(const MenuData& d) {
  ordered_json j;
  j["class"] = "MenuData";
  j["levelsUnlocked"] = Ints(d.levelsUnlocked);
  j["levelsDone"] = Ints(d.levelsDone);
  return j;
}
ordered_json ToJson(const AchievementsData& d) {
  ordered_json j;
  j["class"] = "AchievementsData";
  j["achievementsTexts"] = Texts(d.achievementsTexts);
  j["achievementsSortingIds"] = Ints(d.achievementsSortingIds);
  j["levelIds"] = Ints(d.levelIds);
  return j;
}
ordered_json ToJson(const InterstitialData& d) {
  ordered_json j;
  j["class"] = "InterstitialData";
  j["adFrequency"] = d.adFrequency;
  j["menuVisitsFromGameSinceLastInterstitial"] = d.menuVisitsFromGameSinceLastInterstitial;
  return j;
}
ordered_json ToJson(const DailyReactionPlatformerData& d) {
  ordered_json j;
  j["class"] = "DailyReactionPlatformerData";
  j["runsLeft"] = d.runsLeft;
  j["lastTimeWhenPlayerGot2RunsLeft"] = Nullable(d.lastTimeWhenPlayerGot2RunsLeft);
  j["recordInSeconds"] = d.recordInSeconds;
  j["canRechargeRuns"] = d.canRechargeRuns;
  return j;
}

ordered_json ToJson(const PreferenceData& d) {
  ordered_json j;
  j["class"] = "PreferenceData";
  j["colourAssist"] = d.colourAssist;
  j["reducedMotion"] = d.reducedMotion;
  j["largeText"] = d.largeText;
  j["effectsVolume"] = d.effectsVolume;
  j["effectsMuted"] = d.effectsMuted;
  j["vibration"] = d.vibration;
  j["compareWithOthers"] = d.compareWithOthers;
  j["installId"] = Nullable(d.installId);
  return j;
}

struct Bad {
  std::string what;
};

// Reads the fields of one JSON object, checking that it holds exactly the expected keys.
class Fields {
 public:
  Fields(const nlohmann::json& j, std::initializer_list<const char*> keys) : j_(j) {
    std::set<std::string> expected{"class"};
    for (const char* k : keys) expected.insert(k);
    for (const auto& item : j.items()) {
      if (expected.count(item.key()) == 0) throw Bad{"unknown key \"" + item.key() + "\""};
    }
    for (const std::string& k : expected) {
      if (!j.contains(k)) throw Bad{"missing key \"" + k + "\""};
    }
  }

  std::int32_t Int(const char* key) const { return IntOf(j_.at(key), std::string("\"") + key + "\""); }
  bool Bool(const char* key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_boolean()) throw Bad{std::string("\"") + key + "\" must be true or false"};
    return v.get<bool>();
  }
  NullableString Text(const char* key) const { return TextOf(j_.at(key), std::string("\"") + key + "\""); }
  std::vector<std::int32_t> Ints(const char* key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_array()) throw Bad{std::string("\"") + key + "\" must be an array of integers"};
    std::vector<std::int32_t> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(IntOf(v[i], std::string("\"") + key + "\"[" + std::to_string(i) + "]"));
    return out;
  }
  std::vector<NullableString> Texts(const char* key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_array()) throw Bad{std::string("\"") + key + "\" must be an array of strings or nulls"};
    std::vector<NullableString> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(TextOf(v[i], std::string("\"") + key + "\"[" + std::to_string(i) + "]"));
    return out;
  }

 private:
  static std::int32_t IntOf(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number_integer()) throw Bad{what + " must be an integer"};
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) throw Bad{what + " " + v.dump() + " is outside int32"};
      return static_cast<std::int32_t>(u);
    }
    const auto s = v.get<std::int64_t>();
    if (s < lo || s > hi) throw Bad{what + " " + v.dump() + " is outside int32"};
    return static_cast<std::int32_t>(s);
  }
  static NullableString TextOf(const nlohmann::json& v, const std::string& what) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) throw Bad{what + " must be a string or null"};
    return v.get<std::string>();
  }

  const nlohmann::json& j_;
};

struct DuplicateKey {
  std::string key;
};

// Parses JSON text, refusing a key given twice in one object (the last one would win unseen).
nlohmann::json ParseStrict(std::string_view text) {
  std::vector<std::unordered_set<std::string>> open;
  return nlohmann::json::parse(text, [&open](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start) {
      open.emplace_back();
    } else if (event == E::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == E::key && !open.empty()) {
      std::string key = parsed.get<std::string>();
      if (!open.back().insert(key).second) throw DuplicateKey{std::move(key)};
    }
    return true;
  });
}

}  // namespace

ordered_json RecordToJson(const AnyRecord& record) {
  return std::visit([](const auto& r) { return ToJson(r); }, record);
}

Decoded<AnyRecord> RecordFromJson(const nlohmann::json& j) {
  Decoded<AnyRecord> out;
  try {
    if (!j.is_object()) throw Bad{"the record must be a JSON object"};
    if (!j.contains("class")) throw Bad{"missing key \"class\""};
    if (!j["class"].is_string()) throw Bad{"\"class\" must be a string"};
    const std::string cls = j["class"].get<std::string>();
    if (cls == "SettingData") {
      Fields f(j, {"repeatTraining", "countdown", "language"});
      SettingData d;
      d.repeatTraining = f.Int("repeatTraining");
      d.countdown = f.Bool("countdown");
      d.language = f.Text("language");
      out.value = d;
    } else if (cls == "MenuData") {
      Fields f(j, {"levelsUnlocked", "levelsDone"});
      MenuData d;
      d.levelsUnlocked = f.Ints("levelsUnlocked");
      d.levelsDone = f.Ints("levelsDone");
      out.value = d;
    } else if (cls == "AchievementsData") {
      Fields f(j, {"achievementsTexts", "achievementsSortingIds", "levelIds"});
      AchievementsData d;
      d.achievementsTexts = f.Texts("achievementsTexts");
      d.achievementsSortingIds = f.Ints("achievementsSortingIds");
      d.levelIds = f.Ints("levelIds");
      out.value = d;
    } else if (cls == "InterstitialData") {
      Fields f(j, {"adFrequency", "menuVisitsFromGameSinceLastInterstitial"});
      InterstitialData d;
      d.adFrequency = f.Int("adFrequency");
      d.menuVisitsFromGameSinceLastInterstitial = f.Int("menuVisitsFromGameSinceLastInterstitial");
      out.value = d;
    } else if (cls == "DailyReactionPlatformerData") {
      Fields f(j, {"runsLeft", "lastTimeWhenPlayerGot2RunsLeft", "recordInSeconds", "canRechargeRuns"});
      DailyReactionPlatformerData d;
      d.runsLeft = f.Int("runsLeft");
      d.lastTimeWhenPlayerGot2RunsLeft = f.Text("lastTimeWhenPlayerGot2RunsLeft");
      d.recordInSeconds = f.Int("recordInSeconds");
      d.canRechargeRuns = f.Bool("canRechargeRuns");
      out.value = d;
    } else if (cls == "PreferenceData") {
      Fields f(j, {"colourAssist", "reducedMotion", "largeText", "effectsVolume", "effectsMuted", "vibration",
                   "compareWithOthers", "installId"});
      PreferenceData d;
      d.colourAssist = f.Bool("colourAssist");
      d.reducedMotion = f.Bool("reducedMotion");
      d.largeText = f.Bool("largeText");
      d.effectsVolume = f.Int("effectsVolume");
      d.effectsMuted = f.Bool("effectsMuted");
      d.vibration = f.Bool("vibration");
      d.compareWithOthers = f.Bool("compareWithOthers");
      d.installId = f.Text("installId");
      out.value = d;
    } else {
      throw Bad{"\"class\" \"" + cls + "\" is none of SettingData, MenuData, AchievementsData, InterstitialData, DailyReactionPlatformerData, PreferenceData"};
    }
  } catch (const Bad& b) {
    out.error = b.what;
  }
  return out;
}

Decoded<std::string> RecordFileFromJson(std::string_view text) {
  Decoded<std::string> out;
  // The JSON reader takes a NUL byte for the end of the text, so whatever follows one would pass
  // unread; no JSON text holds one raw (inside a string it is written \u0000).
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    out.error = "the input holds a NUL byte at offset " + std::to_string(nul) + "; JSON text has none";
    return out;
  }
  nlohmann::json j;
  try {
    j = ParseStrict(text);
  } catch (const DuplicateKey& d) {
    out.error = "the key \"" + d.key + "\" is given twice";
    return out;
  } catch (const nlohmann::json::out_of_range& e) {
    out.error = std::string("the input holds a number out of range (") + e.what() + ")";
    return out;
  } catch (const nlohmann::json::exception& e) {
    out.error = std::string("the input is no JSON object: ") + e.what();
    return out;
  } catch (const std::bad_alloc&) {
    out.error = "the input is too large to read";
    return out;
  }
  Decoded<AnyRecord> record = RecordFromJson(j);
  if (!record) {
    out.error = std::move(record.error);
    return out;
  }
  std::string bytes;
  try {
    bytes = EncodeRecord(*record.value);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  // What is written is what the game reads back, or it is not written at all.
  if (bytes.size() > kMaxRecordFileSize) {
    out.error = "the record would take " + std::to_string(bytes.size()) + " bytes, more than the game reads (" +
                std::to_string(kMaxRecordFileSize) + ")";
    return out;
  }
  Decoded<AnyRecord> back = DecodeAnyRecord(bytes);
  if (!back || !(*back.value == *record.value)) {
    out.error = "the game could not read this record back" + (back ? std::string() : " (" + back.error + ")");
    return out;
  }
  out.value = std::move(bytes);
  return out;
}

}  // namespace tav
