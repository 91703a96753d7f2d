// The desktop's services: fonts, links, sharing, vibration and the sound channels.

#include <gtest/gtest.h>

#include <cmath>

#include "pixel_support.h"
#include "persistence/save_system.h"
#include "levels/sensory_levels.h"
#include "scenes/registry.h"
#include "scenes/scenes.h"
#include "support/test_support.h"

namespace tav::testing {
namespace {

// The constructor makes a Runtime only when Init succeeds, so in all three cases game.rt stays
// null and only ok and error may be read. Frame or CanvasPixel here would go through that null
// pointer.
TEST(SdlFonts, AMissingFontIsAClearErrorNotACrash) {
  OffscreenGame game(540, 960, "No Such Font Family Xyzzy");
  EXPECT_FALSE(game.ok);
  EXPECT_NE(game.error.find("No Such Font Family Xyzzy"), std::string::npos) << game.error;
  EXPECT_NE(game.error.find("not installed"), std::string::npos) << game.error;
  // A name given as a path is looked up as a file, so it gets a different message from a family
  // that is not installed. The third case is a file that is there but holds no font.
  OffscreenGame file(540, 960, "/no/such/font.ttf");
  EXPECT_FALSE(file.ok);
  EXPECT_NE(file.error.find("does not exist"), std::string::npos) << file.error;
  TempDir dir;
  WriteFile(dir.path() / "not-a-font.ttf", "this is not a font");
  OffscreenGame notAFont(540, 960, (dir.path() / "not-a-font.ttf").string());
  EXPECT_FALSE(notAFont.ok);
  EXPECT_NE(notAFont.error.find("cannot be used"), std::string::npos) << notAFont.error;
}

TEST(SdlFonts, TheGameExitsWithStatusOneAndAMessageWhenTheFontIsMissing) {
  TempDir dir;
  std::string out;
  // The message is searched for in out, so 2>&1 joins the error stream to the normal output. The
  // single quotes keep the font name, with its spaces, one argument. The variables before the
  // program's path apply to the child process alone.
  int status = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(TAVRINDO_GAME_EXE) +
                              " --screenshot " + (dir.path() / "x.png").string() + " --data-dir " + dir.str() +
                              " --font 'No Such Font Xyzzy' 2>&1",
                          &out);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("tavrindo: cannot draw texts: the font \"No Such Font Xyzzy\" is not installed"), std::string::npos)
      << out;
  // The run has to stop before it draws, so no picture may be left behind even though one was
  // asked for.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

TEST(SdlWindow, NoWindowIsAClearErrorWithStatusOne) {
  TempDir dir;
  std::string out;
  // SDL knows no video driver of this name, so its video start fails and no window can open. The
  // message has to name the way to run without one as well.
  int status = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy " + std::string(TAVRINDO_GAME_EXE) +
                              " --scene Level2 --data-dir " + dir.str() + " 2>&1",
                          &out);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("tavrindo: cannot open a window: "), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

TEST(SdlFonts, TheDefaultFamilyHasARegularAndABoldFace) {
  UseOffscreenDrivers();
  sdl::FontSet fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(sdl::kDefaultFont, error)) << error;
  // Two different paths show that bold is a face of its own and not the regular file loaded twice.
  // The widths below then show that the measurer picks the face by the text's bold flag.
  EXPECT_NE(fonts.regularPath(), fonts.boldPath());
  sdl::TextMeasurer m(fonts);
  Text regular, bold;
  regular.text = bold.text = "Tavrindo";
  regular.fontSize = bold.fontSize = 60;
  bold.bold = true;
  EXPECT_GT(m.Measure(bold, 0).size.x, m.Measure(regular, 0).size.x);
}

