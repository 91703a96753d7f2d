/*
 * Sums the playing channels into a mono float buffer, reading each clip at a fractional position
 * that moves by the channel's pitch. Mix does this for a device, while Advance moves the same
 * positions by elapsed time and makes no sound. Calls with an unknown channel id do nothing. The
 * channels have no lock here, so the caller must keep changes and mixing apart.
 */
#include "platform/sdl/mixer.h"

#include <algorithm>
#include <cmath>

namespace tav::sdl {

Mixer::Channel* Mixer::Find(int channel) {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

int Mixer::CreateChannel() {
  int id = nextChannel_++;
  channels_[id] = Channel{};
  return id;
}

void Mixer::DestroyChannel(int channel) { channels_.erase(channel); }

void Mixer::SetClip(int channel, std::shared_ptr<const Samples> clip) {
  if (Channel* c = Find(channel)) {
    c->clip = std::move(clip);
    // The old position may lie beyond the new clip's end, so the channel stops and waits for
    // another Play.
    c->position = 0;
    c->playing = false;
  }
}

void Mixer::SetVolume(int channel, float volume) {
  if (Channel* c = Find(channel)) c->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPitch(int channel, float pitch) {
  // The lower bound keeps the position moving, so a clip that does not loop always ends.
  if (Channel* c = Find(channel)) c->pitch = std::clamp(pitch, 0.1f, 3.0f);
}

void Mixer::SetLoop(int channel, bool loop) {
  if (Channel* c = Find(channel)) c->loop = loop;
}

void Mixer::Play(int channel) {
  Channel* c = Find(channel);
  // Mix and Advance rely on this: a playing channel has a clip with at least one sample, so `fmod`
  // never divides by zero.
  if (!c || !c->clip || c->clip->empty()) return;
  c->position = 0;
  c->playing = true;
  c->fresh = true;
}

void Mixer::Stop(int channel) {
  if (Channel* c = Find(channel)) c->playing = false;
}

bool Mixer::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.playing;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (auto& [id, ch] : channels_) {
    if (!ch.playing) continue;
    if (ch.fresh) {
      ch.fresh = false;
      startsMixed_.fetch_add(1, std::memory_order_release);
    }
    const Samples& s = *ch.clip;
    const double len = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
      if (ch.position >= len) {
        if (!ch.loop) {
          ch.playing = false;
          break;
        }
        // Keeps the fraction so the loop stays in step: with 100 samples, 100.5 becomes 0.5.
        ch.position = std::fmod(ch.position, len);
      }
      size_t a = static_cast<size_t>(ch.position);
      // Blends two neighbouring samples: position 2.25 takes 3/4 of sample 2 and 1/4 of sample 3.
      // The last sample blends with the first when looping, otherwise with itself.
      size_t b = a + 1 < s.size() ? a + 1 : (ch.loop ? 0 : a);
      float f = static_cast<float>(ch.position - static_cast<double>(a));
      out[i] += ch.volume * (s[a] * (1 - f) + s[b] * f);
      ch.position += ch.pitch;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(double seconds) {
  for (auto& [id, ch] : channels_) {
    if (!ch.playing) continue;
    if (ch.fresh) {
      ch.fresh = false;
      startsMixed_.fetch_add(1, std::memory_order_release);
    }
    // At 48 kHz, 0.016 s at pitch 2 moves 1536 samples.
    ch.position += seconds * kSampleRate * ch.pitch;
    double len = static_cast<double>(ch.clip->size());
    if (ch.position >= len) {
      if (ch.loop) ch.position = std::fmod(ch.position, len);
      else ch.playing = false;
    }
  }
}

}  // namespace tav::sdl
