#include "engine/input.h"

namespace tav {

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::KeyPressed(std::string_view name) const {
  for (const auto& k : keys_)
    if (k == name) return true;
  return false;
}

std::vector<PointerEvent> Input::TakePointerEvents() {
  std::vector<PointerEvent> out;
  out.swap(pending_);
  return out;
}

void Input::BeginFrame() {
  keys_.clear();
  keys_.swap(pendingKeys_);
  // A finger that ended last frame is gone; one that is still down becomes stationary.
  std::vector<Touch> kept;
  for (auto& t : touches_) {
    if (t.phase == TouchPhase::Ended) continue;
    t.phase = TouchPhase::Stationary;
    kept.push_back(t);
  }
  touches_.swap(kept);
}

void Input::DropFrame() {
  keys_.clear();
  touches_.clear();
}

void Input::DropAll() {
  DropFrame();
  pending_.clear();
  pendingKeys_.clear();
}

}  // namespace tav
