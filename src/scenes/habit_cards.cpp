/*
 * Builds the menu's row for today's pick and two pages over the menu, a calendar and a badge list,
 * and connects them to the menu. The builders mostly lay out empty labels and neutral shapes, and
 * hand pointers or references to them to HabitPages and HabitCard. BuildTodaysPickRow and
 * BuildHabitPages have to run first, because BindHabitCard takes the row and the pages they
 * return. From then on a press on the streak row goes to the calendar, a button there leads to the
 * badges, and a press on the pick row goes to the card.
 */
#include "scenes/habit_cards.h"

#include "habit/habit_texts.h"
#include "habit/badges.h"
#include "menu/habit_card.h"
#include "menu/habit_pages.h"
#include "menu/menu.h"
#include "scenes/registry.h"
#include "ui/style.h"
#include "ui/widgets.h"

namespace tav {

using namespace style;

// The row gets its control here but no handler: BindHabitCard sets onPress later and relies on the
// control being there. The caption starts with its kEn text and is added to `texts` with its
// Localized, so the caller holds both together.
Object& BuildTodaysPickRow(Object& root, Vec2 position, std::vector<std::pair<Object*, const Localized*>>& texts) {
  constexpr float kWidth = 1000, kHeight = 150;
  Object& row = ui::Picture(root, "TodaysPick",
                            {.picture = Picture::RoundedRect, .color = kSurface, .size = {kWidth, kHeight},
                             .position = position});
  row.image->cornerRadius = kRadius;
  row.control.emplace();
  Object& sun = ui::Picture(row, "Sign", {.picture = Picture::Circle, .color = kWarning, .size = {84, 84}, .position = {-432, 0}});
  ui::Picture(sun, "Star", {.picture = Picture::Star, .color = kSurface, .size = {54, 54}});
  Object& caption = ui::Label(row, "Caption",
                              {.text = std::string(habittext::kTodaysPick[kEn]), .size = kCaption, .color = kTextMuted,
                               .box = {700, 50}, .position = {-30, 34}, .align = Align::Left});
  // Left without text. BindHabitCard looks this child up by the name "Label" and hands it to
  // HabitCard as pickName, so renaming it here means changing the lookup too.
  ui::Label(row, "Label", {.box = {700, 70}, .position = {-30, -24}, .align = Align::Left, .bold = true});
  Object& play = ui::Picture(row, "PlaySign", {.picture = Picture::Circle, .color = kPrimary, .size = {76, 76}, .position = {410, 0}});
  // The picture used on the back buttons, turned half round so that it points onward.
  ui::Picture(play, "Chevron", {.picture = Picture::Back, .color = kOnPrimary, .size = {40, 40}, .position = {4, 0}})
      .rect.rotation = 180;
  texts.push_back({&caption, &habittext::kTodaysPick});
  return row;
}

namespace {

constexpr float kCardWidth = 1000;
constexpr float kCellWidth = 130, kCellHeight = 120;
// The 110 + 60 is the heading zone above the days, the same 170 that BuildMonth subtracts before
// its first row; six rows of 120 follow, then a margin. Change the two together.
constexpr float kMonthHeight = 110 + 60 + 6 * kCellHeight + kSpaceS;

// A page over the menu: the background, a top bar with the back control and the title, and the
// column of cards that scrolls under it.
struct Page {
  Object& page;
  Object& title;
  Object& back;
  Object& column;
};

Page BuildPage(Object& root, const std::string& name) {
  Object& page = ui::Fill(root, name);
  page.SetColor(kBackground);
  page.catchesPresses = true;
  Object& column = ui::ScrollColumn(ui::BelowTopBar(page, "List"));
  Object& top = ui::TopBar(page, "TopBar");
  Object& back = ui::Button(top, "BackButton",
                            {.position = {-440, 0}, .kind = ui::ButtonKind::Icon, .width = 120, .height = 120});
  ui::Picture(back, "Icon", {.picture = Picture::Back, .color = kOnSecondary, .size = {64, 64}});
  Object& title = ui::Label(top, "Title", {.size = kHeading, .box = {700, 110}, .bold = true, .shrinkTo = kBody});
  // Both pages start hidden; the handlers set further down call OpenCalendar and OpenBadges.
  page.SetShown(false);
  return {page, title, back, column};
}

// One month: its name, the weekdays and six weeks of days.
CalendarMonth BuildMonth(Object& column, int k) {
  CalendarMonth m;
  Object& card = ui::ColumnCard(column, "Month" + std::to_string(k), {kCardWidth, kMonthHeight});
  const float top = kMonthHeight / 2;
  m.title = &ui::Label(card, "Title", {.size = kBody, .box = {900, 70}, .position = {0, top - 60}, .bold = true});
  // Centre of the first of seven columns: -3 * 130 = -390, which puts the last at +390 and the
  // middle one at 0.
  const float left = -3 * kCellWidth;
  for (int d = 0; d < 7; ++d)
    m.weekdays[static_cast<std::size_t>(d)] =
        &ui::Label(card, "Weekday" + std::to_string(d + 1),
                   {.size = kCaption, .color = kTextMuted, .box = {kCellWidth - 6, 50},
                    .position = {left + static_cast<float>(d) * kCellWidth, top - 135}, .bold = true});
  // Six weeks always have room for a month: 31 days starting in the last column need 6 + 31 = 37
  // cells, more than the 35 of five weeks.
  for (int i = 0; i < 42; ++i) {
    CalendarCell& c = m.cells[static_cast<std::size_t>(i)];
    // Row by row from the top left. Cell 9 is column 2 of row 1, so x = -390 + 260 = -130 and y =
    // top - 170 - 60 - 120 = top - 350.
    const Vec2 at{left + static_cast<float>(i % 7) * kCellWidth,
                  top - 170 - kCellHeight / 2 - static_cast<float>(i / 7) * kCellHeight};
    Object& cell = ui::Picture(card, "Day" + std::to_string(i),
                               {.picture = Picture::RoundedRect, .color = {0, 0, 0, 0},
                                .size = {kCellWidth - 10, kCellHeight - 8}, .position = at});
    cell.image->cornerRadius = 24;
    c.cell = &cell;
    c.number = &ui::Label(cell, "Number", {.size = kCaption, .color = kTextMuted, .box = {110, 44}, .position = {0, 28}});
    Object& mark = ui::Picture(cell, "Mark", {.picture = Picture::RoundedRect, .color = kPrimary, .size = {88, 52},
                                               .position = {0, -24}});
    mark.image->cornerRadius = 26;
    c.mark = &mark;
    c.count = &ui::Label(mark, "Count", {.size = kCaption, .color = kOnPrimary, .box = {84, 48}, .bold = true});
    // Sits on the same centre as the count, so the two overlap unless only one of them is shown.
    c.runSign = &ui::Picture(mark, "Run", {.picture = Picture::Figure, .color = kOnSecondary, .size = {26, 34}});
    // Hiding the mark hides the count and the figure inside it as well, which leaves just the
    // day's number on a transparent cell.
    mark.SetShown(false);
  }
  return m;
}

// The picture of a badge: a shape and a sign in it, in the game's colours once earned.
struct Medal {
  Picture shape;
  Picture sign;
};
// The kind picks the shape, and for two kinds the value does too: a streak of 29 gets a circle and
// one of 30 a pentagon; 999 attempts get a square and 1000 a diamond.
Medal MedalOf(const BadgeInfo& b) {
  switch (b.kind) {
    case BadgeKind::AllLevels: return {Picture::Hexagon, Picture::Star};
    case BadgeKind::LevelPassed: return {Picture::Circle, Picture::CheckMark};
    case BadgeKind::DailyRecord: return {Picture::Circle, Picture::Figure};
    case BadgeKind::Streak: return {b.value >= 30 ? Picture::Pentagon : Picture::Circle, Picture::Star};
    case BadgeKind::Attempts: return {b.value >= 1000 ? Picture::Diamond : Picture::Square, Picture::CheckMark};
    case BadgeKind::Sharp: {
      // Indexed by the skill's enum value, so the order here has to follow the enum. A skill added
      // without a sign would compile and silently get the picture whose value is zero.
      static constexpr Picture kSigns[kSkills] = {Picture::Arrow, Picture::Ring, Picture::Square,
                                                  Picture::Cross, Picture::Triangle, Picture::Pause};
      return {Picture::Hexagon, kSigns[static_cast<int>(b.skill)]};
    }
  }
  // Reached only by a kind that the switch does not name.
  return {Picture::Circle, Picture::Star};
}

// Name, how and status are created empty and the medal in muted colours; the returned row keeps
// the badge's id beside the pointers, so whoever fills the card can tell which badge it shows.
BadgeRow BuildBadgeCard(Object& column, const BadgeInfo& b) {
  BadgeRow row;
  row.id = b.id;
  Object& card = ui::ColumnCard(column, "Badge-" + b.id, {kCardWidth, 290});
  const Medal m = MedalOf(b);
  row.medal = &ui::Picture(card, "Medal", {.picture = m.shape, .color = kSurfaceAlt, .size = {150, 150},
                                           .position = {-390, 0}});
  // A diamond narrows towards its corners. In one 150 wide, a square sign of 72 would reach 36 +
  // 36 = 72 of the 75 available along its slanted edge; 56 leaves a clear rim.
  const bool tall = m.shape == Picture::Diamond;
  row.sign = &ui::Picture(*row.medal, "Sign", {.picture = m.sign, .color = kTextMuted,
                                              .size = tall ? Vec2{56, 56} : Vec2{72, 72}});
  row.name = &ui::Label(card, "Name", {.size = kBody, .box = {720, 60}, .position = {90, 95}, .align = Align::Left,
                                       .bold = true, .shrinkTo = kCaption});
  row.how = &ui::Label(card, "How", {.size = kCaption, .color = kTextMuted, .box = {720, 130}, .position = {90, 0},
                                     .align = Align::Left});
  row.status = &ui::Label(card, "Status", {.size = kCaption, .color = kTextMuted, .box = {720, 50},
                                           .position = {90, -105}, .align = Align::Left, .bold = true});
  return row;
}

}  // namespace

HabitPages& BuildHabitPages(Scene& scene, Object& root) {
  // The calendar: the streak and what the marks mean, the months newest first, the way to the badges.
  Page cal = BuildPage(root, "CalendarPage");
  Object& summary = ui::ColumnCard(cal.column, "Summary", {kCardWidth, 330});
  Object& streak = ui::Label(summary, "Streak", {.size = kBody, .box = {920, 70}, .position = {0, 105}, .bold = true,
                                                 .shrinkTo = kCaption});
  Object& key = ui::Label(summary, "Key", {.size = kCaption, .color = kTextMuted, .box = {920, 90}, .position = {0, 25}});
  Object& toBadges = ui::Button(summary, "BadgesButton",
                                {.label = std::string(habittext::kBadges[kEn]), .position = {0, -90},
                                 .kind = ui::ButtonKind::Secondary, .width = 600, .height = 120});
  std::array<CalendarMonth, HabitPages::kMonths> months;
  for (int k = 0; k < HabitPages::kMonths; ++k) months[static_cast<std::size_t>(k)] = BuildMonth(cal.column, k);

  // The badges: how many, the levels' discs, then one card each.
  Page bad = BuildPage(root, "BadgesPage");
  Object& countCard = ui::ColumnCard(bad.column, "Summary", {kCardWidth, 130});
  Object& count = ui::Label(countCard, "Count", {.size = kBody, .box = {920, 70}, .bold = true});
  constexpr int kPerRow = 7;
  // Rounds up so that a part-filled last row counts: 25 levels would give 31 / 7 = 4 rows, and 21
  // exactly 3.
  const int rows = (kLevelAmount + kPerRow - 1) / kPerRow;
  // Together with the 240 used for the first row of discs, this leaves 60 below the last row
  // however many there are: with 4 rows the card is 710 high and the lowest disc ends 240 + 360 +
  // 50 = 650 down.
  const float levelsHeight = 230 + static_cast<float>(rows) * 120;
  Object& levels = ui::ColumnCard(bad.column, "Levels", {kCardWidth, levelsHeight});
  Object& levelsName = ui::Label(levels, "Name", {.size = kBody, .box = {920, 60}, .position = {0, levelsHeight / 2 - 60},
                                                  .bold = true});
  Object& levelsHow = ui::Label(levels, "How", {.size = kCaption, .color = kTextMuted, .box = {920, 90},
                                                .position = {0, levelsHeight / 2 - 135}});
  std::vector<BadgeRow> levelRows, badgeRows;
  // AllBadges is walked twice: this pass puts the passed levels as discs on the one shared card,
  // the next gives every other badge a card of its own.
  for (const BadgeInfo& b : AllBadges()) {
    if (b.kind != BadgeKind::LevelPassed) continue;
    BadgeRow row;
    row.id = b.id;
    // The value serves as a zero-based level index, and the disc's place comes from it, not from
    // the badge's turn in the list. Index 9 lands in column 2 of row 1.
    const int i = b.value;
    const Vec2 at{-3 * kCellWidth + static_cast<float>(i % kPerRow) * kCellWidth,
                  levelsHeight / 2 - 240 - static_cast<float>(i / kPerRow) * 120};
    row.medal = &ui::Picture(levels, "Level" + std::to_string(LevelNumber(i)),
                             {.picture = Picture::Circle, .color = kSurfaceAlt, .size = {100, 100}, .position = at});
    // For a disc the number takes the place of the sign; name, how and status are not set, unlike
    // in the rows from BuildBadgeCard.
    row.sign = &ui::Label(*row.medal, "Number", {.text = std::to_string(LevelNumber(i)), .size = kCaption,
                                                 .color = kTextMuted, .box = {96, 60}, .bold = true});
    levelRows.push_back(row);
  }
  for (const BadgeInfo& b : AllBadges())
    if (b.kind != BadgeKind::LevelPassed) badgeRows.push_back(BuildBadgeCard(bad.column, b));

  HabitPages& pages = scene.Add<HabitPages>(root, HabitPagesView{.calendarPage = cal.page,
                                                                 .calendarTitle = cal.title,
                                                                 .calendarStreak = streak,
                                                                 .calendarKey = key,
                                                                 .badgesPage = bad.page,
                                                                 .badgesTitle = bad.title,
                                                                 .badgesCount = count,
                                                                 .levelsName = levelsName,
                                                                 .levelsHow = levelsHow,
                                                                 .badgesButton = ui::LabelOf(toBadges)});
  // These lists are not part of the view, so they are handed over separately once the component
  // exists. They hold pointers to the objects built above, not the objects themselves.
  pages.months = months;
  pages.badges = std::move(badgeRows);
  pages.levelBadges = std::move(levelRows);
  // The handlers capture `pages` by reference, so they can only be set after the component has
  // been added.
  cal.back.control->onPress = [&pages] { pages.CloseCalendar(); };
  bad.back.control->onPress = [&pages] { pages.CloseBadges(); };
  toBadges.control->onPress = [&pages] { pages.OpenBadges(); };
  return pages;
}

// streakRow must arrive with its control already in place, since only its handler is set here;
// pickRow has one from BuildTodaysPickRow.
HabitCard& BindHabitCard(Scene& scene, Menu& menu, Object& streakRow, Object& streakText, Object& pickRow,
                         HabitPages& pages) {
  HabitCard& card = scene.Add<HabitCard>(pickRow, HabitCardView{.streakText = streakText,
                                                                .pickRow = pickRow,
                                                                .pickName = *pickRow.FindPath("Label")});
  card.levelNames = LevelNames();
  // The card opens a level through this hook, which passes the id on to the menu.
  card.openLevel = [&menu](int id) { menu.OpenLevelScene(id); };
  pickRow.control->onPress = [&card] { card.OpenPick(); };
  // Appended, so followers registered elsewhere stay. The card and the pages are held by reference
  // and must live as long as the menu may call this.
  menu.languageFollowers.push_back([&card, &pages] {
    card.CheckLanguage();
    pages.CheckLanguage();
  });
  streakRow.control->onPress = [&pages] { pages.OpenCalendar(); };
  // A single slot, unlike the list above: setting it replaces whatever was there. It asks the
  // pages anew on each call.
  menu.otherPageShown = [&pages] { return pages.PageShown(); };
  return card;
}

}  // namespace tav
