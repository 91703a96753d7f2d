#include "platform/sdl/audio.h"

#include <algorithm>
#include <cmath>

namespace tav::sdl {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// A sine with a soft start and a smooth fade, so it never clicks.
Samples Beep(float hz, float seconds, float level, float attack = 0.005f) {
  int n = static_cast<int>(seconds * kSampleRate);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::min(1.0f, t / attack);
    float rest = seconds - t;
    env *= std::min(1.0f, rest / 0.04f);
    // A touch of the second harmonic makes it clearer on small speakers.
    float v = std::sin(kTwoPi * hz * t) + 0.18f * std::sin(kTwoPi * 2 * hz * t);
    s[static_cast<size_t>(i)] = level * env * v / 1.18f;
  }
  return s;
}

Samples Click() {
  int n = static_cast<int>(0.035f * kSampleRate);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::exp(-t * 160.0f);
    s[static_cast<size_t>(i)] = 0.6f * env * std::sin(kTwoPi * 1800.0f * t) + 0.25f * env * std::sin(kTwoPi * 3100.0f * t);
  }
  return s;
}
}  // namespace

std::shared_ptr<const Samples> SynthesiseClip(std::string_view name) {
  if (name == "tone") return std::make_shared<const Samples>(Beep(880.0f, 0.3f, 0.5f));
  if (name == "click") return std::make_shared<const Samples>(Click());
  return std::make_shared<const Samples>(Beep(660.0f, 0.15f, 0.4f));
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::Open(std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Lock() {
  if (device_) SDL_LockAudioDevice(device_);
  mutex_.lock();
}
void SdlAudio::Unlock() {
  mutex_.unlock();
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::lock_guard<std::mutex> lock(audio->mutex_);
  audio->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (auto& [id, ch] : channels_) {
    if (!ch.playing || !ch.clip || ch.clip->empty()) continue;
    const Samples& s = *ch.clip;
    double len = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
      if (ch.position >= len) {
        if (!ch.loop) {
          ch.playing = false;
          break;
        }
        ch.position = std::fmod(ch.position, len);
      }
      size_t a = static_cast<size_t>(ch.position);
      size_t b = a + 1 < s.size() ? a + 1 : (ch.loop ? 0 : a);
      float f = static_cast<float>(ch.position - static_cast<double>(a));
      out[i] += ch.volume * (s[a] * (1 - f) + s[b] * f);
      ch.position += ch.pitch;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudio::AdvanceSilent(float seconds) {
  if (device_) return;
  Lock();
  for (auto& [id, ch] : channels_) {
    if (!ch.playing || !ch.clip) continue;
    ch.position += seconds * kSampleRate * ch.pitch;
    double len = static_cast<double>(ch.clip->size());
    if (ch.position >= len) {
      if (ch.loop && len > 0) ch.position = std::fmod(ch.position, len);
      else ch.playing = false;
    }
  }
  Unlock();
}

int SdlAudio::CreateChannel() {
  Lock();
  int id = nextChannel_++;
  channels_[id] = Channel{};
  Unlock();
  return id;
}

void SdlAudio::DestroyChannel(int channel) {
  Lock();
  channels_.erase(channel);
  Unlock();
}

void SdlAudio::SetClip(int channel, std::string_view clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) it = clips_.emplace(std::string(clip), SynthesiseClip(clip)).first;
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end()) {
    c->second.clip = it->second;
    c->second.position = 0;
    c->second.playing = false;
  }
  Unlock();
}

void SdlAudio::SetVolume(int channel, float volume) {
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end()) c->second.volume = std::clamp(volume, 0.0f, 1.0f);
  Unlock();
}

void SdlAudio::SetPitch(int channel, float pitch) {
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end()) c->second.pitch = std::clamp(pitch, 0.1f, 3.0f);
  Unlock();
}

void SdlAudio::SetLoop(int channel, bool loop) {
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end()) c->second.loop = loop;
  Unlock();
}

void SdlAudio::Play(int channel) {
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end() && c->second.clip) {
    c->second.position = 0;
    c->second.playing = true;
  }
  Unlock();
}

void SdlAudio::Stop(int channel) {
  Lock();
  if (auto c = channels_.find(channel); c != channels_.end()) c->second.playing = false;
  Unlock();
}

bool SdlAudio::IsPlaying(int channel) {
  Lock();
  auto c = channels_.find(channel);
  bool playing = c != channels_.end() && c->second.playing;
  Unlock();
  return playing;
}

}  // namespace tav::sdl