TEST(SdlFonts, TheMeasurerWrapsAndSaysWhatDoesNotFit) {
  UseOffscreenDrivers();
  sdl::FontSet fonts;
  std::string error;
  ASSERT_TRUE(fonts.Load(sdl::kDefaultFont, error)) << error;
  sdl::TextMeasurer m(fonts);
  Text t;
  t.text = "Click on the frame as soon as the colour changes!";
  t.fontSize = 48;
  // At 5000 wide the text stays on one line, which gives its natural width whatever the font's
  // metrics. Two lines of that width divided by 2.5 would hold only 2 / 2.5 = 0.8 of it, so at
  // least three are expected below.
  sdl::TextMeasurer::Extent one = m.Measure(t, 5000);
  EXPECT_EQ(one.lines, 1);
  sdl::TextMeasurer::Extent wrapped = m.Measure(t, one.size.x / 2.5f);
  EXPECT_GE(wrapped.lines, 3);
  EXPECT_LE(wrapped.size.x, one.size.x / 2.5f);
  std::string why;
  EXPECT_TRUE(m.Fits(t, {900, 300}, &why)) << why;
  // The width is the one that just fitted, so only the height can fail: 60 units leave room for a
  // single line at size 48. Every refusal from here on is checked by its wording, because a box
  // can be too low, too narrow for an unwrapped line or too narrow for one word.
  EXPECT_FALSE(m.Fits(t, {900, 60}, &why));
  EXPECT_NE(why.find("lines are"), std::string::npos) << why;
  t.wrap = false;
  EXPECT_FALSE(m.Fits(t, {900, 300}, &why));
  EXPECT_NE(why.find("wide in a box 900 wide"), std::string::npos) << why;
  t.wrap = true;
  // One long word offers no space to wrap at. The box is 1000 high, so the width is the only
  // possible cause of the refusal.
  t.text = "Geschwindigkeitsbegrenzung";
  EXPECT_FALSE(m.Fits(t, {300, 1000}, &why));
  EXPECT_NE(why.find("a word is wider"), std::string::npos) << why;
}

TEST(SdlServices, StoreLinksOpenOnTheStoresWebSiteAndOnlyWebAndMailLinksOpen) {
  struct Case {
    const char* url;
    const char* opened;
  };
  // An empty expected address means that the link is refused. The store link keeps its id and
  // changes only the part before it, while web and mail links pass through with their query
  // untouched.
  for (Case c : {Case{"market://details?id=com.example.game", "https://play.google.com/store/apps/details?id=com.example.game"},
                 Case{"https://example.org/a?b=c", "https://example.org/a?b=c"},
                 Case{"mailto:maker@example.org?subject=Hi", "mailto:maker@example.org?subject=Hi"},
                 Case{"file:///etc/passwd", ""}, Case{"javascript:alert(1)", ""}, Case{"", ""}})
    EXPECT_EQ(sdl::DesktopUrl(c.url), c.opened) << c.url;
  sdl::StderrLog log;
  std::vector<std::string> lines, opened;
  log.alsoTo = [&](const std::string& l) { lines.push_back(l); };
  sdl::DesktopUrlOpener urls(log);
  // Replacing launch keeps the test from starting a real browser and records the address that
  // would have been handed over.
  urls.launch = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  std::vector<UrlOpener::Outcome> outcomes;
  auto hear = [&](const UrlOpener::Outcome& o) { outcomes.push_back(o); };
  urls.Open("market://details?id=x.y", hear);
  urls.Open("file:///etc/passwd", hear);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=x.y");
  // The accepted link adds no line to the log, so the single line must be about the refused one.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("file:///etc/passwd"), std::string::npos);
  EXPECT_TRUE(outcomes.empty()) << "outcomes reach the game from the frame loop";
  urls.Poll();
  // Poll hands over the outcomes in the order of the Open calls, and a refused link gets one too.
  // The link in an outcome is the translated web address, not the market one that was passed in.
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_TRUE(outcomes[0].opened);
  EXPECT_EQ(outcomes[0].link, "https://play.google.com/store/apps/details?id=x.y");
  EXPECT_FALSE(outcomes[1].opened);
  // An opener that exits with a failure is a link not opened, whatever starting it said.
  urls.launch = [](const std::string&) { return false; };
  urls.Open("mailto:a@example.org", hear);
  urls.Poll();
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_FALSE(outcomes[2].opened);
  EXPECT_EQ(outcomes[2].link, "mailto:a@example.org");
  EXPECT_EQ(lines.back(), "Could not open mailto:a@example.org");
}

