// tavrindo-solve: writes the scripts that play the game's levels to their targets, for the
// end-to-end tests and the page's whole-game test. It plays the game headless inside itself, with
// a fixed seed, and reads each round off the objects on screen before it writes the lines that
// answer it; every file it writes has been played through before it is written.
//
//   tavrindo-solve game DIR [--seed N]
//       START.script (a fresh install: three rounds an attempt, no countdown, Level1 from the
//       menu), one LevelN.script per level (its start panel, three rounds that reach the target,
//       its end panel's Next into the next level) and GAME.script (all of them in order).
//   tavrindo-solve attempt SCENE [--seed N] [--rounds N]
//       On standard output, the rounds of an attempt at SCENE opened on a fresh install (the
//       countdown on): each waits for the countdown to come and go, then answers. The attempt's
//       start and its end panel are the caller's.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "game_run.h"
#include "level_rules.h"
#include "levelflow/catalogue.h"
#include "os/os.h"
#include "scenes/registry.h"

namespace fs = std::filesystem;

namespace tav::solve {
namespace {

constexpr int kGameRounds = 3;

const Lines kStart = {
    "# A fresh install: the menu with only the first level open; three rounds an attempt and no",
    "# countdown on the settings page; then the first level from the menu.",
    "scene Menu",
    "expect LevelList/Content/LevelBtn1/Panel shown false",
    "expect LevelList/Content/LevelBtn2/Panel shown true",
    "tap TopBar/SettingsButton",
    "expect SettingsPage/SettingsList/Content/RepetitionsCard/Repetitions text 5",
    "tap SettingsPage/SettingsList/Content/RepetitionsCard/RepetitionsMinusButton",
    "tap SettingsPage/SettingsList/Content/RepetitionsCard/RepetitionsMinusButton",
    "expect SettingsPage/SettingsList/Content/RepetitionsCard/Repetitions text 3",
    "tap SettingsPage/SettingsList/Content/CountdownCard/CountdownButton",
    "tap SettingsPage/SettingsTopBar/SettingsBackButton",
    "expect SettingsPage shown false",
    "tap LevelList/Content/LevelBtn1",
    "frames 1",
    "scene Level1",
};

const Lines kAttemptStart = {"expect StartPanel shown true", "tap StartPanel/Card/StartButton"};
const Lines kCountdown = {"wait-until Countdown shown true 5", "wait-until Countdown shown false 5"};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A scratch directory of this run's own, removed with it.
class Scratch {
 public:
  Scratch() {
    const fs::path temp = fs::temp_directory_path();
    std::random_device random;
    for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
      const fs::path dir = temp / ("tavrindo-solve-" + std::to_string(random()));
      if (fs::create_directory(dir)) path_ = dir;  // false when it is there already
    }
    if (path_.empty()) throw SolveError("cannot make a scratch directory under " + temp.string());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // A directory PATH/NAME holding a copy of `from` (empty when `from` is empty).
  std::string Fresh(const std::string& name, const std::string& from = {}) const {
    const fs::path dir = path_ / name;
    fs::remove_all(dir);
    if (from.empty()) fs::create_directories(dir);
    else fs::copy(from, dir, fs::copy_options::recursive);
    return dir.string();
  }

