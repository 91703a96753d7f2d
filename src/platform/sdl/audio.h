#pragma once
// The game's audio channels on an SDL audio device, mixed in the device's callback. Clips are
// synthesised here by name, so the game ships no sound files:
//   "tone"   a clear beep, 880 Hz, 0.3 s
//   "click"  a short soft tick
//   others   a short default tone (660 Hz, 0.15 s)
// Without an audio device the channels still keep time (a clip "plays" for its length).

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services.h"

namespace tav::sdl {

inline constexpr int kSampleRate = 48000;

using Samples = std::vector<float>;
// The clip of that name, mono at kSampleRate.
std::shared_ptr<const Samples> SynthesiseClip(std::string_view name);

class SdlAudio final : public Audio {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device. False (and silent channels) when there is none; `error` says why.
  bool Open(std::string& error);
  bool hasDevice() const { return device_ != 0; }
  // Without a device, clips advance by the frame's seconds.
  void AdvanceSilent(float seconds);

  int CreateChannel() override;
  void DestroyChannel(int channel) override;
  void SetClip(int channel, std::string_view clip) override;
  void SetVolume(int channel, float volume) override;
  void SetPitch(int channel, float pitch) override;
  void SetLoop(int channel, bool loop) override;
  void Play(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) override;

  // Mixes `frames` mono samples into `out` (the device callback; public for tests).
  void Mix(float* out, int frames);

 private:
  struct Channel {
    std::shared_ptr<const Samples> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    double position = 0;  // in clip samples
  };
  static void Callback(void* self, Uint8* stream, int len);
  void Lock();
  void Unlock();
  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;  // guards channels_ when there is no device thread lock
  std::map<int, Channel> channels_;
  std::map<std::string, std::shared_ptr<const Samples>, std::less<>> clips_;
  int nextChannel_ = 1;
};

}  // namespace tav::sdl
