// tavrindo-save rounds: the round log as CSV and as JSON lines, through the real tool on a real
// SQLite file.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "menu/rounds_export.h"
#include "persistence/round_log.h"
#include "support/test_support.h"

namespace tav {
namespace {

// Builds an attempt whose values follow from the round number: results 41, 42, 43 and so on, with
// round 1 failed at a penalty of 100. The attempt's own result stays 43 and passed however many
// rounds are asked for, so a test that needs something else overwrites the fields afterwards.
LoggedAttempt Played(int level, int rounds, std::string version = "0.1.0") {
  LoggedAttempt a;
  a.levelId = level;
  a.startedUtc = 1798000000;
  a.endedUtc = 1798000030;
  // Minus 330 minutes is five and a half hours, which the export has to write as -05:30. An offset
  // with minutes in it and a minus sign checks both parts of that text.
  a.utcOffsetMinutes = -330;
  a.roundsAskedFor = rounds;
  a.target = 45;
  a.input = InputKind::Key;
  a.gameVersion = std::move(version);
  for (int i = 1; i <= rounds; ++i) {
    LoggedRound r;
    r.round = i;
    r.result = 40 + i;
    // The long tail makes rounding visible: round 1 lasts 0.4112345678 s, and the CSV row has to
    // show all ten decimals.
    r.seconds = 0.4 + i / 100.0 + 0.0012345678;
    r.failed = i == 1;
    if (r.failed) r.penalty = 100;
    // The first round by keys, the second by mouse, the rest as a log from before kept them.
    if (i <= 2) r.input = i == 1 ? InputKind::Key : InputKind::Mouse;
    a.rounds.push_back(r);
  }
  a.result = 43;
  a.passed = true;
  return a;
}

struct ToolRun {
  int status = 0;
  std::string out, err;
};
// Runs the tool with its error output sent to a file, so that it stays apart from the standard
// output caught in out. The arguments go into the command line unquoted, so a blank separates two
// of them. The file is read while tmp still holds its folder.
ToolRun Tool(const std::string& args) {
  ToolRun r;
  testing::TempDir tmp;
  const std::string errFile = tmp.str() + "/err";
  r.status = testing::RunCommand(std::string(TAVRINDO_SAVE_EXE) + " " + args + " 2>" + errFile, &r.out);
  r.err = testing::ReadFile(errFile);
  return r;
}

// Cuts text at each end marker. A marker at the very end adds no empty line, so "a\r\nb\r\n" gives
// two lines and the size is the number of rows. Text after the last marker still counts as a line.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t e = text.find(end, at);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(at, e - at));
    at = e + end.size();
  }
  return lines;
}

TEST(RoundsExport, EveryRoundIsACsvRowInTheOrderPlayed) {
  testing::TempDir dir;
  {
    // The inner block ends the log's life before the tool opens the same folder.
    RoundLog log(dir.str(), {});
    ASSERT_TRUE(log.Write(Played(0, 3)));
    LoggedAttempt assisted = Played(5, 4, "=a,b\"c");
    assisted.colourAssist = true;
    ASSERT_TRUE(log.Write(assisted));
    LoggedAttempt left = Played(0, 5);
    // Five rounds were asked for and two finished: roundsAskedFor stays 5 while the export has
    // just two rows to write.
    left.rounds.resize(2);
    left.abandoned = true;
    left.result.reset();
    left.passed = false;
    ASSERT_TRUE(log.Write(left));
  }
  ToolRun r = Tool("rounds " + dir.str());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = Lines(r.out, "\r\n");
  // The header, then three, four and two rounds: ten lines, so the abandoned attempt fills
  // lines[8] and lines[9].
  ASSERT_EQ(lines.size(), 1u + 3 + 4 + 2);
  // RoundsCsvHeader() ends in its own line end, which Lines has cut off.
  EXPECT_EQ(lines[0] + "\r\n", RoundsCsvHeader());
  EXPECT_EQ(lines[1], "1,0,Count up,2026-12-23T04:26:40Z,-05:30,1,41,0.4112345678,1,0,100,43,45,1,0,1,key,0.1.0,0,key");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 6), ",mouse");
  EXPECT_EQ(lines[3].back(), ',') << "a round kept without what played it: " << lines[3];
  // Behind the header and the three rows of the first attempt comes the second attempt, played on
  // level 5.
  EXPECT_EQ(lines[4].substr(0, 4), "2,5,");
  // A text that a spreadsheet would run as a formula gets a ' in front; a field with a comma or a
  // quote is quoted, its quotes doubled.
  EXPECT_NE(lines[4].find(",key,\"'=a,b\"\"c\",1"), std::string::npos) << lines[4] << ": played with the colour assist";
  // An abandoned attempt: no result, its finished rounds kept.
  EXPECT_NE(lines[9].find(",,45,0,1,1,key,"), std::string::npos) << lines[9];

  // A number after the folder keeps just that level, here the second attempt with its four rounds.
  ToolRun level = Tool("rounds " + dir.str() + " 5");
  ASSERT_EQ(level.status, 0);
  EXPECT_EQ(Lines(level.out, "\r\n").size(), 1u + 4);
}

