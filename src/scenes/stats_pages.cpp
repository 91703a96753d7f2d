/*
 * Builds the statistics page of a level, the skill profile and the history page's copy choice as
 * hidden modals, and wires them to the menu. Each builder adds widgets under a card and stores
 * pointers to the changing ones in StatsPage, which is the state all builders share; values, bar
 * heights and chart points are not set here. Fixed captions and most button labels are created in
 * English and also listed in page.texts, which BuildStatsPages hands to the menu at the end, so a
 * text has to be listed before that point. Positions are measured from the middle of the parent,
 * with y going up, and later siblings lie over earlier ones.
 */
#include "scenes/stats_pages.h"

#include <cmath>
#include <string>

#include "menu/menu.h"
#include "menu/menu_texts.h"
#include "menu/stats_page.h"
#include "menu/stats_texts.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;
using namespace statstext;

namespace {

// Both pages use the same card, so y runs from -890 to 890 on it, and the rows below are placed by
// hand within that range.
constexpr float kCardWidth = 1000, kCardHeight = 1780;
// Centred rows reach from -450 to 450, which leaves 50 free at each side of the card.
constexpr float kInner = 900;  // the width of the page's rows

// The text a label starts with; entries in page.texts let it follow the player's language later.
std::string En(const Localized& t) { return std::string(t[kEn]); }

// A caption that only changes with the language.
Object& Caption(StatsPage& page, Object& parent, const std::string& name, const Localized& text, ui::LabelDef def) {
  // The definition is taken by value, so filling in its text leaves the caller's untouched. Only
  // the address of the Localized is kept, so callers must pass an object that outlives the page,
  // not a temporary.
  def.text = En(text);
  Object& label = ui::Label(parent, name, def);
  page.texts.push_back({&label, &text});
  return label;
}

// Best, median and mean: a value, its caption and how many more it needs; the band, the
// consistency and the trend as lines under them.
void BuildTiles(StatsPage& page, Object& figures) {
  // captions and names run in parallel, and their index is also the index into tileValues and
  // tileMore, so a change of order has to be made in all of them.
  const Localized* captions[] = {&menutext::kBest, &kMedian, &menutext::kMean};
  const char* names[] = {"Best", "Median", "Mean"};
  for (std::size_t i = 0; i < 3; ++i) {
    // Centres at -305, 0 and 305: tiles 290 wide leave gaps of 15, and the outer edges land on
    // -450 and 450, flush with the panels below.
    const float x = -305 + 305 * static_cast<float>(i);
    ui::Picture(figures, std::string(names[i]) + "Tile",
                {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {290, 190}, .position = {x, 600}});
    // The dash stands in until the page writes a value; a long value shrinks down to the caption
    // size rather than needing a wider tile.
    page.tileValues[i] = &ui::Label(figures, std::string(names[i]) + "Value",
                                    {.text = "–", .size = kLabel, .box = {270, 70}, .position = {x, 642}, .bold = true,
                                     .shrinkTo = kCaption});
    Caption(page, figures, std::string(names[i]) + "Caption", *captions[i],
            {.size = kCaption, .color = kTextMuted, .box = {270, 50}, .position = {x, 585}});
    page.tileMore[i] = &ui::Label(figures, std::string(names[i]) + "More",
                                  {.size = kCaption, .color = kTextMuted, .box = {270, 50}, .position = {x, 538}});
  }
  // Names and targets are paired by index: the loop assigns through the addresses of the page's
  // own pointers. The lines sit at 455, 397 and 339, 58 apart for boxes 56 high.
  const char* lines[] = {"Band", "Consistency", "Trend"};
  Object** texts[] = {&page.bandText, &page.consistencyText, &page.trendText};
  for (std::size_t i = 0; i < 3; ++i)
    *texts[i] = &ui::Label(figures, lines[i],
                           {.size = kBody, .box = {kInner, 56}, .position = {0, 455 - 58 * static_cast<float>(i)},
                            .align = Align::Left, .shrinkTo = kCaption});
}

// The last attempts over time: every point, the moving median over them, the target across,
// and a mark at the top for each point above the scale.
void BuildChart(StatsPage& page, Object& figures) {
  // The panel covers y from -95 to 285. The rounds panel starts at -110, so the gap between them
  // is 15, as between the tiles.
  Object& panel = ui::Picture(figures, "ChartPanel",
                              {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {kInner, 380},
                               .position = {0, 95}});
  // Title and target share one row: the title's box ends at 90 and the target's begins at 130, so
  // neither can grow much without meeting the other.
  page.chartTitle = &ui::Label(panel, "ChartTitle",
                               {.size = kCaption, .color = kTextMuted, .box = {520, 50}, .position = {-170, 157},
                                .align = Align::Left, .bold = true});
  page.chartTargetText = &ui::Label(panel, "ChartTarget",
                                    {.size = kCaption, .color = kSuccessText, .box = {300, 50},
                                     .position = {280, 157}, .align = Align::Right, .bold = true});
  // Everything that follows the scale is a child of this area, so the line, the points, the median
  // and the marks share one frame of 820 by 230.
  Object& area = ui::Box(panel, "ChartArea", {.size = {kInner - 80, 230}, .position = {0, -10}});
  // Added before the points and the median, so that both are drawn over it.
  Object& target = area.AddChild("TargetLine");
  // Anchored along the bottom edge from left to right: a width of 0 means exactly as wide as the
  // area, and only the height above the bottom is left to set.
  target.rect.anchorMin = {0, 0};
  target.rect.anchorMax = {1, 0};
  target.rect.size = {0, 6};
  target.SetColor({kSuccess.r, kSuccess.g, kSuccess.b, 0.8f});
  Object& points = ui::Fill(area, "Points");
  points.image.emplace();
  points.image->picture = Picture::Chart;
  // Only 35% of the way from the panel's colour to the primary one, so the single attempts stay
  // behind the full-strength median line.
  points.image->color = Blend(kSurfaceAlt, kPrimary, 0.35f);
  Object& median = ui::Fill(area, "MovingMedian");
  median.image.emplace();
  median.image->picture = Picture::Chart;
  median.image->color = kPrimary;
  // A fixed pool of marks, created once and hidden, so that showing a clipped point means placing
  // and revealing one of them. The pool's size limits how many can be seen at once.
  for (int i = 0; i < StatsPage::kClipMarks; ++i) {
    Object& mark = ui::Picture(area, "Clipped" + std::to_string(i),
                               {.picture = Picture::Triangle, .color = kWarning, .size = {30, 26}});
    // The anchor is the middle of the area's top edge, so a mark's x is an offset from the centre,
    // not from the left.
    mark.rect.anchorMin = mark.rect.anchorMax = {0.5f, 1};
    // With the pivot at its base, the triangle stands on the top edge, 4 above it, and stays clear
    // of the lines inside the area.
    mark.rect.pivot = {0.5f, 0};
    mark.rect.position.y = 4;
    mark.SetShown(false);
    page.clipMarks.push_back(&mark);
  }
  page.clippedText = &ui::Label(panel, "ClippedNote",
                                {.size = kCaption, .color = kTextMuted, .box = {820, 50}, .position = {0, -160},
                                 .align = Align::Right});
  page.chartArea = &area;
  page.chartPoints = &points;
  page.chartMedian = &median;
  page.chartTarget = &target;
}

// Every round's result in bins, the median marked, the fails counted beside.
void BuildHistogram(StatsPage& page, Object& figures) {
  // The panel covers y from -490 to -110, between the chart and the time of day.
  Object& panel = ui::Picture(figures, "RoundsPanel",
                              {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {kInner, 380},
                               .position = {0, -300}});
  // The title at the left, the fails at the right, and between them the switch to the group's
  // players (shown only while comparing).
  page.roundsTitle = &ui::Label(panel, "RoundsTitle",
                                {.size = kCaption, .color = kTextMuted, .box = {320, 50}, .position = {-250, 155},
                                 .align = Align::Left, .bold = true});
  // The row is tightly packed: the title's box ends at -90, the switch covers -85 to 185 and this
  // box starts at 190. Widening one means moving the others.
  page.failsText = &ui::Label(panel, "Fails",
                              {.size = kCaption, .color = kDangerText, .box = {220, 50}, .position = {300, 155},
                               .align = Align::Right, .bold = true});
  // Unlike the other buttons, its label is not listed in page.texts, so the menu's language change
  // does not reach it; the page gets the label itself through playersLabel.
  Object& players = ui::Button(panel, "PlayersButton",
                               {.label = En(kPlayersTab), .position = {50, 150}, .onPress = [&page] { page.TogglePlayers(); },
                                .kind = ui::ButtonKind::Secondary, .width = 270, .height = 84});
  // ui::Button sets its label in the larger button size, which is brought down here to match the
  // captions beside it.
  Object& playersLabel = ui::LabelOf(players);
  playersLabel.text->fontSize = kCaption;
  players.SetShown(false);
  page.playersButton = &players;
  page.playersLabel = &playersLabel;
  // What the players' side says while it has no bars to show.
  page.playersNote = &ui::Label(panel, "PlayersNote",
                                {.size = kBody, .color = kTextMuted, .box = {760, 150}, .position = {0, 10},
                                 .shrinkTo = kCaption});
  page.playersNote->SetShown(false);
  // The bars and the median mark are both children of this area, so they share one horizontal
  // scale.
  Object& area = ui::Box(panel, "Bars", {.size = {kInner - 80, 200}, .position = {0, 10}});
  for (int i = 0; i < LevelStats::kBins; ++i) {
    // The area's 820 is divided evenly among the bins, less 10 per bar as the gap. The height
    // starts at 0, so nothing shows until the page sets it.
    Object& bar = ui::Picture(area, "Bar" + std::to_string(i),
                              {.picture = Picture::RoundedRect, .color = kPrimary,
                               .size = {(kInner - 80) / LevelStats::kBins - 10, 0}});
    bar.image->cornerRadius = 10;
    // Anchor and pivot both at the bottom: changing the height alone makes a bar grow upwards from
    // the base line, and its x counts from the area's middle.
    bar.rect.anchorMin = bar.rect.anchorMax = {0.5f, 0};
    bar.rect.pivot = {0.5f, 0};
    page.bars.push_back(&bar);
  }
  // Created after the bars so that it lies over them, and 20 higher than the area so that it still
  // shows above a full-height bar.
  Object& mark = ui::Picture(area, "MedianMark", {.color = kWarning, .size = {8, 220}});
  mark.rect.anchorMin = mark.rect.anchorMax = {0.5f, 0};
  mark.rect.pivot = {0.5f, 0};
  page.medianMark = &mark;
  // The three boxes under the bars meet exactly: -410 to -210, -210 to 210 and 210 to 410. The
  // middle one is widest because it holds the median's text.
  page.binsFrom = &ui::Label(panel, "BinsFrom",
                             {.size = kCaption, .color = kTextMuted, .box = {200, 50}, .position = {-310, -140},
                              .align = Align::Left});
  page.medianText = &ui::Label(panel, "MedianText",
                               {.size = kCaption, .color = kText, .box = {420, 50}, .position = {0, -140},
                                .bold = true});
  page.binsTo = &ui::Label(panel, "BinsTo",
                           {.size = kCaption, .color = kTextMuted, .box = {200, 50}, .position = {310, -140},
                            .align = Align::Right});
  page.barsArea = &area;
}

// A tile per part of the day, each with its value above its hours. The value labels go to
// page.dayValues by part, and the hours are fixed text that needs no translation entry.
void BuildDayParts(StatsPage& page, Object& figures) {
  Caption(page, figures, "TimeOfDay", kTimeOfDay,
          {.size = kCaption, .color = kTextMuted, .box = {kInner, 50}, .position = {0, -535}, .align = Align::Left,
           .bold = true});
  // The parts of the day by their hours, the same in every language.
  const char* hours[] = {"00–06", "06–12", "12–18", "18–24"};
  // hours has four entries and is indexed by p, so kDayParts must not exceed 4 without extending
  // it.
  for (std::size_t p = 0; p < kDayParts; ++p) {
    // Centres at -337.5, -112.5, 112.5 and 337.5: a pitch of 225 for tiles 210 wide keeps the 15
    // gap used elsewhere.
    const float x = -337.5f + 225 * static_cast<float>(p);
    ui::Picture(figures, "DayPart" + std::to_string(p),
                {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {210, 150}, .position = {x, -640}});
    page.dayValues[p] = &ui::Label(figures, "DayValue" + std::to_string(p),
                                   {.size = kLabel, .box = {200, 64}, .position = {x, -612}, .bold = true,
                                    .shrinkTo = kCaption});
    ui::Label(figures, "DayHours" + std::to_string(p),
              {.text = hours[p], .size = kCaption, .color = kTextMuted, .box = {200, 50}, .position = {x, -672}});
  }
}

// What a page shows where no round log is kept yet.
Object& BuildEmpty(StatsPage& page, Object& card, const std::string& name) {
  // Each page gets its own copy, since an object has one parent; the caller stores the returned
  // reference beside the figures it stands in for.
  Object& empty = ui::Box(card, name, {.size = {kInner, 600}, .position = {0, 200}});
  // The icon is the chart widget itself with four sample points, given as fractions of its box: x
  // from 0 to 1, y rising, dipping and rising again.
  ui::Picture(empty, "Icon", {.picture = Picture::Chart, .color = kTextMuted, .size = {160, 120}, .position = {0, 180}})
      .image->points = {{0, 0.2f}, {0.3f, 0.55f}, {0.6f, 0.4f}, {1, 0.85f}};
  Caption(page, empty, "Title", kNoRounds,
          {.size = kHeading, .box = {kInner, 140}, .position = {0, 10}, .bold = true, .shrinkTo = kBody});
  Caption(page, empty, "Body", kNoRoundsBody,
          {.size = kBody, .color = kTextMuted, .box = {800, 170}, .position = {0, -160}});
  // Hidden at first while the figures are not, so whoever shows one of the two has to hide the
  // other.
  empty.SetShown(false);
  return empty;
}

// Puts the level page together: heading, the four blocks of figures, the notice for no rounds and
// two buttons. The blocks don't overlap only because their positions were chosen together, so
// moving one affects its neighbours.
void BuildLevelPage(StatsPage& page, Object& root) {
  Object& modal = ui::Modal(root, "StatsPage", {.card = {kCardWidth, kCardHeight}});
  Object& card = ui::CardOf(modal);
  Caption(page, card, "Title", kStatistics, {.size = kHeading, .box = {880, 90}, .position = {0, 800}, .bold = true});
  page.levelName = &ui::Label(card, "LevelName",
                              {.size = kCaption, .color = kTextMuted, .box = {880, 56}, .position = {0, 725}});
  // One parent for all the figures, filling the card: the page can hide them as a whole, and
  // positions inside are still those of the card.
  Object& figures = ui::Fill(card, "Figures");
  BuildTiles(page, figures);
  BuildChart(page, figures);
  BuildHistogram(page, figures);
  BuildDayParts(page, figures);
  page.figures = &figures;
  page.empty = &BuildEmpty(page, card, "NoRounds");
  // Two buttons 430 wide at -235 and 235 cover -450 to -20 and 20 to 450, in line with the rows
  // above.
  Object& back = ui::Button(card, "CloseButton",
                            {.label = En(menutext::kClose), .position = {-235, -800},
                             .onPress = [&page] { page.Close(); }, .kind = ui::ButtonKind::Secondary,
                             .width = 430, .height = 130});
  // ui::Button knows nothing of translations, so its label is listed by hand, as Caption does for
  // the labels it makes.
  page.texts.push_back({&ui::LabelOf(back), &menutext::kClose});
  Object& skills = ui::Button(card, "SkillsButton",
                              {.label = En(kSkillsButton), .position = {235, -800}, .onPress = [&page] { page.OpenProfile(); },
                               .kind = ui::ButtonKind::Primary, .width = 430, .height = 130});
  page.texts.push_back({&ui::LabelOf(skills), &kSkillsButton});
  // Hidden last, once all its parts are in place; the page object is what later shows it.
  modal.SetShown(false);
  page.page = &modal;
}

// The radar: rings at 50, 100 (the targets) and 150, a spoke per skill, a month ago under now.
void BuildRadar(StatsPage& page, Object& figures) {
  constexpr float kR = 220;  // the radius of a score of 150
  Object& radar = ui::Box(figures, "Radar", {.size = {2 * kR, 2 * kR}, .position = {0, 330}});
  // Largest first, because each hexagon is filled and would cover a smaller one drawn before it.
  // With a maximum of 150 the radii are 220, about 147 and about 73.
  const float rings[] = {150, 100, 50};
  // Only the middle hexagon is tinted; the innermost repaints the plain colour over it, so the
  // tint remains as a band between the scores 50 and 100.
  const Color fills[] = {kSurfaceAlt, Blend(kSurfaceAlt, kSuccess, 0.22f), kSurfaceAlt};
  for (int i = 0; i < 3; ++i) {
    const float r = kR * rings[i] / SkillProfile::kMaxScore;
    // A regular hexagon standing on a corner is 2r high and r times the root of 3 wide, so the
    // outer one is 440 by about 381. Other proportions would take its corners off the spokes.
    ui::Picture(radar, "Ring" + std::to_string(static_cast<int>(rings[i])),
                {.picture = Picture::Hexagon, .color = fills[i], .size = {r * std::sqrt(3.0f), 2 * r}});
  }
  // Listed by skill, not by spoke, in the same order as in BuildSkillList; the list has to match
  // the numbering that kRadarOrder uses.
  const Localized* names[] = {&kReaction, &kAttention, &kMemory, &kCalculation, &kPerception, &kTiming};
  for (int k = 0; k < kSkills; ++k) {
    const Vec2 tip = RadarPoint(k, SkillProfile::kMaxScore);
    // RadarPoint answers in fractions of the box, with 0.5 as the middle. This turns that into a
    // direction from the centre: a tip at (0.5, 1) becomes (0, 1), straight up.
    const Vec2 dir{(tip.x - 0.5f) * 2, (tip.y - 0.5f) * 2};
    // The spoke is a thin bar kR long, placed by its centre: half a radius out along dir, it
    // reaches from the middle to the tip.
    Object& spoke = ui::Picture(radar, "Spoke" + std::to_string(k),
                                {.color = Blend(kSurfaceAlt, kTextMuted, 0.35f), .size = {4, kR},
                                 .position = {dir.x * kR / 2, dir.y * kR / 2}});
    // Turns count counter-clockwise, so the minus sign walks round clockwise in steps of 60
    // degrees, starting from the upright spoke 0. It has to agree with the direction of
    // RadarPoint.
    spoke.rect.rotation = -60.0f * static_cast<float>(k);
    // The long names sit above and below; those at the sides may take two lines.
    const bool side = std::abs(dir.x) > 0.1f;
    // Clear of the lines' boxes (kR + 8 from the middle), inside the card.
    const float lx = side ? (dir.x > 0 ? 1.0f : -1.0f) * (kR + 24 + 125) : 0;
    // A side name is centred at 369 with a box 250 wide, so it covers 244 to 494 of the card's
    // 500. The upper and lower names are centred 260 from the middle, and their boxes begin at
    // 235.
    const float ly = side ? dir.y * (kR + 20) : dir.y * (kR + 40);
    // From the place on the radar to the skill shown there; using k directly would put names on
    // the wrong spokes.
    const std::size_t skill = static_cast<std::size_t>(kRadarOrder[static_cast<std::size_t>(k)]);
    Caption(page, radar, "SkillName" + std::to_string(k), *names[skill],
            {.size = kCaption, .color = kTextMuted, .box = {side ? 250.0f : 420.0f, side ? 100.0f : 50.0f},
             .position = {lx, ly}, .align = !side ? Align::Center : dir.x > 0 ? Align::Left : Align::Right});
  }
  // A score lies on its spoke; the chart's line keeps a little inside its box, so the box is
  // grown by that much.
  for (const char* name : {"MonthAgo", "Now"}) {
    // The month-ago line is made first, so the current one is drawn over it where they cross.
    Object& line = ui::Box(radar, name, {.size = {2 * kR + 16, 2 * kR + 16}});
    line.image.emplace();
    line.image->picture = Picture::Chart;
    // These two colours are repeated in BuildRadarLegend and must be changed in both places, or
    // the legend no longer matches the lines.
    line.image->color = std::string(name) == "Now" ? kPrimary : Blend(kSurfaceAlt, kTextMuted, 0.6f);
    (std::string(name) == "Now" ? page.radarNow : page.radarMonth) = &line;
  }
}

// Which line is which: now in the primary colour, a month ago muted.
void BuildRadarLegend(StatsPage& page, Object& figures) {
  // x is the middle of the coloured dash, and the text starts 40 to its right. For "Now" the box
  // is centred at -420 + 40 + 150 = -230 and covers -380 to -80.
  struct Entry {
    const char* name;
    const Localized* text;
    Color color;
    float x, width;
  } entries[] = {{"Now", &kNow, kPrimary, -420, 300},
                 {"MonthAgo", &kMonthAgo, Blend(kSurfaceAlt, kTextMuted, 0.6f), -60, 470}};
  for (const Entry& e : entries) {
    ui::Picture(figures, std::string("Legend") + e.name + "Line", {.color = e.color, .size = {50, 8}, .position = {e.x, 0}});
    Caption(page, figures, std::string("Legend") + e.name, *e.text,
            {.size = kCaption, .color = kTextMuted, .box = {e.width, 50}, .position = {e.x + 40 + e.width / 2, 0},
             .align = Align::Left});
  }
}

// Lists the skills with score and change in three columns, then the daily panel. Rows go by skill
// number, not in the radar's order, so skillScores and skillChanges are indexed by skill.
void BuildSkillList(StatsPage& page, Object& figures) {
  // Indexed up to kSkills, so a further skill needs a name here and in BuildRadar.
  const Localized* names[] = {&kReaction, &kAttention, &kMemory, &kCalculation, &kPerception, &kTiming};
  for (std::size_t k = 0; k < kSkills; ++k) {
    // Six rows run from -100 down to -490. The last box ends at -522, just above the daily panel's
    // top at -535, so another row would run into it.
    const float y = -100 - 78 * static_cast<float>(k);
    Caption(page, figures, "Skill" + std::to_string(k), *names[k],
            {.size = kBody, .box = {380, 64}, .position = {-250, y}, .align = Align::Left, .shrinkTo = kCaption});
    page.skillScores[k] = &ui::Label(figures, "Score" + std::to_string(k),
                                     {.size = kBody, .box = {120, 64}, .position = {0, y}, .bold = true});
    page.skillChanges[k] = &ui::Label(figures, "Change" + std::to_string(k),
                                      {.size = kCaption, .color = kTextMuted, .box = {380, 64},
                                       .position = {255, y}, .align = Align::Right, .shrinkTo = kCaption});
  }
  ui::Picture(figures, "DailyPanel",
              {.picture = Picture::RoundedRect, .color = kSurfaceAlt, .size = {kInner, 180}, .position = {0, -625}});
  Caption(page, figures, "DailyTitle", kDaily,
          {.size = kCaption, .color = kTextMuted, .box = {820, 50}, .position = {0, -568}, .align = Align::Left,
           .bold = true});
  // Both daily lines end at 190, which leaves the panel's right side, from 220 on, to the growth
  // chart.
  page.dailyRuns = &ui::Label(figures, "DailyRuns",
                              {.size = kBody, .box = {600, 60}, .position = {-110, -620}, .align = Align::Left,
                               .shrinkTo = kCaption});
  page.dailyRecord = &ui::Label(figures, "DailyRecord",
                                {.size = kBody, .box = {600, 60}, .position = {-110, -675}, .align = Align::Left,
                                 .shrinkTo = kCaption});
  // How the record grew, each raise a step up, at the panel's right.
  Object& growth = ui::Box(figures, "RecordGrowth", {.size = {200, 110}, .position = {320, -632}});
  // An object has no image until one is created, so this has to come before the fields are set.
  growth.image.emplace();
  growth.image->picture = Picture::Chart;
  growth.image->color = kSuccess;
  page.recordChart = &growth;
}

// The counterpart of BuildLevelPage on a card of the same size, reached from that page's skills
// button. It is built second under the same parent, so it opens above the level page.
void BuildProfilePage(StatsPage& page, Object& root) {
  Object& modal = ui::Modal(root, "SkillProfilePage", {.card = {kCardWidth, kCardHeight}});
  Object& card = ui::CardOf(modal);
  Caption(page, card, "Title", kSkillProfile, {.size = kHeading, .box = {880, 90}, .position = {0, 800}, .bold = true});
  Caption(page, card, "Note", kSkillNote,
          {.size = kCaption, .color = kTextMuted, .box = {880, 56}, .position = {0, 725}});
  Object& figures = ui::Fill(card, "Figures");
  BuildRadar(page, figures);
  BuildRadarLegend(page, figures);
  BuildSkillList(page, figures);
  page.profileFigures = &figures;
  page.profileEmpty = &BuildEmpty(page, card, "NoRounds");
  // It calls CloseProfile rather than Close, as this page has its own way out.
  Object& back = ui::Button(card, "CloseButton",
                            {.label = En(menutext::kClose), .position = {0, -800},
                             .onPress = [&page] { page.CloseProfile(); }, .kind = ui::ButtonKind::Secondary,
                             .width = 430, .height = 130});
  page.texts.push_back({&ui::LabelOf(back), &menutext::kClose});
  modal.SetShown(false);
  page.profilePage = &modal;
}

// Copy on the history page asks what to copy: the results as they are, or every round.
Object& BuildCopyChoice(StatsPage& page, Menu& menu, Object& root) {
  // The handlers capture modal by reference; it refers to an object owned by the scene, not to a
  // local, so it stays valid after this function returns.
  Object& modal = ui::Modal(root, "CopyChoice", {.card = {kDialogWidth, 640}});
  Object& card = ui::CardOf(modal);
  Caption(page, card, "Title", menutext::kCopy, {.size = kHeading, .box = {820, 90}, .position = {0, 230}, .bold = true});
  Object& results = ui::Button(card, "ResultsButton",
                               {.label = En(kCopyResults), .position = {0, 80}, .onPress = [&menu, &modal] {
                                  // The choice is hidden before the copying starts, so the dialog
                                  // is gone whatever the copy does next.
                                  modal.SetShown(false);
                                  menu.CopyHistory();
                                }});
  Object& rounds = ui::Button(card, "RoundsButton",
                              {.label = En(kCopyRounds), .position = {0, -90}, .onPress = [&menu, &page, &modal] {
                                 modal.SetShown(false);
                                 // The level is asked for at the moment of the press, because the
                                 // dialog is built once and serves whichever level's history is
                                 // open.
                                 page.CopyRounds(menu.historyLevelId());
                               }});
  Object& cancel = ui::Button(card, "CancelButton",
                              {.label = En(menutext::kCancel), .position = {0, -240},
                               .onPress = [&modal] { modal.SetShown(false); }, .kind = ui::ButtonKind::Secondary,
                               .height = 120});
  // All three labels were made by ui::Button in English and need their entries here to be
  // translated.
  page.texts.push_back({&ui::LabelOf(results), &kCopyResults});
  page.texts.push_back({&ui::LabelOf(rounds), &kCopyRounds});
  page.texts.push_back({&ui::LabelOf(cancel), &menutext::kCancel});
  modal.SetShown(false);
  return modal;
}

// The history page's control that opens the statistics: a disc with three bars at the card's
// top right, beside the title.
void BuildStatsControl(StatsPage& page, Menu& menu, Object& card) {
  // A rounded square turns into a disc when its corner radius is half its side: 56 for 112.
  Object& button = ui::Picture(card, "StatsButton",
                               {.picture = Picture::RoundedRect, .color = kSecondary, .size = {112, 112},
                                .position = {410, 790}});
  button.image->cornerRadius = 56;
  // Giving the picture a control is what makes it pressable; ui::Button is not used because it
  // would add a text label.
  button.control.emplace();
  // Reads the level on each press, so one button serves every level's history.
  button.control->onPress = [&page, &menu] { page.Open(menu.historyLevelId()); };
  const float heights[] = {24, 44, 34};
  for (int i = 0; i < 3; ++i) {
    // The y puts all the bars on one base line at -22: heights 24, 44 and 34 give centres at -10,
    // 0 and -5.
    Object& bar = ui::Picture(button, "Bar" + std::to_string(i),
                              {.picture = Picture::RoundedRect, .color = kOnSecondary, .size = {14, heights[i]},
                               .position = {-20.0f + 20 * static_cast<float>(i), heights[i] / 2 - 22}});
    bar.image->cornerRadius = 4;
  }
}

}  // namespace

