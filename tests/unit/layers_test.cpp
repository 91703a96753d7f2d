// Every include under src/ points down the layers of DESIGN.md: a file includes its own layer or
// one that its layer knows, never one above, and the folders of one layer include each other
// without running in a circle.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Layer {
  std::string name;
  std::vector<std::string> folders;  // under src/
  std::vector<std::string> knows;    // the layers below it that it may include
};

// Top to bottom. The game's screens and rules know the advert manager, the texts and the build
// settings; those know nothing of the screens. Nothing but the app knows a back-end.
const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = {
      // The score server (server/, beside src/): the level catalogue and the result rules, no screen.
      {"server", {"server"}, {"catalogue", "util"}},
      {"app", {"app"},
       {"scenes", "game", "catalogue", "game base", "ui", "persistence", "engine hosts", "engine", "web platform",
        "platform", "net", "os", "util"}},
      // The page's services over the SDL back-end (the page's entry point is the app's): they also
      // hand the record files over as one archive.
      {"web platform", {"platform/web"}, {"persistence", "engine hosts", "engine", "platform", "util"}},
      {"scenes", {"scenes"}, {"game", "catalogue", "game base", "ui", "persistence", "engine", "util"}},
      {"game",
       {"levelflow", "levels", "menu", "daily", "habit", "settings", "ads"},
       {"catalogue", "game base", "ui", "persistence", "engine", "util"}},
      // The level catalogue and the result rules (one file pair in levelflow/): a program without
      // scenes links them, so they include nothing of the level flow.
      {"catalogue", {"levelflow/catalogue"}, {"util"}},
      {"game base", {"i18n", "common"}, {"ui", "persistence", "engine", "util"}},
      {"ui", {"ui"}, {"persistence", "engine", "util"}},
      {"persistence", {"persistence"}, {"util"}},
      {"platform", {"platform/sdl"}, {"engine hosts", "engine", "os", "util"}},
      {"engine hosts", {"engine/headless", "engine/script"}, {"engine", "util"}},
      {"net", {"net"}, {"engine", "util"}},
      {"engine", {"engine"}, {"os", "util"}},
      // What differs between the operating systems (the data folder, arguments, opening links).
      {"os", {"os"}, {"util"}},
      {"util", {"util"}, {}},
  };
  return layers;
}

struct Include {
  std::string file;  // "src/ads/house_ad.cpp"
  int line = 0;
  std::string target;  // "ui/widgets.h"
};

// The longest folder of the table that holds `path` (relative to src/), or "". An entry may also
// name one file pair without its ending ("levelflow/catalogue": catalogue.h and catalogue.cpp).
std::string FolderOf(const std::string& path) {
  std::string best;
  for (const Layer& layer : Layers()) {
    for (const std::string& folder : layer.folders) {
      bool holds = path.rfind(folder + "/", 0) == 0 || path == folder + ".h" || path == folder + ".cpp";
      if (holds && folder.size() > best.size()) best = folder;
    }
  }
  return best;
}

// A file's path as the include lines name it: relative to src/, or from the top for server/.
std::string InTree(const std::string& file) { return file.rfind("src/", 0) == 0 ? file.substr(4) : file; }

const Layer* LayerOf(const std::string& folder) {
  for (const Layer& layer : Layers()) {
    if (std::find(layer.folders.begin(), layer.folders.end(), folder) != layer.folders.end()) return &layer;
  }
  return nullptr;
}

std::string Where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line); }

// Folder circles, each once, written from its smallest folder round to it again, with the include
// that makes each step.
std::vector<std::string> FolderCircles(const std::map<std::string, std::map<std::string, Include>>& edges) {
  std::set<std::vector<std::string>> seen;
  std::vector<std::string> problems;
  std::vector<std::string> path;
  std::set<std::string> onPath, done;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    path.push_back(folder);
    onPath.insert(folder);
    auto out = edges.find(folder);
    if (out != edges.end()) {
      for (const auto& [next, inc] : out->second) {
        if (onPath.count(next)) {
          std::vector<std::string> circle(std::find(path.begin(), path.end(), next), path.end());
          std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
          if (!seen.insert(circle).second) continue;
          std::string text = "folders include each other in a circle:";
          for (size_t i = 0; i < circle.size(); ++i) {
            const Include& step = edges.at(circle[i]).at(circle[(i + 1) % circle.size()]);
            text += " " + circle[i] + " -> " + circle[(i + 1) % circle.size()] + " (" + Where(step) + " includes \"" +
                    step.target + "\");";
          }
          problems.push_back(text);
        } else if (!done.count(next)) {
          visit(next);
        }
      }
    }
    onPath.erase(folder);
    done.insert(folder);
    path.pop_back();
  };
  for (const auto& [folder, out] : edges) {
    if (!done.count(folder)) visit(folder);
  }
  return problems;
}

// One line per include that points up or sideways out of its layer, per file or include that no
// layer holds, and per circle of folders.
std::vector<std::string> LayerProblems(const std::vector<Include>& includes) {
  std::vector<std::string> problems;
  std::map<std::string, std::map<std::string, Include>> edges;
  for (const Include& inc : includes) {
    std::string from = FolderOf(InTree(inc.file));
    std::string to = FolderOf(inc.target);
    if (from.empty()) {
      problems.push_back(inc.file + " lies in no layer: add its folder to the table of layers");
      continue;
    }
    if (to.empty()) {
      problems.push_back(Where(inc) + " includes \"" + inc.target + "\", which lies in no layer");
      continue;
    }
    if (from == to) continue;
    const Layer& a = *LayerOf(from);
    const Layer& b = *LayerOf(to);
    if (a.name != b.name && std::find(a.knows.begin(), a.knows.end(), b.name) == a.knows.end()) {
      problems.push_back(Where(inc) + " includes \"" + inc.target + "\": " + from + " (" + a.name +
                         ") may not include " + to + " (" + b.name + ")");
      continue;
    }
    // Steps down a layer cannot close a circle; the folders of one layer can.
    if (a.name == b.name) edges[from].emplace(to, inc);  // the first include of each step stands for it
  }
  for (std::string& circle : FolderCircles(edges)) problems.push_back(std::move(circle));
  return problems;
}

