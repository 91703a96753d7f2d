/*
 * Gives each listed effect a channel of its own as the scene starts, then turns a name into a call
 * on that channel. Until Start has run, or when there is no audio service, audio_ is null and Find
 * returns nothing, so Play and Stop do nothing.
 */
#include "common/audio_manager.h"

#include <algorithm>

#include "common/profile.h"
#include "persistence/preference_data.h"
#include "engine/runtime.h"

namespace tav {

AudioManager::~AudioManager() {
  if (!audio_) return;
  for (SoundEffect& s : sounds)
    if (s.source) audio_->DestroyChannel(s.source);
}

void AudioManager::Start() {
  audio_ = rt().services().audio;
  if (!audio_) return;
  // The player's volume for sound effects, read once as the scene starts.
  const PreferenceData prefs = Profile::Preferences();
  // Muted gives 0; a stored 150 counts as 100. At 40 the factor is 0.4, so an effect with volume
  // 0.5 plays at 0.2.
  const float effects = prefs.effectsMuted ? 0.0f : static_cast<float>(std::clamp(prefs.effectsVolume, 0, 100)) / 100.0f;
  for (SoundEffect& s : sounds) {
    s.source = audio_->CreateChannel();
    audio_->SetClip(s.source, s.clip);
    audio_->SetVolume(s.source, std::clamp(s.volume, 0.0f, 1.0f) * effects);
    audio_->SetPitch(s.source, std::clamp(s.pitch, 0.1f, 3.0f));
    audio_->SetLoop(s.source, false);
  }
}

void AudioManager::ListBindings(Bindings& b) const {
  bool named = !sounds.empty();
  for (const SoundEffect& s : sounds) named = named && !s.name.empty() && !s.clip.empty();
  // One entry without a name or clip, or an empty list, makes the whole binding null.
  b.Field("sounds", named ? this : nullptr);
}

SoundEffect* AudioManager::Find(std::string_view name) {
  auto it = std::find_if(sounds.begin(), sounds.end(), [name](const SoundEffect& s) { return s.name == name; });
  // The pointer leads into `sounds`, so it must not be kept across a change to that list.
  return it == sounds.end() || !audio_ || !it->source ? nullptr : &*it;
}

void AudioManager::Play(std::string_view name) {
  if (SoundEffect* s = Find(name)) audio_->Play(s->source);
}

void AudioManager::Stop(std::string_view name) {
  if (SoundEffect* s = Find(name)) audio_->Stop(s->source);
}

}  // namespace tav
