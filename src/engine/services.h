#pragma once
// What the game asks of a platform, as interfaces. The headless back-end records every call;
// the SDL back-end does the real thing. Nothing here is global: a Runtime passes them in.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tav {

using UtcTime = std::chrono::sys_seconds;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual UtcTime NowUtc() = 0;
};

// The player's local time: the offset from UTC in minutes (east positive) at a moment.
class TimeZone {
 public:
  virtual ~TimeZone() = default;
  virtual int UtcOffsetMinutes(UtcTime at) = 0;
};
// The platform's own zone, as the C library knows it (the desktop's setting, the browser's).
class SystemTimeZone final : public TimeZone {
 public:
  int UtcOffsetMinutes(UtcTime at) override;
};
// One offset always (--tz, the tests).
class FixedTimeZone final : public TimeZone {
 public:
  explicit FixedTimeZone(int minutes) : minutes_(minutes) {}
  int UtcOffsetMinutes(UtcTime) override { return minutes_; }

 private:
  int minutes_;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void Write(std::string_view line) = 0;
};

// Mixing channels. Clips are named; the back-end synthesises the game's own clips ("tone",
// "click", "ping", ...) so no sound file is needed.
class Audio {
 public:
  virtual ~Audio() = default;
  // Whether there is a device that plays the channels aloud. Without one they still keep time.
  virtual bool HasSoundDevice() = 0;
  virtual int CreateChannel() = 0;
  virtual void DestroyChannel(int channel) = 0;
  virtual void SetClip(int channel, std::string_view clip) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void SetPitch(int channel, float pitch) = 0;
  virtual void SetLoop(int channel, bool loop) = 0;
  virtual void Play(int channel) = 0;  // from the start, also when already playing
  virtual void Stop(int channel) = 0;
  virtual bool IsPlaying(int channel) = 0;
};

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // The platform's default vibration; where there is no device to vibrate, the screen shakes.
  virtual void Vibrate() = 0;
  // Whether Vibrate reaches a device the player feels.
  virtual bool HasVibrationDevice() = 0;
  // The drawn screen shakes briefly: what stands in for a stimulus the player cannot get here.
  virtual void ShakeScreen() = 0;
};

// A short notice on screen, a line of text in the player's language that the caller has chosen
// (a save that failed, a link that is opening, a copy made). It fades by itself; a new notice
// takes the place of the one shown.
class Notice {
 public:
  virtual ~Notice() = default;
  virtual void Show(std::string_view text) = 0;
};

// One machine-readable line per finished round, for the tools that measure the game's timing
// (--report-rounds): which level and round, the result as reported, the clock it came from,
// and whether time was left out while the round ran (the window was hidden).
struct RoundLine {
  int levelId = 0;
  int round = 0;   // 1 for the attempt's first
  int result = 0;  // hundredths, as reported to the level controller
  double seconds = 0;
  bool interrupted = false;
};

class RoundReport {
 public:
  virtual ~RoundReport() = default;
  virtual void Round(const RoundLine& line) = 0;
};

// "round level=1 n=3 result=23 seconds=0.236521 interrupted=0"
std::string FormatRoundLine(const RoundLine& line);

// The player's records kept outside the game: a browser page hands them over as one file and
// takes such a file back. Platforms without it leave the service unset.
class RecordTransfer {
 public:
  enum class Result { Restored, TooLarge, Foreign, Damaged, Failed, NotStored };
  virtual ~RecordTransfer() = default;
  // Hands the records to the player as one file.
  virtual void Download() = 0;
  // Asks the player for a file and restores the records from it, or replaces nothing; `done`
  // hears how it went, on the main thread, if the player chose a file.
  virtual void Upload(std::function<void(Result)> done) = 0;
  // Whether the platform keeps the records for good: false where it may clear them on its own
  // (a browser short of space), none where it cannot tell.
  virtual std::optional<bool> KeptForGood() { return std::nullopt; }
};

// Installing the game as an app, where the platform offers it (a browser's install prompt).
class AppInstall {
 public:
  virtual ~AppInstall() = default;
  // Whether installing is offered now (the offer may come and go while the game runs).
  virtual bool Offered() = 0;
  // Shows the platform's own dialog for it.
  virtual void Install() = 0;
};

