#pragma once
// A scene's registry of named sound effects. The scene lists its effects; each gets a playback
// channel of its own when the scene starts, before its first frame, and the channels end with
// the scene. Callers play and stop an effect by its exact name; with two entries of one name the
// first is the one that plays, and a name that has no entry does nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace tav {

struct SoundEffect {
  std::string name;   // the key, compared exactly
  std::string clip;   // the clip the platform makes for this name ("ping", "tone", ...)
  float volume = 1;   // limited to 0..1
  float pitch = 1;    // limited to 0.1..3
  int source = 0;     // the channel, made by the registry; never set in the scene
};

class AudioManager : public Component {
 public:
  std::vector<SoundEffect> sounds;  // set in the scene, in order

  AudioManager() = default;
  ~AudioManager() override;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  void Start() override;
  void ListBindings(Bindings& b) const override;

  // From the start of the clip, also when it is still playing.
  void Play(std::string_view name);
  void Stop(std::string_view name);

 private:
  SoundEffect* Find(std::string_view name);
  Audio* audio_ = nullptr;
};

}  // namespace tav