// RunOpener runs the named command with the link and reports whether it succeeded. The standard
// commands true and false ignore the argument and exit with 0 and 1, so they give both results
// without opening anything. On other systems the body is empty and the test passes.
TEST(SdlServices, TheDesktopOpenerIsJudgedByItsExitStatus) {
#if defined(__unix__)
  // Stand-ins for the opener: one that takes the link, one that exits with a failure although
  // it started, and one that is not there.
  EXPECT_TRUE(sdl::RunOpener("true", "https://example.org"));
  EXPECT_FALSE(sdl::RunOpener("false", "https://example.org"));
  EXPECT_FALSE(sdl::RunOpener("tavrindo-no-such-opener", "https://example.org"));
#endif
}

TEST(SdlServices, OffscreenALinkIsOnlyLoggedNeverOpened) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  std::vector<std::string> lines;
  game.platform.log().alsoTo = [&](const std::string& l) { lines.push_back(l); };
  game.platform.services().urls->Open("market://details?id=com.example.game");
  ASSERT_EQ(lines.size(), 1u);
  // The logged address is already the web one, so the link is translated before the offscreen case
  // is decided.
  EXPECT_EQ(lines[0], "Opening https://play.google.com/store/apps/details?id=com.example.game (not shown: no display)");
}

TEST(SdlServices, SharingPutsTheMessageOnTheClipboardAndSaysSoOnScreen) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) { WhiteBackground(s); });
  Share& share = *game.platform.services().share;
  EXPECT_TRUE(share.Available());
  share.ShareText("Tavrindo", "Try Tavrindo: https://example.org");
  // SDL hands out a copy of the clipboard's text that the caller owns, hence the SDL_free after
  // the comparison.
  char* clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "Try Tavrindo: https://example.org");
  SDL_free(clip);
  EXPECT_EQ(game.platform.effects().toast, "Copied to the clipboard");
  game.Frame();
  // The notice is drawn near the bottom of the screen, dark on the white scene.
  Rgb p = game.CanvasPixel({540 - 380, 205});
  EXPECT_LT(p.r + p.g + p.b, 200);
  // 200 frames of 1/60 s are about 3.3 s, by which time the notice must have gone and the white
  // background must show again at the same point.
  for (int i = 0; i < 200; ++i) game.Frame();
  p = game.CanvasPixel({540 - 380, 205});
  EXPECT_EQ(p, (Rgb{255, 255, 255}));
}

TEST(SdlServices, TheClipboardNoticeIsTheOneTheGameGave) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) { WhiteBackground(s); });
  Share& share = *game.platform.services().share;
  // The texts have to be set before ShareText, which puts one of them in the toast. The first is
  // for a copy that worked, the second for one that failed.
  share.SetNotices({"Skopiowano do schowka", "Nie udało się skopiować do schowka"});
  share.ShareText("Tavrindo", "Trenuj: https://example.org");
  EXPECT_EQ(game.platform.effects().toast, "Skopiowano do schowka");
}

TEST(SdlServices, VibrationWithoutAControllerShakesTheScreenBriefly) {
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  // The bar is 40 wide and centred, so it covers 20 units on either side of the sampled point. A
  // sideways shake has to exceed that to uncover the white. The bar's full height keeps a small
  // vertical shift from showing.
  game.Open([](Scene& s) { ColouredBox(WhiteBackground(s), "Bar", {40, 1920}, {0, 0}, {1, 0, 0, 1}); });
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 0, 0}));
  game.platform.services().vibration->Vibrate();
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    // Short steps, ten of them making about 83 ms, sample the shake at several moments, since in
    // any single frame the picture may be near its resting place. One changed pixel is enough. The
    // 60 frames after the loop give it a second to settle.
    game.Frame(1.0f / 120);
    if (game.CanvasPixel({540, 960}) != (Rgb{255, 0, 0})) moved = true;
  }
  EXPECT_TRUE(moved);
  for (int i = 0; i < 60; ++i) game.Frame();
  EXPECT_EQ(game.CanvasPixel({540, 960}), (Rgb{255, 0, 0}));
}

