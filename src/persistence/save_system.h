#pragma once
// Loads and saves the five records, and the game's own preferences beside them, under the data
// directory. Its paths are fixed at the first
// use. A missing file loads as the record's defaults; a damaged one loads as the defaults too,
// is moved aside as NAME.corrupt (NAME.corrupt.1, ... never over an older one), and one line goes
// to the damage log. A save writes a temporary file of its own, flushes it and renames it over the
// old one.
//
// One process owns a data directory (ClaimDataDirectory): another that finds it owned loads the
// records but saves nothing, moves nothing aside. A record that cannot be read, or a directory, a
// FIFO, a device or a link where a record belongs, loads as the defaults and is not saved over,
// so nothing the player did is replaced by the defaults. Every problem is logged once per record
// and cause in a run, and the first save that does not happen, for each reason, is told to the
// problem sink (the game shows it on screen).

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "persistence/record_types.h"

namespace tav {

class SaveSystem {
 public:
  using LogSink = std::function<void(std::string_view)>;

  // Why a save did not happen.
  enum class SaveProblem {
    NotOwner,  // another process owns the data directory
    Failed,    // the file could not be written, or may not be written over
  };
  using ProblemSink = std::function<void(SaveProblem)>;

  // Called by the app before the first load or save; later calls do not move the paths.
  static void Configure(const std::string& dataDirectory, LogSink damageLog);
  // Test-only: points every path at a new directory, whatever was used before, and forgets the
  // ownership, the problems reported and the problem sink.
  // Without either call there is no data directory: loads give the defaults, saves do nothing,
  // the paths are empty, and the first use says so once on stderr.
  static void ResetForTests(const std::string& dataDirectory, LogSink damageLog = {});
  // Test-only: back to the state before any use, with no data directory.
  static void UnconfigureForTests();

  enum class Ownership { Owner, OtherOwner, Unlocked };
  struct Claim {
    Ownership ownership = Ownership::Unlocked;
    std::string message;  // for OtherOwner and Unlocked: one line that says what it means
  };
  // Takes the data directory's lock for the rest of the process, waiting up to `wait` for another
  // owner to let it go. The owner removes what saves cut short left behind. Another owner: this
  // process saves nothing. No lock to be had (something else at the lock file's name, a file of
  // another user, a read-only place): this process saves nothing either. Before every write the
  // owner checks that its lock file is still the one at the name (see DirectoryLock::Recheck).
  static Claim ClaimDataDirectory(std::chrono::milliseconds wait = std::chrono::milliseconds{0});
  // False when another process owns the data directory, or its lock cannot be held.
  static bool Saving();
  // Told once per problem and run, when a save does not happen.
  static void OnSaveProblem(ProblemSink sink);

  // Each save says whether the record file now holds the record (false: it was not written,
  // and the problem was logged and told).
  static SettingData LoadSettingData();
  static bool SaveSettingData(const SettingData& data);
  static MenuData LoadMenuData();
  static bool SaveMenuData(const MenuData& data);
  static AchievementsData LoadAchievementsData();
  static bool SaveAchievementsData(const AchievementsData& data);
  static InterstitialData LoadInterstitialData();
  static bool SaveInterstitialData(const InterstitialData& data);
  static DailyReactionPlatformerData LoadDailyReactionPlatformerData();
  static bool SaveDailyReactionPlatformerData(const DailyReactionPlatformerData& data);
  // The game's own record, "preferences.data", kept as the five are.
  static PreferenceData LoadPreferenceData();
  static bool SavePreferenceData(const PreferenceData& data);

  static const std::string& menuDataPath();
  static const std::string& achievementsDataPath();
  static const std::string& settingDataPath();
  static const std::string& interstitialDataPath();
  static const std::string& dailyReactionPlatformerDataPath();
  static const std::string& preferenceDataPath();
};

}  // namespace tav
