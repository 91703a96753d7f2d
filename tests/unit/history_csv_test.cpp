// The result history as CSV: the header, the rows in the order played, the attempt at each
// level, one level's rows, RFC 4180 quoting, and what a hand-edited record can hold.
#include <gtest/gtest.h>

#include "menu/history_csv.h"
#include "scenes/registry.h"

namespace tav {
namespace {

constexpr const char* kHeader = "level_id,level_name,result_hundredths,result_text,attempt\r\n";

AchievementsData History(std::vector<NullableString> texts, std::vector<std::int32_t> ids,
                         std::vector<std::int32_t> levels) {
  AchievementsData d;
  d.achievementsTexts = std::move(texts);
  d.achievementsSortingIds = std::move(ids);
  d.levelIds = std::move(levels);
  return d;
}

TEST(HistoryCsv, RowsInTheOrderPlayedWithTheAttemptAtEachLevel) {
  AchievementsData d = History({"0:45", "0:38", "1:02", "0:40"}, {45, 38, 102, 40}, {1, 0, 1, 1});
  EXPECT_EQ(HistoryCsv(d, LevelNames()), std::string(kHeader) +
                               "1,Colour change,45,0:45,1\r\n"
                               "0,Count up,38,0:38,1\r\n"
                               "1,Colour change,102,1:02,2\r\n"
                               "1,Colour change,40,0:40,3\r\n");
  // One level's rows keep their attempt numbers.
  EXPECT_EQ(HistoryCsv(d, LevelNames(), 1), std::string(kHeader) +
                                  "1,Colour change,45,0:45,1\r\n"
                                  "1,Colour change,102,1:02,2\r\n"
                                  "1,Colour change,40,0:40,3\r\n");
  EXPECT_EQ(HistoryCsv(d, LevelNames(), 7), kHeader) << "a level without attempts has the header only";
  EXPECT_EQ(HistoryCsv({}, LevelNames()), kHeader);
}

TEST(HistoryCsv, FieldsAreQuotedOnlyWhereTheyMustBe) {
  struct Case {
    std::string in, out;
  } cases[] = {{"0:45", "0:45"},
               {"", ""},
               {"a,b", "\"a,b\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"two\nlines", "\"two\nlines\""},
               {"cr\r", "\"cr\r\""},
               {"=1+1", "=1+1"}};
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// A text that a spreadsheet would run as a formula shows as the text it is: a ' in front (the
// usual rule against formulas in CSV), quoted as well where it must be; numbers stay numbers, and
// a NUL byte never reaches the CSV.
TEST(HistoryCsv, NoTextCellIsAFormulaInASpreadsheet) {
  struct Case {
    std::string in, out;
  } cases[] = {{"=1+1", "'=1+1"},
               {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
               {"+1", "'+1"},
               {"-1:05", "'-1:05"},
               {"@SUM(A1)", "'@SUM(A1)"},
               {"\tx", "'\tx"},
               {"\rx", "\"'\rx\""},
               {"0:45", "0:45"},
               {"1=1", "1=1"},
               {"", ""},
               {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
               {std::string("\0", 1), "\xEF\xBF\xBD"}};
  for (const Case& c : cases) EXPECT_EQ(CsvText(c.in), c.out) << c.in;

  AchievementsData d = History({"=HYPERLINK(\"http://x\")", std::string("0:4\0" "5", 5), "@x"}, {-5, 45, 12}, {1, 2, 3});
  EXPECT_EQ(HistoryCsv(d, LevelNames()), std::string(kHeader) +
                               "1,Colour change,-5,\"'=HYPERLINK(\"\"http://x\"\")\",1\r\n"
                               "2,Peripheral vision,45,0:4\xEF\xBF\xBD" "5,1\r\n"
                               "3,Find the number,12,'@x,1\r\n");
  EXPECT_EQ(HistoryCsv(d, LevelNames()).find('\0'), std::string::npos);
}

TEST(HistoryCsv, WhatAHandEditedRecordHoldsReadsAsItsNearestSoundForm) {
  // A null text is an empty field; an id no level has, no name; unequal arrays count to the
  // shortest; a text with a comma is quoted.
  AchievementsData d = History({std::nullopt, "1,5", "0:10"}, {12, 150, 10, 99}, {3, 99, -1});
  EXPECT_EQ(HistoryCsv(d, LevelNames()), std::string(kHeader) +
                               "3,Find the number,12,,1\r\n"
                               "99,,150,\"1,5\",1\r\n"
                               "-1,,10,0:10,1\r\n");
}

}  // namespace
}  // namespace tav