TEST(SdlAudio, ChannelsPlayTheirClipFromTheStartAtTheirVolumeAndPitch) {
  sdl::Mixer audio;  // no device: mixed by hand
  int tone = audio.CreateChannel();
  audio.SetClip(tone, sdl::SynthesiseClip("tone"));
  EXPECT_FALSE(audio.IsPlaying(tone));
  audio.Play(tone);
  EXPECT_TRUE(audio.IsPlaying(tone));
  std::vector<float> buf(static_cast<size_t>(sdl::kSampleRate));  // one second
  // 4800 samples are a tenth of a second, which the frequency check below relies on.
  audio.Mix(buf.data(), 4800);
  float peak = 0;
  int crossings = 0;
  for (int i = 1; i < 4800; ++i) {
    peak = std::max(peak, std::fabs(buf[static_cast<size_t>(i)]));
    if ((buf[static_cast<size_t>(i - 1)] < 0) != (buf[static_cast<size_t>(i)] < 0)) ++crossings;
  }
  EXPECT_GT(peak, 0.3f);
  // A tone crosses zero twice in each cycle, so 880 Hz gives about 176 crossings in 0.1 s: 176 / 2
  // / 0.1 = 880. The tolerance of 30 Hz allows about six crossings more or less.
  EXPECT_NEAR(crossings / 2.0 / 0.1, 880, 30);  // about 880 Hz
  // 0.3 s long: it ends by itself.
  audio.Mix(buf.data(), static_cast<int>(0.25 * sdl::kSampleRate));
  // With the first 0.1 s, 0.35 s have now been mixed, which is past the clip's end.
  EXPECT_FALSE(audio.IsPlaying(tone));
  // At half the volume, half the level; at pitch 2 it lasts half as long.
  audio.SetVolume(tone, 0.5f);
  audio.Play(tone);
  // The same number of samples from the clip's start as in the first measurement, so that the two
  // peaks can be compared.
  audio.Mix(buf.data(), 4800);
  float halfPeak = 0;
  for (int i = 0; i < 4800; ++i) halfPeak = std::max(halfPeak, std::fabs(buf[static_cast<size_t>(i)]));
  EXPECT_NEAR(halfPeak, peak / 2, 0.02f);
  audio.SetPitch(tone, 2);
  audio.Play(tone);
  // At double pitch the 0.3 s clip lasts 0.15 s, so 0.16 s is just enough to run past its end.
  audio.Mix(buf.data(), static_cast<int>(0.16 * sdl::kSampleRate));
  EXPECT_FALSE(audio.IsPlaying(tone));
  // Looping keeps it going; Stop ends it; Play again starts from the start.
  audio.SetPitch(tone, 1);
  audio.SetLoop(tone, true);
  audio.Play(tone);
  // A full second is more than three lengths of the clip, so without the loop it would have ended.
  audio.Mix(buf.data(), sdl::kSampleRate);
  EXPECT_TRUE(audio.IsPlaying(tone));
  audio.Stop(tone);
  EXPECT_FALSE(audio.IsPlaying(tone));
  audio.Mix(buf.data(), 480);
  // The buffer still held the looped tone before this last Mix, so zeros show that Mix overwrites
  // it with silence when nothing plays.
  for (int i = 0; i < 480; ++i) EXPECT_EQ(buf[static_cast<size_t>(i)], 0.0f);
}

TEST(SdlAudio, ClipsAreMadeByName) {
  auto tone = sdl::SynthesiseClip("tone");
  auto click = sdl::SynthesiseClip("click");
  // A name that is neither of the two above still gives a clip with sound data, shorter than the
  // tone.
  auto other = sdl::SynthesiseClip("Level5");
  EXPECT_NEAR(static_cast<double>(tone->size()) / sdl::kSampleRate, 0.3, 0.01);
  EXPECT_LT(click->size(), tone->size() / 4);
  EXPECT_GT(other->size(), 0u);
  EXPECT_LT(other->size(), tone->size());
  // Every clip starts and ends quietly, so it never clicks.
  for (const auto& c : {tone, click, other}) {
    EXPECT_LT(std::fabs(c->front()), 0.01f);
    EXPECT_LT(std::fabs(c->back()), 0.05f);
  }
}

