#pragma once
// The outline on the control a key would press, while the player plays by keys: a ring of two
// bands around it (see style::kFocusRing) that follows it as it moves or turns, and goes at the
// next tap or click. It is made the first time a key gives a control the focus, as the scene's
// last object, so it lies over everything of the scene and a scene played by pointer never has it.

#include "engine/runtime.h"

namespace tav::ui {

class KeyFocusRing : public Component {
 public:
  void Update(float dt) override;
  // The ring, once made (null before).
  const Object* ring() const { return ring_; }

 private:
  void Build();
  void Follow(const Object& target);
  Object* ring_ = nullptr;
  Object* bands_[2][4] = {};  // [0] the white band, [1] the dark one; bottom, top, left, right
};

}  // namespace tav::ui