TEST(RoundsExport, JsonLinesCarryTheSameValues) {
  testing::TempDir dir;
  {
    RoundLog log(dir.str(), {});
    ASSERT_TRUE(log.Write(Played(2, 3)));
  }
  ToolRun r = Tool("rounds --json " + dir.str());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out, "\n");
  // Three rounds give three lines, as JSON has no header line.
  ASSERT_EQ(lines.size(), 3u);
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["level_id"], 2);
  EXPECT_EQ(first["round"], 1);
  EXPECT_EQ(first["penalty"], 100);
  EXPECT_DOUBLE_EQ(first["seconds"].get<double>(), 0.4 + 1 / 100.0 + 0.0012345678);
  EXPECT_EQ(first["utc_offset"], "-05:30");
  EXPECT_EQ(first["input"], "key");
  EXPECT_EQ(first["round_input"], "key");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["round_input"], "mouse");
  EXPECT_TRUE(nlohmann::json::parse(lines[2])["round_input"].is_null());
  EXPECT_TRUE(nlohmann::json::parse(lines[1])["penalty"].is_null());
  EXPECT_EQ(first["colour_assist"], false);
  // Twenty members, as many as the CSV row has fields. Looking up a missing key in a non-const
  // object adds it as null, so the count also depends on the names looked up above.
  EXPECT_EQ(first.size(), 20u);
}

TEST(RoundsExport, NoLogABadLogAndBadArguments) {
  testing::TempDir dir;
  // A folder without a log is an empty export and a success: CSV still gets its header, JSON lines
  // come out empty.
  ToolRun none = Tool("rounds " + dir.str());
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, RoundsCsvHeader());
  EXPECT_EQ(Tool("rounds --json " + dir.str()).out, "");

  // A file of z does not begin with SQLite's header, so SQLite cannot open it as a database.
  testing::WriteFile(dir.path() / "rounds.sqlite", std::string(3000, 'z'));
  ToolRun bad = Tool("rounds " + dir.str());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not an SQLite database"), std::string::npos) << bad.err;
  // The tool only reads: the file is as it was, nothing moved aside.
  EXPECT_EQ(testing::ReadFile(dir.path() / "rounds.sqlite"), std::string(3000, 'z'));

  // The unreadable file is still in place, yet the status is 2 and not 1: a level out of range is
  // refused before the log matters.
  EXPECT_EQ(Tool("rounds " + dir.str() + " 26").status, 2);
  EXPECT_EQ(Tool("rounds").status, 2);
  EXPECT_EQ(Tool("rounds a b c").status, 2);
  // A mistyped folder is no empty log.
  ToolRun missing = Tool("rounds " + dir.str() + "/nowhere");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;
}

TEST(RoundsExport, RoundsOutOfRangeAreLeftOutAndCounted) {
  testing::TempDir dir;
  {
    RoundLog log(dir.str(), {});
    ASSERT_TRUE(log.Write(Played(2, 3)));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.str() + "/rounds.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA ignore_check_constraints = 1; UPDATE rounds SET failed = 7 WHERE round = 2",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ToolRun r = Tool("rounds " + dir.str());
  // A bad row does not fail the export: the two sound rounds are written, and the message about
  // the third goes to the error output, clear of the CSV.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out, "\r\n").size(), 1u + 2);
  EXPECT_NE(r.err.find("1 rounds with values out of range were left out"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tav