TEST(SdlAudio, WithoutADeviceAClipStillEndsAfterItsLength) {
  sdl::SdlAudio audio;
  audio.Configure(false, nullptr);
  EXPECT_FALSE(audio.HasSoundDevice());
  int ch = audio.CreateChannel();
  audio.SetClip(ch, "tone");
  audio.Play(ch);
  // Time passed in by hand takes the place of the device: after 0.2 s the 0.3 s tone still plays,
  // after 0.4 s it has ended.
  audio.AdvanceSilent(0.2f);
  EXPECT_TRUE(audio.IsPlaying(ch));
  audio.AdvanceSilent(0.2f);
  EXPECT_FALSE(audio.IsPlaying(ch));
  audio.DestroyChannel(ch);
  EXPECT_FALSE(audio.IsPlaying(ch));
  audio.Play(ch);  // a destroyed channel is quietly nothing
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

TEST(SdlAudio, TheDeviceMixesTheChannelsOnItsOwnThread) {
  OffscreenGame game;  // the dummy sound driver: a real device that plays into nothing
  ASSERT_TRUE(game.ok) << game.error;
  EXPECT_FALSE(game.platform.audio().hasDevice());  // not opened before a scene needs it
  // Asking the service for a sound device is what opens it, while hasDevice above only reports the
  // state. The two checks therefore have to stay in this order.
  ASSERT_TRUE(game.platform.services().audio->HasSoundDevice());
  EXPECT_GT(game.platform.audio().bufferFrames(), 0);
  // A buffer's length adds to the delay between Play and the sound being heard, so it is kept to
  // 12 ms at most.
  EXPECT_LE(game.platform.audio().bufferMilliseconds(), 12.0);
  Audio& audio = *game.platform.services().audio;
  int ch = audio.CreateChannel();
  audio.SetClip(ch, "tone");
  audio.Play(ch);
  EXPECT_TRUE(audio.IsPlaying(ch));
  // The 0.3 s tone ends by itself as the device plays it (given up after five seconds).
  Uint64 start = SDL_GetTicks64();
  while (audio.IsPlaying(ch) && SDL_GetTicks64() - start < 5000) SDL_Delay(10);
  EXPECT_FALSE(audio.IsPlaying(ch));
  audio.DestroyChannel(ch);
}

}  // namespace
}  // namespace tav::testing

namespace tav::testing {
namespace {

// The sound level's scene opens the device while it is built, before its first frame: the sound
// never waits for a device to open at the moment it plays.
TEST(SdlAudio, TheSoundLevelOpensTheDeviceWithItsScene) {
  // Declared before the game, so the folder is removed only after the game has been destroyed.
  TempDir dir;
  SaveSystem::ResetForTests(dir.str());
  OffscreenGame game;
  ASSERT_TRUE(game.ok) << game.error;
  game.Open([](Scene& s) { WhiteBackground(s); });
  // A plain scene has been built and drawn by now, so neither starting the game nor opening just
  // any scene opens the device. hasDevice is used because asking the service would open it.
  EXPECT_FALSE(game.platform.audio().hasDevice());
  const std::vector<LevelScene> rows = LevelScenes();
  auto sound = std::find_if(rows.begin(), rows.end(), [](const LevelScene& r) { return r.levelId == Sound::kLevelId; });
  ASSERT_NE(sound, rows.end());
  // Open registers this builder under the same test name, loads it and draws one frame of zero
  // length. No sound is played by the test itself, so the device must have been opened by the
  // scene.
  game.Open(sound->build);
  EXPECT_TRUE(game.platform.audio().hasDevice());
}

}  // namespace
}  // namespace tav::testing