class UrlOpener {
 public:
  // What became of a link: whether the platform's opener took it (a desktop judges by the
  // opener's exit status), and the link as the platform tried to open it.
  struct Outcome {
    bool opened = true;
    std::string link;
  };
  using Done = std::function<void(const Outcome&)>;
  virtual ~UrlOpener() = default;
  // `done`, when given, hears the outcome later on the main thread (or at once), never twice.
  virtual void Open(const std::string& url, Done done) = 0;
  void Open(const std::string& url) { Open(url, {}); }
};

// The system clipboard: text the player can paste elsewhere.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be put there.
  virtual bool SetText(const std::string& text) = 0;
};

class Share {
 public:
  virtual ~Share() = default;
  // False where the platform has no share sheet.
  virtual bool Available() = 0;
  virtual void ShareText(const std::string& subject, const std::string& text) = 0;

  // The words of a platform that confirms a share on screen itself (a desktop copies the text to
  // its clipboard), in the player's language: the game sets them with its own texts.
  struct Notices {
    std::string copied = "Copied to the clipboard";
    std::string failed = "Could not copy to the clipboard";
  };
  void SetNotices(Notices n) { notices_ = std::move(n); }
  const Notices& notices() const { return notices_; }

 private:
  Notices notices_;
};

// The engine's random source: uniform floats and integer ranges.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Value() = 0;                          // 0..1 inclusive
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  virtual float Range(float minInclusive, float maxInclusive) = 0;
  // A scene is about to be built (see SeedSource::SceneStarts).
  virtual void SceneStarts() {}
};

// Where every "new default-seeded generator" takes its seed. Fixed by --seed.
class SeedSource {
 public:
  virtual ~SeedSource() = default;
  virtual std::uint32_t NextSeed() = 0;
  // A scene is about to be built. A source fixed for scripted runs starts its sequence again here,
  // so that a scene draws the same however the run reached it; others go on.
  virtual void SceneStarts() {}
};

// The advertising SDK. Events may arrive on any thread; the game's adapter hands them to the
// main thread queue before they run.
struct AdRequest {};

class Advert {
 public:
  enum class Kind { Rewarded, Interstitial };
  virtual ~Advert() = default;
  virtual Kind kind() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  std::function<void()> onLoaded;
  std::function<void()> onRewardEarned;
  std::function<void()> onClosed;
  std::function<void()> onShowFailed;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::shared_ptr<Advert> CreateRewarded(const std::string& unitId) = 0;
  virtual std::shared_ptr<Advert> CreateInterstitial(const std::string& unitId) = 0;
};

// Requests to the group's score service (its address is the client's own). An answer, or why
// there is none (`status` 0: no connection, a timeout, a refusal of the client's), comes back on
// the main thread in a later frame; a request never holds up a frame.
struct WebRequest {
  std::string method = "GET";  // GET, POST or DELETE
  std::string path;            // "/v1/health", with its query
  std::string body;            // JSON, for a POST
  std::string installId;       // sent as X-Install-Id when set
};
struct WebAnswer {
  int status = 0;
  std::string body;
  std::string error;  // why there is no answer, for the log
};
class WebClient {
 public:
  using Done = std::function<void(const WebAnswer&)>;
  virtual ~WebClient() = default;
  virtual void Send(WebRequest request, Done done) = 0;
  // Scripts only: waits until every request sent so far has its answer posted, so that a script
  // meets the same answers every run.
  virtual void Settle() {}
};

// Services a Runtime is given. Every pointer is set by the back-end; none is owned here.
struct Services {
  Clock* clock = nullptr;
  Log* log = nullptr;
  Audio* audio = nullptr;
  Vibrator* vibration = nullptr;
  UrlOpener* urls = nullptr;
  Share* share = nullptr;
  RandomSource* random = nullptr;
  SeedSource* seeds = nullptr;
  AdSdk* ads = nullptr;
  Notice* notice = nullptr;
  Clipboard* clipboard = nullptr;
  RoundReport* rounds = nullptr;  // only when asked for
  TimeZone* timeZone = nullptr;   // unset: UTC
  // The platform has a keyboard (a desktop): screens may tell the keys that play them.
  bool keyboard = false;
  // The player asked for less motion: the back-end neither fades between scenes nor shakes the
  // screen (a level that needs a stand-in for a stimulus gives a still one itself).
  bool reducedMotion = false;
  // The player asked for larger text: scenes built from now on lay their texts out at the large
  // type scale (ui::TextSize).
  bool largeText = false;
  RecordTransfer* records = nullptr;  // unset where the platform has no way to hand over files
  WebClient* web = nullptr;           // set only when a score service is configured
  AppInstall* install = nullptr;      // unset where the platform never offers installing the game
};

}  // namespace tav
