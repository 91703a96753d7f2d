// The scripted runner: line splitting, times, and the exit codes a script relies on.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/headless_platform.h"
#include "engine/script/runner.h"
#include "engine/runtime.h"

namespace tav {
namespace {

TEST(ScriptLine, SplitsOnBlanksGroupsQuotesAndDropsComments) {
  // A line and the arguments it must split into. Inside quotes a # is plain text, \" is a quote,
  // and an empty pair still counts as an argument; a line with just a comment gives none and is no
  // error.
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"tap EndPanel/RetryButton", {"tap", "EndPanel/RetryButton"}},
      {"  expect  Frame color \"1 0 0 1\"  ", {"expect", "Frame", "color", "1 0 0 1"}},
      {"tap-text \"Say \\\"hi\\\"\" # the greeting", {"tap-text", "Say \"hi\""}},
      {"# only a comment", {}},
      {"expect Label text \"\"", {"expect", "Label", "text", ""}},
      {"print \"a # not a comment\"", {"print", "a # not a comment"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    ASSERT_TRUE(SplitScriptLine(c.line, args)) << c.line;
    EXPECT_EQ(args, c.args) << c.line;
  }
  std::vector<std::string> args;
  // Without its closing quote the line has no clear end of argument, so it is refused and not
  // guessed at.
  EXPECT_FALSE(SplitScriptLine("tap \"unclosed", args));
}

TEST(ScriptLine, ReadsUtcTimesAndRejectsOthers) {
  UtcTime t;
  ASSERT_TRUE(ParseIsoUtc("2026-12-23T10:00:00Z", t));
  // 1797984000 is midnight of that day, and ten hours add 36000 seconds.
  EXPECT_EQ(t.time_since_epoch().count(), 1798020000);
  // The Z may be left out and the time is still read as UTC, but an offset such as +01:00 is
  // refused below.
  EXPECT_TRUE(ParseIsoUtc("2026-12-23T10:00:00", t));
  // These fail in turn on a day February lacks, an hour past 23, an offset, and text that is no
  // time.
  for (const char* bad : {"2026-02-30T10:00:00Z", "2026-12-23T24:00:00Z", "2026-12-23T10:00:00+01:00", "yesterday"})
    EXPECT_FALSE(ParseIsoUtc(bad, t)) << bad;
}

// The fixture is itself the runner's host: a script's frames come in through StepFrame and its
// clock commands reach the platform's clock through manualClock. The members are built in the
// order they are declared, so platform has to stand before rt, and both rt and the two streams
// before runner.
class RunnerTest : public ::testing::Test, public ScriptHost {
 protected:
  HeadlessPlatform platform;
  Runtime rt{platform.services()};
  std::ostringstream out, err;
  ScriptRunner runner{rt, *this, out, err};
  int pressed = 0;

  void StepFrame(float dt) override { rt.Step(dt); }
  ManualClock* manualClock() override { return &platform.clock; }