 private:
  fs::path path_;
};

// The lines that answer `rounds` rounds of `level`, each begun by `roundStart`, after `before`
// has brought a game opened at `opens` on the records in `records` to the round's first frame.
Lines SolveRounds(const Scratch& scratch, const std::string& records, std::uint64_t seed, const std::string& opens,
                  const Lines& before, int number, int rounds, const Lines& roundStart) {
  const std::optional<LevelRule> rule = RuleOf(number);
  if (!rule) throw SolveError("no rule answers Level" + std::to_string(number));
  Lines answers;
  for (int round = 1; round <= rounds; ++round) {
    if (rule->known) {
      answers = answers + roundStart + rule->known(round, rounds);
      continue;
    }
    GameRun look(scratch.Fresh("look", records), seed, opens);
    try {
      look.Play(before + answers + roundStart);
      answers = answers + roundStart + rule->answer(look, round);
    } catch (const SolveError& e) {
      throw SolveError("round " + std::to_string(round) + ": " + e.what());
    }
  }
  return answers;
}

Lines LevelHead(const std::string& level) {
  return {"# " + level + ": an attempt of three rounds that reaches the target, then its end panel's Next.",
          "expect StartPanel shown true", "tap StartPanel/Card/StartButton"};
}

// The end panel: the next level unlocked and opened by Next, or after the last level nothing to
// unlock and a Next that stays locked (a tap would stop the script).
Lines LevelTail(const std::string& level, const std::string& next) {
  Lines tail{"wait-until EndPanel shown true 30", "print EndPanel/Card/EndPanelInfoText"};
  if (!next.empty())
    return tail + Lines{"expect EndPanel/Card/AchievementInfo text \"A new level was unlocked!\"",
                        "expect EndPanel/Card/NextButton enabled true",
                        "expect EndPanel/Card/NextButtonPanel shown false",
                        "tap EndPanel/Card/NextButton",
                        "frames 1",
                        "scene " + next};
  return tail + Lines{"expect EndPanel/Card/AchievementInfo text \"You have completed the level!\"",
                      "expect EndPanel/Card/NextButton enabled false",
                      "expect EndPanel/Card/NextButtonPanel shown true",
                      "frames 30",
                      "expect EndPanel/Card/NextButton enabled false",
                      "scene " + level};
}

void Write(const fs::path& file, const Lines& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << "\n";
  out.close();
  if (!out) throw SolveError("cannot write " + file.string());
}

// The levels in build order, the order their Next controls follow.
std::vector<std::string> Levels() {
  std::vector<std::string> levels;
  for (const BuiltScene& s : BuiltScenes())
    if (s.levelId >= 0) levels.emplace_back(s.scene);
  return levels;
}

// Every file is written once the whole game has played through, so a level that cannot be
// solved leaves no set of files that stops short of it.
int WriteGame(const fs::path& out, std::uint64_t seed) {
  Scratch scratch;
  const std::string records = scratch.Fresh("records");
  std::vector<std::pair<std::string, Lines>> files{{"START", kStart}};
  Lines game = kStart;
  const std::vector<std::string> levels = Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string& level = levels[i];
    // The first level opens from the menu after START.script, every other one from its scene.
    const std::string opens = i == 0 ? "Menu" : level;
    const Lines lead = i == 0 ? kStart : Lines{};
    const int number = LevelNumber(static_cast<int>(i));
    Lines file;
    try {
      file = LevelHead(level) +
             SolveRounds(scratch, records, seed, opens, lead + LevelHead(level), number, kGameRounds, {}) +
             LevelTail(level, i + 1 < levels.size() ? levels[i + 1] : "");
      GameRun play(records, seed, opens);
      play.Play(lead + file);
    } catch (const SolveError& e) {
      throw SolveError(level + ": " + e.what());
    }
    files.emplace_back(level, file);
    game = game + file;
  }
  files.emplace_back("GAME", game);
  fs::create_directories(out);
  for (const auto& [name, lines] : files) Write(out / (name + ".script"), lines);
  return 0;
}

int PrintAttempt(const std::string& scene, std::uint64_t seed, int rounds) {
  const std::vector<std::string> levels = Levels();
  const auto at = std::find(levels.begin(), levels.end(), scene);
  if (at == levels.end()) throw SolveError("\"" + scene + "\" is no level of this build");
  Scratch scratch;
  const Lines lines = SolveRounds(scratch, {}, seed, scene, kAttemptStart,
                                  LevelNumber(static_cast<int>(at - levels.begin())), rounds, kCountdown);
  for (const std::string& line : lines) std::cout << line << "\n";
  std::cout.flush();
  return std::cout ? 0 : 1;
}

constexpr std::string_view kUsage =
    "usage: tavrindo-solve game DIR [--seed N]\n"
    "       tavrindo-solve attempt SCENE [--seed N] [--rounds N]\n";

// A whole number from 0 to `most` written in `text`; nullopt for anything else.
std::optional<std::uint64_t> Count(const std::string& text, std::uint64_t most) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::uint64_t n = std::stoull(text);
  if (n > most) return std::nullopt;
  return n;
}

int Main(int argc, char** argv) {
  // UTF-8 arguments, and a standard output that passes "\n" as it is on every system: the
  // scripts it prints are compared line by line.
  const std::vector<std::string> args = tav::os::Arguments(argc, argv);
  if (args.size() < 2 || (args[0] != "game" && args[0] != "attempt")) {
    std::cerr << kUsage;
    return 2;
  }
  std::uint64_t seed = 7;
  int rounds = 5;
  for (size_t i = 2; i < args.size(); i += 2) {
    const std::uint64_t n = i + 1 < args.size() ? Count(args[i + 1], UINT64_MAX / 2).value_or(0) : 0;
    if (args[i] == "--seed" && i + 1 < args.size() && Count(args[i + 1], UINT64_MAX / 2)) seed = n;
    else if (args[i] == "--rounds" && args[0] == "attempt" && n >= 1 && n <= 10) rounds = static_cast<int>(n);
    else {
      std::cerr << "tavrindo-solve: bad argument \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  try {
    return args[0] == "game" ? WriteGame(args[1], seed) : PrintAttempt(args[1], seed, rounds);
  } catch (const std::exception& e) {
    std::cerr << "tavrindo-solve: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace
}  // namespace tav::solve

int main(int argc, char** argv) { return tav::solve::Main(argc, argv); }
