#pragma once
// The game's audio channels on an SDL audio device. Clips are synthesised here by name, so the
// game ships no sound files:
//   "tone"   a clear beep, 880 Hz, 0.3 s
//   "click"  a short soft tick
//   "ping"   a short, sharp strike, loud from its first millisecond (a reaction stimulus)
//   others   a short default tone (660 Hz, 0.15 s)
// The device opens when the game first asks for a channel or whether there is a device, that is
// when a scene that plays sounds is built, never at the moment a sound plays. Its buffer is a
// few milliseconds long, so a clip is heard at most that much after the frame that plays it.
// Without a device the channels still keep time (a clip "plays" for its length).

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/services.h"
#include "platform/sdl/mixer.h"

namespace tav::sdl {

// Samples per buffer the device asks for: 256 at 48 kHz is 5.3 ms.
inline constexpr int kBufferFrames = 256;

// The clip of that name, mono at kSampleRate.
std::shared_ptr<const Samples> SynthesiseClip(std::string_view name);

class SdlAudio final : public Audio {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Whether a device may be opened at all (off: every channel is silent), and where to say why
  // there is no sound. Set before the first use.
  void Configure(bool enabled, Log* log) {
    enabled_ = enabled;
    log_ = log;
  }
  // Opens the default device now if it was not tried yet. False when there is none.
  bool EnsureOpen();
  bool hasDevice() const { return device_ != 0; }
  // The buffer the device runs with, in samples and in milliseconds (0 without a device).
  int bufferFrames() const { return bufferFrames_; }
  double bufferMilliseconds() const { return 1000.0 * bufferFrames_ / kSampleRate; }
  // Without a device, clips advance by the frame's seconds.
  void AdvanceSilent(float seconds);
  // Where there is no device, a test fills the next buffer by hand as the device's callback
  // would (with a device, the callback does and this does nothing).
  void FillNextBuffer(float* out, int frames) {
    if (!device_) mixer_.Mix(out, frames);
  }
  // Plays that have reached a buffer (for measuring how soon a sound is mixed).
  std::uint64_t startsMixed() const { return mixer_.startsMixed(); }
  // Buffers the device asked for half a buffer or more after they were due: where it ran dry.
  std::uint64_t lateBuffers() const { return lateBuffers_.load(std::memory_order_relaxed); }

  bool HasSoundDevice() override { return EnsureOpen(); }
  int CreateChannel() override;
  void DestroyChannel(int channel) override;
  void SetClip(int channel, std::string_view clip) override;
  void SetVolume(int channel, float volume) override;
  void SetPitch(int channel, float pitch) override;
  void SetLoop(int channel, bool loop) override;
  void Play(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) override;

 private:
  // Holds the device's lock, so the callback never mixes half a change.
  class Guard {
   public:
    explicit Guard(SDL_AudioDeviceID d) : d_(d) {
      if (d_) SDL_LockAudioDevice(d_);
    }
    ~Guard() {
      if (d_) SDL_UnlockAudioDevice(d_);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    SDL_AudioDeviceID d_;
  };
  static void Callback(void* self, Uint8* stream, int len);

  bool enabled_ = true;
  bool tried_ = false;
  Log* log_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  int bufferFrames_ = 0;
  // The device's thread times its own calls: the counter at the last one, and the gap that is late.
  std::atomic<std::uint64_t> lastCallback_{0};
  std::uint64_t lateGap_ = 0;
  std::atomic<std::uint64_t> lateBuffers_{0};
  Mixer mixer_;
  std::map<std::string, std::shared_ptr<const Samples>, std::less<>> clips_;
};

}  // namespace tav::sdl
