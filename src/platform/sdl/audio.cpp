/*
 * Synthesises short mono clips by name and plays them through the mixer on one SDL device. The
 * game's channel calls change the mixer under the device's lock, because SDL runs Callback on its
 * own thread and mixes from the same channels. CreateChannel tries to open the device first; with
 * none open, Guard locks nothing and AdvanceSilent moves the clips on in the callback's place.
 */
#include "platform/sdl/audio.h"

#include <algorithm>
#include <cmath>

namespace tav::sdl {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// A sine with a soft start and a smooth fade, so it never clicks.
Samples Beep(float hz, float seconds, float level, float attack = 0.005f) {
  // At 48 kHz, 0.3 s gives 14400 samples.
  int n = static_cast<int>(seconds * kSampleRate);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::min(1.0f, t / attack);
    float rest = seconds - t;
    // The last 40 ms fall in a straight line towards zero: with 0.02 s left the level is halved.
    env *= std::min(1.0f, rest / 0.04f);
    // A touch of the second harmonic makes it clearer on small speakers.
    float v = std::sin(kTwoPi * hz * t) + 0.18f * std::sin(kTwoPi * 2 * hz * t);
    // 1.18 is the most the two sines can add up to (1 + 0.18), so no sample exceeds `level`.
    s[static_cast<size_t>(i)] = level * env * v / 1.18f;
  }
  return s;
}

Samples Click() {
  int n = static_cast<int>(0.035f * kSampleRate);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // After 35 ms this has decayed to about 0.4 % (e^-5.6), so the clip can simply end without a
    // fade of its own.
    float env = std::exp(-t * 160.0f);
    s[static_cast<size_t>(i)] = 0.6f * env * std::sin(kTwoPi * 1800.0f * t) + 0.25f * env * std::sin(kTwoPi * 3100.0f * t);
  }
  return s;
}

// A struck bar: full loudness within a millisecond, then a quick ring-out. Its partials lie
// apart like a small bell's, so it cuts through any room noise.
Samples Ping() {
  constexpr float kSeconds = 0.22f;
  int n = static_cast<int>(kSeconds * kSampleRate);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float attack = std::min(1.0f, t / 0.001f);
    // The slowest partial still has about 2 % of its strength at the end (e^-3.96), so the last 20
    // ms are faded or the cut would click.
    float tail = std::min(1.0f, (kSeconds - t) / 0.02f);
    // The weights add up to 1, which keeps the peak within the 0.85 below. Higher partials decay
    // faster, so the strike starts bright and ends on the lowest one.
    float v = 0.62f * std::exp(-t * 18.0f) * std::sin(kTwoPi * 1568.0f * t) +
              0.26f * std::exp(-t * 30.0f) * std::sin(kTwoPi * 4327.0f * t) +
              0.12f * std::exp(-t * 60.0f) * std::sin(kTwoPi * 8470.0f * t);
    s[static_cast<size_t>(i)] = 0.85f * attack * tail * v;
  }
  return s;
}
}  // namespace

std::shared_ptr<const Samples> SynthesiseClip(std::string_view name) {
  if (name == "tone") return std::make_shared<const Samples>(Beep(880.0f, 0.3f, 0.5f));
  if (name == "click") return std::make_shared<const Samples>(Click());
  if (name == "ping") return std::make_shared<const Samples>(Ping());
  return std::make_shared<const Samples>(Beep(660.0f, 0.15f, 0.4f));
}

// Closing the device ends the callbacks before the mixer they read is destroyed.
SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::EnsureOpen() {
  // One attempt only: after a failure later calls return false without trying or logging again.
  // While sound is disabled `tried_` stays false, so enabling it later still allows the attempt.
  if (tried_ || !enabled_) return device_ != 0;
  tried_ = true;
  auto fail = [this](const char* what) {
    if (log_) log_->Write(std::string("Sound is off: ") + what + ": " + SDL_GetError());
    return false;
  };
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no sound system");
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // The buffer size may differ where the device insists; SDL converts rate and format.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!device) return fail("no sound device");
  {
    // Locks by the local handle, as `device_` is still 0 here and would lock nothing.
    Guard lock(device);
    device_ = device;
    bufferFrames_ = have.samples;
    double period = static_cast<double>(have.samples) / (have.freq > 0 ? have.freq : kSampleRate);
    // One and a half buffer periods in performance-counter ticks: 256 frames at 48 kHz last 5.3
    // ms, so a gap above 8 ms counts as late.
    lateGap_ = static_cast<std::uint64_t>(1.5 * period * static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  // SDL opens a device paused, so the first callback comes only after `lateGap_` is set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::uint64_t now = SDL_GetPerformanceCounter();
  std::uint64_t last = audio->lastCallback_.exchange(now, std::memory_order_relaxed);
  // A zero `last` marks the very first call, which has no gap to measure.
  if (last != 0 && now - last > audio->lateGap_) audio->lateBuffers_.fetch_add(1, std::memory_order_relaxed);
  // `len` is in bytes; with one channel, each float is one frame.
  audio->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudio::AdvanceSilent(float seconds) {
  // With a device the callback already moves the positions; doing it here too would run clips too
  // fast.
  if (device_) return;
  mixer_.Advance(seconds);
}

int SdlAudio::CreateChannel() {
  // Must come before the Guard, which needs the opened device. The result is ignored because a
  // channel is made even without one.
  EnsureOpen();
  Guard lock(device_);
  return mixer_.CreateChannel();
}

void SdlAudio::DestroyChannel(int channel) {
  Guard lock(device_);
  mixer_.DestroyChannel(channel);
}

void SdlAudio::SetClip(int channel, std::string_view clip) {
  auto it = clips_.find(clip);
  // Each name is synthesised once and then shared. This happens before the lock is taken, so the
  // callback does not wait for it; it never touches `clips_`.
  if (it == clips_.end()) it = clips_.emplace(std::string(clip), SynthesiseClip(clip)).first;
  Guard lock(device_);
  mixer_.SetClip(channel, it->second);
}

void SdlAudio::SetVolume(int channel, float volume) {
  Guard lock(device_);
  mixer_.SetVolume(channel, volume);
}

void SdlAudio::SetPitch(int channel, float pitch) {
  Guard lock(device_);
  mixer_.SetPitch(channel, pitch);
}

void SdlAudio::SetLoop(int channel, bool loop) {
  Guard lock(device_);
  mixer_.SetLoop(channel, loop);
}

void SdlAudio::Play(int channel) {
  Guard lock(device_);
  mixer_.Play(channel);
}

void SdlAudio::Stop(int channel) {
  Guard lock(device_);
  mixer_.Stop(channel);
}

bool SdlAudio::IsPlaying(int channel) {
  Guard lock(device_);
  return mixer_.IsPlaying(channel);
}

}  // namespace tav::sdl