std::vector<Include> IncludesUnder(const std::filesystem::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  std::vector<std::filesystem::directory_entry> entries;
  for (const char* top : {"src", "server"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) entries.push_back(entry);
  }
  for (const auto& entry : entries) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::string file = std::filesystem::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    std::smatch m;
    for (int line = 1; std::getline(in, text); ++line) {
      if (std::regex_search(text, m, kInclude)) includes.push_back({file, line, m[1]});
    }
  }
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return includes;
}

TEST(LayersTest, EveryIncludeUnderSrcPointsDownTheLayers) {
  std::vector<Include> includes = IncludesUnder(TAVRINDO_SOURCE_DIR);
  // Every folder of the table has files with includes, so a misread tree cannot pass empty.
  for (const Layer& layer : Layers()) {
    for (const std::string& folder : layer.folders) {
      bool found = std::any_of(includes.begin(), includes.end(), [&](const Include& inc) {
        return FolderOf(InTree(inc.file)) == folder;
      });
      EXPECT_TRUE(found) << "no file with an include in " << folder;
    }
  }
  for (const std::string& problem : LayerProblems(includes)) ADD_FAILURE() << problem;
}

TEST(LayersTest, TheCheckNamesTheFileAndIncludeThatPointUp) {
  struct Case {
    Include inc;
    std::string expected;  // "" when the include is sound
  } cases[] = {
      {{"src/ads/house_ad.cpp", 8, "scenes/widgets.h"},
       "src/ads/house_ad.cpp:8 includes \"scenes/widgets.h\": ads (game) may not include scenes (scenes)"},
      {{"src/i18n/language.cpp", 3, "menu/menu.h"},
       "src/i18n/language.cpp:3 includes \"menu/menu.h\": i18n (game base) may not include menu (game)"},
      {{"src/persistence/records.cpp", 2, "engine/types.h"}, "persistence (persistence) may not include engine"},
      {{"src/engine/object.cpp", 2, "engine/headless/headless_platform.h"},
       "engine (engine) may not include engine/headless (engine hosts)"},
      {{"src/levels/search_levels.cpp", 2, "platform/sdl/window.h"}, "levels (game) may not include platform/sdl"},
      {{"src/platform/sdl/window.cpp", 2, "ui/style.h"}, "platform/sdl (platform) may not include ui (ui)"},
      {{"src/gadgets/x.cpp", 1, "engine/types.h"}, "src/gadgets/x.cpp lies in no layer"},
      {{"src/menu/menu.cpp", 5, "menu_texts.h"},
       "src/menu/menu.cpp:5 includes \"menu_texts.h\", which lies in no layer"},
      {{"src/scenes/menu_scene.cpp", 3, "ui/widgets.h"}, ""},
      {{"src/engine/headless/headless_platform.cpp", 3, "engine/runtime.h"}, ""},
      {{"src/platform/sdl/main_loop.cpp", 3, "engine/script/runner.h"}, ""},
      {{"src/app/main.cpp", 3, "platform/sdl/window.h"}, ""},
      {{"src/menu/menu.cpp", 3, "levelflow/catalogue.h"}, ""},
      {{"src/i18n/language.h", 3, "persistence/records.h"}, ""},
      {{"server/service.cpp", 3, "levelflow/catalogue.h"}, ""},
      {{"server/service.cpp", 4, "server/rules.h"}, ""},
      {{"server/rules.cpp", 2, "levelflow/level_script.h"}, "server (server) may not include levelflow (game)"},
      {{"server/rules.cpp", 2, "ui/style.h"}, "server (server) may not include ui (ui)"},
      {{"src/levelflow/catalogue.cpp", 3, "levelflow/level_script.h"},
       "levelflow/catalogue (catalogue) may not include levelflow (game)"},
      {{"src/menu/menu.cpp", 3, "server/rules.h"}, "menu (game) may not include server (server)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems = LayerProblems({c.inc});
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << c.inc.file << " -> " << c.inc.target << ": " << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.inc.file << " -> " << c.inc.target;
      EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
  }
}

TEST(LayersTest, FoldersOfOneLayerThatIncludeEachOtherInACircleFail) {
  std::vector<Include> circle = {
      {"src/menu/menu.cpp", 4, "daily/daily_test_ui.h"},
      {"src/daily/daily_test_ui.h", 8, "ads/ad_manager.h"},
      {"src/ads/ad_manager.cpp", 7, "menu/menu.h"},
      {"src/ads/ad_manager.cpp", 8, "ads/ad_manager.h"},
      {"src/levels/search_levels.cpp", 3, "levelflow/level_script.h"},
  };
  std::vector<std::string> problems = LayerProblems(circle);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "folders include each other in a circle: ads -> menu (src/ads/ad_manager.cpp:7 includes \"menu/menu.h\"); "
            "menu -> daily (src/menu/menu.cpp:4 includes \"daily/daily_test_ui.h\"); daily -> ads "
            "(src/daily/daily_test_ui.h:8 includes \"ads/ad_manager.h\");");

  // The same folders in a line are sound.
  circle.erase(circle.begin() + 2);
  EXPECT_TRUE(LayerProblems(circle).empty());
}

}  // namespace
