#pragma once
// The statistics page of one level, opened from its history page, and the skill profile opened
// from there: what the round log says about how steady the player is, whether they improve and
// where they are strong. Each shows at once with its captions and reads the log once, in the
// frame after the one it first showed in (a few thousand rows of counts and the level's last
// attempts through its index), and never again while it is shown.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "common/score_service.h"
#include "menu/level_stats.h"
#include "menu/skill_profile.h"
#include "persistence/round_stats.h"

namespace tav {

class StatsPage : public Component {
 public:
  static constexpr int kClipMarks = 3;  // at most 5 % of the chart's 60 points lie above its scale
  static constexpr int kMedianPoints = 20;  // the moving median's line, drawn through this many

  // Set in the scene.
  Object* page = nullptr;
  Object* levelName = nullptr;
  Object* figures = nullptr;  // everything read from the log
  Object* empty = nullptr;    // shown instead where no log is kept yet
  std::array<Object*, 3> tileValues{};  // best, median, mean
  std::array<Object*, 3> tileMore{};    // "3 more" under a tile without its value yet
  Object* bandText = nullptr;           // the 10-90 % band
  Object* consistencyText = nullptr;
  Object* trendText = nullptr;
  Object* chartTitle = nullptr;
  Object* chartArea = nullptr;    // the chart's drawing area; the line and the marks are its children
  Object* chartPoints = nullptr;  // Picture::Chart: every attempt
  Object* chartMedian = nullptr;  // Picture::Chart: the moving median
  Object* chartTarget = nullptr;  // the target as a line across, anchored to the area's lower edge
  Object* chartTargetText = nullptr;
  Object* clippedText = nullptr;
  std::vector<Object*> clipMarks;  // kClipMarks triangles at the top of the area
  Object* roundsTitle = nullptr;
  Object* failsText = nullptr;
  Object* barsArea = nullptr;
  std::vector<Object*> bars;  // LevelStats::kBins, anchored to the area's lower edge
  Object* medianMark = nullptr;
  Object* medianText = nullptr;
  Object* binsFrom = nullptr;
  Object* binsTo = nullptr;
  // The rounds panel's switch to the group's players' best results and back: shown only while
  // the player compares with a group's service.
  Object* playersButton = nullptr;
  Object* playersLabel = nullptr;
  Object* playersNote = nullptr;  // asking, too few players, no answer
  std::array<Object*, kDayParts> dayValues{};
  // The profile page and its parts.
  Object* profilePage = nullptr;
  Object* profileFigures = nullptr;
  Object* profileEmpty = nullptr;
  Object* radarNow = nullptr;    // Picture::Chart, a closed line through the six scores
  Object* radarMonth = nullptr;  // the same a month ago
  std::array<Object*, kSkills> skillScores{};
  std::array<Object*, kSkills> skillChanges{};
  Object* dailyRuns = nullptr;
  Object* dailyRecord = nullptr;
  Object* recordChart = nullptr;  // Picture::Chart: the record after each raise
  // Texts that only change with the language: the menu sets them with its own (Menu::sceneTexts).
  std::vector<std::pair<Object*, const Localized*>> texts;
  Object* sourceTitle = nullptr;  // the history page's title: the level's name
  std::vector<const Localized*> levelNames;  // every level's name in id order, for the rounds' CSV
  // The round log to read; empty: the one the game keeps (RoundLog::Active()).
  std::string logPath;

  void ListBindings(Bindings& b) const override;
  void Update(float dt) override;

  // Bound to the scene's controls.
  void Open(int levelId);
  void Close();
  void OpenProfile();
  void CloseProfile();
  // Puts every round of the level on the clipboard as CSV (the round export's), with a notice.
  void CopyRounds(int levelId);
  // Switches the rounds panel between the player's rounds and the group's players (asked for the
  // first time it is shown for a level).
  void TogglePlayers();
  bool showingPlayers() const { return playersShown_; }
  // Whether a page has shown but not yet read its figures.
  bool reading() const { return statsDue_.due || profileDue_.due; }

  const LevelStats& stats() const { return stats_; }
  const SkillProfile& profile() const { return profile_; }
  int levelId() const { return levelId_; }

 private:
  // A page that has opened and reads its figures once it has shown.
  struct Due {
    bool due = false;
    bool shown = false;
  };
  RoundStatsReader* Reader();
  void LoadStats();
  void LoadProfile();
  void ShowStats(int lang);
  void ShowChart(int lang);
  void ShowHistogram(int lang);
  void ShowPlayers(int lang);
  // Shows a bar for each count (in `slots` equal slots across the area), the tallest full height.
  void ShowBars(const std::vector<std::int64_t>& counts, std::size_t slots);
  // Places the median's mark on the bars at `share` (0..1 of the bars' width) with its text.
  void MarkMedian(float share, const std::string& text);
  void ShowProfile(int lang);

  std::unique_ptr<RoundStatsReader> reader_;
  std::string readerPath_;
  LevelStats stats_;
  SkillProfile profile_;
  DailyStats daily_;
  int levelId_ = 0;
  Due statsDue_, profileDue_;
  bool playersShown_ = false;
  bool playersAsked_ = false;
  std::uint64_t playersAsk_ = 0;  // the opening an answer about the players belongs to
  std::optional<PlayersHistogram> players_;
};

// The skills around the radar from the top, clockwise: the long names above and below.
inline constexpr std::array<Skill, kSkills> kRadarOrder = {Skill::Attention, Skill::Reaction,    Skill::Memory,
                                                           Skill::Perception, Skill::Calculation, Skill::Timing};

// The radar's point for slot k (0 at the top, clockwise) at `score`, in 0..1 of a square.
Vec2 RadarPoint(int k, float score);


}  // namespace tav
