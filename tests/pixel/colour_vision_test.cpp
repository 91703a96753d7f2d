// The colour cues of the levels as drawn, seen with protan, deutan and tritan vision: the change
// to red (or blue-grey) that a reaction level waits for stays far from its waiting colour for
// everyone, and where telling colours apart is the task, the colour assist keeps the cue there
// for everyone (a sign of every colour that stands out from its ground, and odd shades that keep
// their difference).

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "colour_vision.h"
#include "common/profile.h"
#include "engine/layout.h"
#include "i18n/language.h"
#include "levelflow/game_ui.h"
#include "levels/color_levels.h"
#include "levels/odd_field_levels.h"
#include "levels/search_levels.h"
#include "levels/visual_levels.h"
#include "persistence/preference_data.h"
#include "persistence/save_system.h"
#include "persistence/setting_data.h"
#include "pixel_support.h"
#include "scenes/registry.h"
#include "support/test_support.h"
#include "text_audit.h"
#include "ui/style.h"

namespace tav::testing {
namespace {

using namespace vision;

// A change to the colour the player waits for is seen at a glance: CIEDE2000 29 and more, for
// every vision.
constexpr double kChangeCue = 29;
// A sign stands out from its ground as much as such a change does.
constexpr double kSignCue = 29;
// An odd shade keeps, for every vision, this part of the difference it has for normal vision.
constexpr double kKeptShare = 0.8;

TEST(ColourVision, DeltaE00MatchesThePublishedTestPairs) {
  // Sharma, Wu and Dalal 2005, table 1: L*a*b* of the two samples and their difference.
  struct Pair {
    double L1, a1, b1, L2, a2, b2, dE;
  };
  static constexpr Pair kPairs[] = {
      {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
      {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
      {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
      {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
      {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
      {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
      {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
      {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
      {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
      {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
      {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
      {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
      {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
      {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
      {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
      {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
      {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
      {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
      {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
      {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
      {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
      {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
      {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
      {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
      {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
      {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
      {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
      {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
      {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
      {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
      {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
      {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
      {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
      {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
  };
  int n = 0;
  for (const Pair& p : kPairs) {
    ++n;
    const Lab x{p.L1, p.a1, p.b1}, y{p.L2, p.a2, p.b2};
    EXPECT_NEAR(DeltaE00(x, y), p.dE, 5e-5) << "pair " << n;
    EXPECT_NEAR(DeltaE00(y, x), p.dE, 5e-5) << "pair " << n << " the other way round";
  }
  EXPECT_EQ(DeltaE00({50, 10, -20}, {50, 10, -20}), 0);
}

TEST(ColourVision, TheSimulationKeepsGreysAndMovesConfusableColoursTogether) {
  // Each matrix row adds up to one: white, black and the greys look the same to everyone.
  for (Vision v : kDeficient)
    for (int g : {0, 64, 128, 200, 255}) EXPECT_TRUE(Simulate({g, g, g}, v).Within({g, g, g}, 1)) << VisionName(v) << " " << g;
  // Red and green move close together for protan and deutan vision, blue and green for tritan.
  const Rgb red{255, 0, 0}, green{0, 200, 0}, blue{0, 0, 255};
  EXPECT_GT(Difference(red, green, Vision::Normal), 70);
  EXPECT_LT(Difference(red, green, Vision::Deutan), 10);
  EXPECT_LT(Difference(red, green, Vision::Protan), Difference(red, green, Vision::Normal) / 2);
  EXPECT_LT(Difference(blue, green, Vision::Tritan), Difference(blue, green, Vision::Normal) / 2);
}

// One level's scene in the SDL back-end with the countdown off and the colour assist as given.
struct Played {
  TempDir dir;
  std::unique_ptr<OffscreenGame> game;
  GameUI* ui = nullptr;

  Played(const char* scene, bool assist) {
    SaveSystem::ResetForTests(dir.str());
    PreferenceData prefs;
    prefs.colourAssist = assist;
    Profile::SavePreferences(prefs);
    SettingData settings;
    settings.countdown = false;
    SaveSystem::SaveSettingData(settings);
    game = std::make_unique<OffscreenGame>();
    if (!game->ok) return;
    RegisterScenes(*game->rt);
    game->rt->LoadScene(scene);
    game->Frame(0);
    ui = game->rt->activeScene()->FindComponent<GameUI>();
  }
  template <class T>
  T& Level() {
    return *game->rt->activeScene()->FindComponent<T>();
  }
  Rgb At(Object& o) { return game->CanvasPixel(CanvasCentre(o)); }
};

struct Cue {
  std::string what;
  Rgb before, after;
};

// Prints the differences a cue has for the four visions, for the record of a run.
void Report(const std::string& what, Rgb x, Rgb y) {
  std::printf("%-34s normal %5.1f  protan %5.1f  deutan %5.1f  tritan %5.1f\n", what.c_str(),
              Difference(x, y, Vision::Normal), Difference(x, y, Vision::Protan), Difference(x, y, Vision::Deutan),
              Difference(x, y, Vision::Tritan));
}

TEST(ColourVision, TheChangeAReactionLevelWaitsForIsSeenByEveryVision) {
  std::vector<Cue> cues;
  {
    Played p("Level2", false);
    ASSERT_TRUE(p.game->ok) << p.game->error;
    ColorChange& level = p.Level<ColorChange>();
    p.ui->StartLevel();
    level.switchTime = 0.5f;
    p.game->Frame(0.1f);
    const Rgb before = p.At(level.button);
    p.game->Frame(0.5f);
    cues.push_back({"Level2 frame turns red", before, p.At(level.button)});
  }
  {
    Played p("Level6", false);
    ASSERT_TRUE(p.game->ok) << p.game->error;
    ColorDot& level = p.Level<ColorDot>();
    p.ui->StartLevel();
    for (float& t : level.timesToSwitch) t = 3;
    level.timesToSwitch[2] = 0.5f;
    p.game->Frame(0.1f);
    const Rgb before = p.At(level.dots[2]);
    p.game->Frame(0.5f);
    cues.push_back({"Level6 dot turns red", before, p.At(level.dots[2])});
  }
  {
    Played p("Level18", false);
    ASSERT_TRUE(p.game->ok) << p.game->error;
    FastClick& level = p.Level<FastClick>();
    p.ui->StartLevel();
    level.timeToShow = 0.5f;
    p.game->Frame(0.1f);
    Object& field = level.btns[static_cast<size_t>(level.btnIndex)];
    const Rgb before = p.At(field);
    p.game->Frame(0.5f);
    cues.push_back({"Level18 field changes", before, p.At(field)});
  }
  {
    Played p("Level22", false);
    ASSERT_TRUE(p.game->ok) << p.game->error;
    Undyed& level = p.Level<Undyed>();
    p.ui->StartLevel();
    const size_t field = static_cast<size_t>((level.undyedBtnIndex + 1) % 9);
    for (float& t : level.showColorTime) t = 4;
    level.showColorTime[field] = 0.5f;
    p.game->Frame(0.1f);
    const Rgb before = p.At(level.buttonImages[field]);
    p.game->Frame(0.45f);
    cues.push_back({"Level22 field flashes red", before, p.At(level.buttonImages[field])});
  }
  ASSERT_EQ(cues.size(), 4u);
  for (const Cue& c : cues) {
    Report(c.what, c.before, c.after);
    EXPECT_GE(Difference(c.before, c.after, Vision::Normal), kChangeCue) << c.what;
    for (Vision v : kDeficient) EXPECT_GE(Difference(c.before, c.after, v), kChangeCue) << c.what << ", " << VisionName(v);
  }
}

// Level16 draws every pair as it is, with the assist and without: returns each pair's base and
// odd shade as drawn (on the screen, in pair order).
std::vector<std::pair<Rgb, Rgb>> DrawnPairs(bool assist) {
  Played p("Level16", assist);
  EXPECT_TRUE(p.game->ok) << p.game->error;
  if (!p.game->ok) return {};
  DifferentColor& level = p.Level<DifferentColor>();
  EXPECT_EQ(level.colourAssisted(), assist);
  p.ui->StartLevel();
  std::vector<std::pair<Rgb, Rgb>> drawn(6);
  std::set<size_t> seen;
  for (int round = 0; round < 300 && seen.size() < 6; ++round) {
    level.NewLevel();
    p.game->Frame(0);
    const size_t odd = static_cast<size_t>(level.differentColorIndex);
    const Color base = level.colorBtns[(odd + 1) % 16].get().image->color;
    const size_t pair = static_cast<size_t>(std::find(level.colors.begin(), level.colors.end(), base) - level.colors.begin());
    if (pair >= 6 || !seen.insert(pair).second) continue;
    drawn[pair] = {p.At(level.colorBtns[(odd + 1) % 16]), p.At(level.colorBtns[odd])};
  }
  EXPECT_EQ(seen.size(), 6u);
  return drawn;
}

TEST(ColourVision, WithTheAssistEveryOddShadeKeepsItsDifferenceForEveryVision) {
  const auto plain = DrawnPairs(false);
  const auto assisted = DrawnPairs(true);
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_EQ(assisted.size(), 6u);
  bool plainLoses = false;
  for (size_t i = 0; i < 6; ++i) {
    Report("Level16 pair " + std::to_string(i), plain[i].first, plain[i].second);
    Report("Level16 pair " + std::to_string(i) + " assisted", assisted[i].first, assisted[i].second);
    const double plainNormal = Difference(plain[i].first, plain[i].second, Vision::Normal);
    const double normal = Difference(assisted[i].first, assisted[i].second, Vision::Normal);
    if (LeastDeficientDifference(plain[i].first, plain[i].second) < kKeptShare * plainNormal) plainLoses = true;
    // The assisted pair is about as hard for normal vision as the pair it stands for...
    EXPECT_GE(normal, 0.95 * plainNormal) << "pair " << i;
    EXPECT_LE(normal, 1.2 * plainNormal) << "pair " << i;
    // ...and every deficient vision keeps most of that difference.
    for (Vision v : kDeficient)
      EXPECT_GE(Difference(assisted[i].first, assisted[i].second, v), kKeptShare * normal) << "pair " << i << ", " << VisionName(v);
  }
  // Without the assist the simulation finds the pairs that fade (what the assist is for).
  EXPECT_TRUE(plainLoses);
}

// The sign drawn in `sign`: the cells of an n x n grid over its box that show `ink`.
std::vector<bool> SignMask(OffscreenGame& game, Object& sign, Rgb ink, int n = 32) {
  Vec2 min, max;
  CanvasBounds(sign, sign.rect.size, min, max);
  std::vector<bool> mask;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Vec2 at{min.x + (max.x - min.x) * (static_cast<float>(x) + 0.5f) / static_cast<float>(n),
                    min.y + (max.y - min.y) * (static_cast<float>(y) + 0.5f) / static_cast<float>(n)};
      mask.push_back(game.CanvasPixel(at).Within(ink, 12));
    }
  return mask;
}

double Share(const std::vector<bool>& mask) {
  return static_cast<double>(std::count(mask.begin(), mask.end(), true)) / static_cast<double>(mask.size());
}

// The part of the two signs' union that only one of them covers.
double ShapeDifference(const std::vector<bool>& x, const std::vector<bool>& y) {
  int both = 0, either = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    both += x[i] && y[i];
    either += x[i] || y[i];
  }
  return either == 0 ? 0 : 1 - static_cast<double>(both) / either;
}

// Signs that are each seen on their ground by every vision and differ from each other in shape:
// the colours they stand for are told apart without their hue.
void ExpectSignsTellApart(const std::string& level, const std::vector<std::vector<bool>>& masks,
                          const std::vector<std::pair<Rgb, Rgb>>& inkOnGround) {
  for (size_t i = 0; i < masks.size(); ++i) {
    EXPECT_GE(Share(masks[i]), 0.12) << level << " sign " << i << " is hardly drawn";
    const auto [ink, ground] = inkOnGround[i];
    Report(level + " sign " + std::to_string(i) + " on its ground", ink, ground);
    for (Vision v : kDeficient) EXPECT_GE(Difference(ink, ground, v), kSignCue) << level << " sign " << i << ", " << VisionName(v);
    for (size_t j = i + 1; j < masks.size(); ++j)
      EXPECT_GE(ShapeDifference(masks[i], masks[j]), 0.2) << level << " signs " << i << " and " << j << " look alike";
  }
}

TEST(ColourVision, WithTheAssistTheColourWordsShowTheSignOfTheirFontColour) {
  {
    Played p("Level9", false);
    ASSERT_TRUE(p.game->ok) << p.game->error;
    EXPECT_EQ(p.game->rt->activeScene()->root().FindByName("ColourSign"), nullptr) << "the assist is off";
    EXPECT_FALSE(p.Level<ColorText>().colourAssisted());
  }
  Played p("Level9", true);
  ASSERT_TRUE(p.game->ok) << p.game->error;
  ColorText& level = p.Level<ColorText>();
  ASSERT_TRUE(level.colourAssisted());
  ASSERT_NE(level.colourSign, nullptr);
  p.ui->StartLevel();
  const Rgb card = Rgb::Of(style::kSurface);
  std::vector<std::vector<bool>> masks;
  std::vector<std::pair<Rgb, Rgb>> inks;
  for (size_t c = 0; c < ColorText::kColors.size(); ++c) {
    for (int i = 0; i < 500 && !(level.colorText.text->color == level.colors[c]); ++i) level.ShowNewVariation();
    ASSERT_TRUE(level.colorText.text->color == level.colors[c]);
    p.game->Frame(0);
    const Rgb ink = Rgb::Of(ColorText::kColors[c]);
    masks.push_back(SignMask(*p.game, *level.colourSign, ink));
    inks.push_back({ink, card});
    // The key beside the card shows the same sign in the same colour.
    Object& keySign = *p.game->rt->activeScene()->root().FindPath("Play/Screen/Key/Entry" + std::to_string(c) + "/Sign");
    EXPECT_GE(Share(SignMask(*p.game, keySign, ink)), 0.12) << "key entry " << c;
  }
  // Without the sign the red and the green word are close for deutan vision.
  Report("Level9 red and green words", Rgb::Of(ColorText::kColors[1]), Rgb::Of(ColorText::kColors[0]));
  EXPECT_LT(Difference(Rgb::Of(ColorText::kColors[1]), Rgb::Of(ColorText::kColors[0]), Vision::Deutan), kSignCue);
  ExpectSignsTellApart("Level9", masks, inks);
}

TEST(ColourVision, WithTheAssistEveryColourToFindHasItsSignOnItsButtonAndOnTheSample) {
  Played p("Level15", true);
  ASSERT_TRUE(p.game->ok) << p.game->error;
  ColorSearch& level = p.Level<ColorSearch>();
  ASSERT_TRUE(level.colourAssisted());
  p.ui->StartLevel();
  p.game->Frame(0);
  std::vector<std::vector<bool>> masks;
  std::vector<std::pair<Rgb, Rgb>> inks;
  for (size_t c = 0; c < ColorSearch::kColors.size(); ++c) {
    Object& button = *level.colorButtons[c];
    Object* sign = button.FindByName("Sign");
    ASSERT_NE(sign, nullptr) << "button " << c;
    const Rgb ink = Rgb::Of(ColorSearch::kSignInks[c]);
    masks.push_back(SignMask(*p.game, *sign, ink));
    // The ground: the swatch just inside its corner, clear of the sign.
    Object& swatch = *button.FindByName("Swatch");
    Vec2 min, max;
    CanvasBounds(swatch, swatch.rect.size, min, max);
    const Rgb ground = p.game->CanvasPixel({min.x + (max.x - min.x) * 0.12f, min.y + (max.y - min.y) * 0.5f});
    EXPECT_TRUE(ground.Within(Rgb::Of(ColorSearch::kColors[c]), 3)) << "button " << c;
    inks.push_back({ink, ground});
  }
  ExpectSignsTellApart("Level15", masks, inks);
  // The sample shows the sign of the colour to find, in the same ink.
  for (int round = 0; round < 20; ++round) {
    level.SetColor();
    p.game->Frame(0);
    const size_t c = static_cast<size_t>(level.colorIndex);
    ASSERT_NE(level.viewerSign, nullptr);
    EXPECT_EQ(level.viewerSign->image->picture, ColorSearch::kSigns[c]);
    EXPECT_GE(Share(SignMask(*p.game, *level.viewerSign, Rgb::Of(ColorSearch::kSignInks[c]))), 0.12) << "colour " << c;
  }
}

// The screens the assist changes, in every language: every text fits its box and meets no other,
// the key's words on their card included, during a round.
TEST(ColourVision, TheAssistedScreensFitInEveryLanguage) {
  TextAudit audit;
  for (std::string_view code : kLanguageCodes) {
    LanguageWorld world(code, [](SettingData& s) { s.countdown = false; });
    PreferenceData prefs;
    prefs.colourAssist = true;
    Profile::SavePreferences(prefs);
    for (const char* scene : {"Level9", "Level15", "Level16"}) {
      world.Open(scene);
      GameUI* ui = world.rt.activeScene()->FindComponent<GameUI>();
      ASSERT_NE(ui, nullptr);
      ASSERT_TRUE(world.rt.activeScene()->FindComponent<LevelScript>()->colourAssisted()) << scene;
      ui->StartLevel();
      world.rt.Step(0.1f);
      audit.CheckAll(world.rt.activeScene()->root(), std::string(scene) + " [" + std::string(code) + "] assisted");
    }
  }
  EXPECT_GT(audit.checked(), 50);
  audit.ExpectNoProblems("texts of the assisted screens do not fit or meet");
}

}  // namespace
}  // namespace tav::testing
