#pragma once
// The command line of `tavrindo`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tav {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool listScenes = false;
  bool reportRounds = false;  // one line per finished round on standard output
  std::optional<std::string> script;      // FILE or "-" for standard input
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> now;         // ISO-8601 UTC, the clock the game sees
  std::optional<int> tz;                  // the player's offset from UTC in minutes (--tz +02:00)
  std::optional<std::string> scene;       // the scene to open first (default "Menu")
  std::optional<std::string> lang;        // a language code to store before the first scene
  std::optional<std::string> screenshot;  // render offscreen and write a PNG
  int frames = 30;                        // frames to step before a screenshot
  // How the offline adverts behave: fill | nofill | fail-show. Unset: fill in the window, nofill
  // without one (a scripted run then never meets an advert unless it asks for them).
  std::optional<std::string> ads;
  std::optional<double> adDelay;          // seconds until an advert has loaded (default 1)
  std::optional<std::string> font;        // a fontconfig pattern
  std::optional<std::string> scoresUrl;   // the group's score service, checked (empty: none)
  int width = 540;
  int height = 960;
};

// Parses argv. On a bad argument returns nullopt and sets `error` to one line for the player;
// every value that can be checked without the game (--lang, --now, numbers) is checked here, so
// a bad one is refused before anything is written.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// The message for a --now that is no time the game can use.
std::string NowError(const std::string& value);

}  // namespace tav