// Call it once the menu's history page, title and level names are in place, since it reads them
// straight away. The handlers keep references to the menu and the page, so both must live as long
// as the widgets.
StatsPage& BuildStatsPages(Scene& scene, Menu& menu, Object& root) {
  // One holder for all three modals keeps them together in the tree, stacked in the order they are
  // built.
  Object& holder = ui::Fill(root, "Statistics");
  StatsPage& page = scene.Add<StatsPage>(holder);
  page.levelNames = menu.levelNames;
  // Keeps the address of the menu's own field rather than a copy of what it holds now.
  page.sourceTitle = &menu.view.historyTitle;
  BuildLevelPage(page, holder);
  BuildProfilePage(page, holder);
  {
    Object& card = ui::CardOf(menu.view.historyPage);
    BuildStatsControl(page, menu, card);
    // Copy offers every round of the level too.
    Object& choice = BuildCopyChoice(page, menu, holder);
    // The new handler replaces the one the button had; plain copying stays available through the
    // choice's results button. If no such button with a control is found, the history page is left
    // as it was.
    if (Object* copy = card.FindByName("CopyButton"); copy && copy->control)
      copy->control->onPress = [&choice] { choice.SetShown(true); };
  }
  // The captions speak the player's language whenever the menu's texts do.
  menu.sceneTexts.insert(menu.sceneTexts.end(), page.texts.begin(), page.texts.end());
  return page;
}

}  // namespace tav
