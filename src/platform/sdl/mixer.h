#pragma once
// The game's mixing channels, without a device: the audio device's callback asks for the next
// buffer, and a test or a benchmark can ask for one by hand. A clip that is played starts at
// the first sample of the next buffer filled after the call, so the sound is as late as one
// buffer at most. No SDL here: the owner takes care of the device's lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tav::sdl {

inline constexpr int kSampleRate = 48000;

using Samples = std::vector<float>;

class Mixer {
 public:
  int CreateChannel();
  void DestroyChannel(int channel);
  void SetClip(int channel, std::shared_ptr<const Samples> clip);
  void SetVolume(int channel, float volume);  // limited to 0..1
  void SetPitch(int channel, float pitch);    // limited to 0.1..3
  void SetLoop(int channel, bool loop);
  void Play(int channel);  // from the start, also when already playing
  void Stop(int channel);
  bool IsPlaying(int channel) const;

  // Fills `out` with the next `frames` mono samples.
  void Mix(float* out, int frames);
  // Without a device nothing asks for buffers: the clips move on by the frame's seconds instead,
  // so a clip still ends when it would have.
  void Advance(double seconds);
  // How many plays have reached a buffer so far (read from any thread).
  std::uint64_t startsMixed() const { return startsMixed_.load(std::memory_order_acquire); }

 private:
  struct Channel {
    std::shared_ptr<const Samples> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    bool fresh = false;   // played since the last buffer
    double position = 0;  // in clip samples
  };
  Channel* Find(int channel);
  std::map<int, Channel> channels_;
  int nextChannel_ = 1;
  std::atomic<std::uint64_t> startsMixed_{0};
};

}  // namespace tav::sdl