  // Registers the scene without loading it, so a script begins with "load Test". Scripts can press
  // Ok, find Hidden not shown, and find Covered under Lid.
  void SetUp() override {
    // A name that is not in this list makes load fail with "not built".
    rt.SetBuildList({"Test"});
    rt.RegisterScene("Test", [this](Scene& s) {
      Object& panel = s.root().AddChild("Panel");
      panel.rect.size = {600, 600};
      Object& ok = panel.AddChild("Ok");
      ok.rect.size = {300, 120};
      ok.control.emplace();
      ok.control->onPress = [this] { ++pressed; };
      // tap-text looks for this text and has to end up pressing Ok, the control that holds the
      // label.
      ok.AddChild("Label").SetText("OK");
      Object& hidden = s.root().AddChild("Hidden");
      hidden.control.emplace();
      hidden.SetShown(false);
      Object& covered = s.root().AddChild("Covered");
      covered.rect.position = {0, 600};
      covered.control.emplace();
      // Lid has the same position as Covered and is added after it, so a tap meant for Covered
      // meets Lid, which catches the press without being a control.
      Object& lid = s.root().AddChild("Lid");
      lid.rect.position = {0, 600};
      lid.catchesPresses = true;
      // Lid gets a colour and so has an image to read, while Panel has none.
      lid.SetColor({1, 0, 0, 1});
    });
  }
  // Plays a script and gives its exit code: 0 when it went through, 1 when the game did not show
  // what was expected, 2 when a line cannot be played. Scene, clock and streams carry over to the
  // next call, so a later script can go on without load, and a test clears out or err itself.
  int Run(const std::string& script) {
    std::istringstream in(script);
    return runner.Run(in);
  }
};

TEST_F(RunnerTest, PressesControlsByPathByLabelAndByPoint) {
  EXPECT_EQ(Run("load Test\ntap Panel/Ok\ntap-text OK\ntap-at 0.5 0.5\n"), 0) << err.str();
  EXPECT_EQ(pressed, 3);
}

TEST_F(RunnerTest, PathsMayStartAtAUniqueName) {
  EXPECT_EQ(Run("load Test\ntap Ok\nexpect Ok/Label text OK\n"), 0) << err.str();
  EXPECT_EQ(pressed, 1);
  err.str("");
  // A missing object fails an expectation with code 1, while tapping one is a mistake in the
  // script with code 2.
  EXPECT_EQ(Run("load Test\nexpect Ok/Nothing text OK\n"), 1);
  EXPECT_NE(err.str().find("no object \"Ok/Nothing\""), std::string::npos) << err.str();
}

TEST_F(RunnerTest, ExitCodesTellABadScriptFromAFailedExpectation) {
  struct Case {
    std::string script;
    int code;
    std::string says;
  } cases[] = {
      {"load Test\nexpect Lid color \"1 0 0 1\"\nexpect Panel/Ok shown true\n", 0, ""},
      {"load Test\nexpect Lid color \"1 0 0.5 1\"\n", 1, "line 2"},
      {"load Test\nwait-until Hidden shown true 0.5\n", 1, "timed out"},
      {"load Test\nfly away\n", 2, "unknown command"},
      {"load Test\ntap Hidden\n", 2, "hidden"},
      {"load Test\ntap Covered\n", 2, "covered"},
      {"load Test\ntap Nothing\n", 2, "no object"},
      {"load Test\nframes many\n", 2, "line 2"},
      {"load Nowhere\n", 2, "not built"},
      {"load Test\nclock advance 10x\n", 2, "usage"},
      // What no script needs and a machine cannot do: refused, never a hang or an overflow.
      {"load Test\nframes 3e9\n", 2, "frames 3e9 is more than 1000000 frames"},
      {"load Test\nwait 1e30\n", 2, "wait 1e30 is longer than 3600 s"},
      {"load Test\nwait 3000 0.001\n", 2, "more than 1000000 frames"},
      {"load Test\nwait-until Hidden shown true 1e30\n", 2, "TIMEOUT 1e30 is longer than 3600 s"},
      {"load Test\nexpect Panel colour \"1 0 0 1\"\n", 2, "unknown property \"colour\""},
      {"load Test\nclock advance 99999999999999h\n", 2, "more than a hundred years"},
      {"load Test\nclock advance 9223372036854775807s\n", 2, "more than a hundred years"},
      {"clock set 9999-12-31T20:00:00Z\nclock advance 3h\nclock advance 1h\n", 2, "line 3: clock advance 1h goes past"},
      {"load Test\nfly \"\x1b[31mred\"\n", 2, "unknown command \"fly\""},
  };
  for (const auto& c : cases) {
    // The stream gathers text over all runs, so without this a message of an earlier case could
    // satisfy a later one.
    err.str("");
    EXPECT_EQ(Run(c.script), c.code) << c.script << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

// A turned object: its angle can be expected and waited for, and print shows it (only when it
// is turned at all).
TEST_F(RunnerTest, ReadsAnObjectsRotation) {
  EXPECT_EQ(Run("load Test\nexpect Panel rotation 0\nprint Panel\n"), 0) << err.str();
  EXPECT_EQ(out.str().find("rotation="), std::string::npos) << out.str();
  // Set on the live object. The scripts that follow leave out "load Test", which would build the
  // scene anew and lose the turn.
  rt.FindObject("Panel")->rect.rotation = 90;
  out.str("");
  // The expectation allows a small difference, so 90.001 matches 90, while 45 below does not. A
  // timeout of 0 asks for a value that holds already.
  EXPECT_EQ(Run("expect Panel rotation 90.001\nwait-until Panel rotation 90 0\nprint Panel\n"), 0) << err.str();
  EXPECT_NE(out.str().find(" rotation=90"), std::string::npos) << out.str();
  EXPECT_EQ(Run("expect Panel rotation 45\n"), 1);
  EXPECT_NE(err.str().find("it is \"90\""), std::string::npos) << err.str();
}

// What a look at the screen needs: the colour a word is written in, which picture an image
// shows, and which scene is on screen.
TEST_F(RunnerTest, ReadsTextColoursPicturesAndTheScene) {
  ASSERT_EQ(Run("load Test\n"), 0) << err.str();
  rt.FindObject("Label")->text->color = {0, 0.7843f, 0, 1};
  rt.FindObject("Lid")->image->picture = Picture::Star;
  // Both literals join into one script of six lines, and code 0 needs the expect, wait-until and
  // scene lines to hold.
  EXPECT_EQ(Run("expect Ok/Label color \"0 0.7843 0 1\"\nwait-until Ok/Label color \"0 0.7843 0 1\" 0\n"
                "print Ok/Label\nprint Lid\nprint Panel\nscene Test\n"),
            0)
      << err.str();
  EXPECT_NE(out.str().find("Panel/Ok/Label shown=true text=\"OK\" color=0,0.7843,0,1 "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Lid shown=true color=1,0,0,1 picture=Star "), std::string::npos) << out.str();
  // A plain object has neither, and a plain fill names no picture.
  EXPECT_EQ(out.str().find("Panel shown=true color="), std::string::npos) << out.str();
  // Solid is the plain fill, for which print leaves the picture out.
  rt.FindObject("Lid")->image->picture = Picture::Solid;
  out.str("");
  EXPECT_EQ(Run("print Lid\n"), 0);
  EXPECT_EQ(out.str().find("picture="), std::string::npos) << out.str();
  // Asking for the colour of an object without an image is a script mistake, code 2. Another scene
  // than the one named is a failed expectation, code 1, and a second name after scene is code 2
  // again.
  EXPECT_EQ(Run("expect Panel color \"1 1 1 1\"\n"), 2);
  EXPECT_NE(err.str().find("\"Panel\" has no image"), std::string::npos) << err.str();
  err.str("");
  EXPECT_EQ(Run("scene Menu\n"), 1);
  EXPECT_NE(err.str().find("expected scene \"Menu\", it is \"Test\""), std::string::npos) << err.str();
  EXPECT_EQ(Run("scene Test Menu\n"), 2);
}

// A mistake anywhere in a script stops it before its first line plays.
TEST_F(RunnerTest, TheWholeScriptIsCheckedBeforeItsFirstLineRuns) {
  std::string script = "load Test\n";
  for (int i = 0; i < 48; ++i) script += "tap Panel/Ok\n";
  script += "wiat 2\n";
  EXPECT_EQ(Run(script), 2);
  EXPECT_EQ(pressed, 0);
  // Not even the load on the first line has run a frame.
  EXPECT_EQ(rt.frameCount(), 0u);
  EXPECT_NE(err.str().find("script line 50: unknown command \"wiat\""), std::string::npos) << err.str();
}

// Whatever a script line holds, a message never passes a control character to the terminal.
TEST_F(RunnerTest, MessagesShowControlCharactersEscaped) {
  // The name holds the bytes 1b and 07. The message has to show them as a backslash, an x and two
  // hex digits, so the name stays readable.
  EXPECT_EQ(Run("load \"Te\x1b]0;owned\x07st\"\n"), 2);
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\x07'), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("Te\\x1b]0;owned\\x07st"), std::string::npos) << err.str();
}

TEST_F(RunnerTest, WaitsInGameTimeAndMovesTheClock) {
  auto start = platform.clock.NowUtc();
  // Two seconds in steps of half a second are four frames of game time.
  ASSERT_EQ(Run("load Test\nwait 2 0.5\nclock advance 10h\n"), 0) << err.str();
  EXPECT_NEAR(rt.gameTime(), 2.0, 1e-6);
  // The difference is exactly ten hours: the two seconds waited add nothing to the clock, which
  // here moves by "clock advance" alone.
  EXPECT_EQ(platform.clock.NowUtc() - start, std::chrono::hours(10));
}

}  // namespace
}  // namespace tav
