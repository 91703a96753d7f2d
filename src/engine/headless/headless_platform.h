#pragma once
// The null back-end: no window, no sound. Every service call is recorded as a line of text
// ("audio.play 1", "url https://...", "vibrate"), so tests and scripts can see what the game asked for.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clocks.h"
#include "engine/no_ads_sdk.h"
#include "engine/random.h"
#include "engine/services.h"

namespace tav {

// Records every call; the log also goes to a sink (standard error as "log: TEXT" in the runner).
class RecordingServices final : public Log,
                                public Audio,
                                public Vibrator,
                                public UrlOpener,
                                public Share,
                                public Notice,
                                public Clipboard {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> logLines;
  std::function<void(const std::string&)> logSink;

  void Write(std::string_view line) override;
  bool HasSoundDevice() override { return soundDevice; }
  int CreateChannel() override;
  void DestroyChannel(int channel) override;
  void SetClip(int channel, std::string_view clip) override;
  void SetVolume(int channel, float volume) override;
  void SetPitch(int channel, float pitch) override;
  void SetLoop(int channel, bool loop) override;
  void Play(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) override;
  void Vibrate() override;
  bool HasVibrationDevice() override { return vibrationDevice; }
  void ShakeScreen() override;  // recorded as "shake"
  using UrlOpener::Open;
  void Open(const std::string& url, Done done) override;  // "url URL"; `urlOpens` says how it went
  bool SetText(const std::string& text) override;         // "clipboard TEXT"; `clipboardWorks` says how it went
  bool urlOpens = true;
  bool clipboardWorks = true;
  bool Available() override { return shareAvailable; }
  void ShareText(const std::string& subject, const std::string& text) override;
  void Show(std::string_view text) override;  // recorded as "notice TEXT"
  bool shareAvailable = true;
  // The answers the back-end gives when asked whether a device exists.
  bool soundDevice = true;
  bool vibrationDevice = true;

  bool Called(std::string_view prefix) const;
  int CountCalls(std::string_view prefix) const;

 private:
  int nextChannel_ = 1;
  std::map<int, bool> playing_;
};

// Everything a headless Runtime needs, owned in one place.
struct HeadlessPlatform {
  // `rewind`: whether the draws start again from the seed with every scene (a script's --seed).
  explicit HeadlessPlatform(std::uint64_t seed = 1, UtcTime now = UtcTime{std::chrono::seconds{1798000000}},
                            Rewind rewind = Rewind::Never);
  RecordingServices recorder;
  ManualClock clock;
  GeneratorSeeds seeds;
  EngineRandom random;
  std::unique_ptr<AdSdk> ads;
  Services services();
};

}  // namespace tav
