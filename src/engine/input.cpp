#include "engine/input.h"

namespace tav {

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::KeyPressed(std::string_view name) const {
  if (dropped_) return false;
  for (const auto& k : keys_)
    if (k == name) return true;
  return false;
}

std::vector<PointerEvent> Input::TakePointerEvents() {
  std::vector<PointerEvent> out;
  out.swap(pending_);
  takenMoments_.clear();
  takenMoments_.swap(pendingMoments_);
  takenMoments_.resize(out.size());
  return out;
}

void Input::AxisKey(std::string_view axis, int direction, bool down, Moment moment) {
  if (down) lastDevice_ = InputDevice::Key;
  auto it = axisKeys_.find(axis);
  if (it == axisKeys_.end()) it = axisKeys_.emplace(std::string(axis), AxisKeys{}).first;
  int side = direction > 0 ? 1 : 0;
  it->second.held[side] = down;
  if (down) {
    it->second.pressed[side] = true;
    if (moment && (!axisMoment_ || *moment > *axisMoment_)) axisMoment_ = moment;
  }
}

void Input::QueueTouchStep(const PointerEvent& e, const Moment& moment) {
  switch (e.type) {
    case PointerEvent::Type::Down:
      touchSteps_.push_back({0, TouchPhase::Began, e.position, moment});
      break;
    case PointerEvent::Type::Move: {
      // Moves between two frames are one move, to the last point.
      if (!touchSteps_.empty() && touchSteps_.back().phase == TouchPhase::Moved) {
        touchSteps_.back().position = e.position;
        touchSteps_.back().moment = moment;
      } else if (!touchSteps_.empty() ? touchSteps_.back().phase == TouchPhase::Began
                                      : !touches_.empty() && touches_[0].phase != TouchPhase::Ended) {
        touchSteps_.push_back({0, TouchPhase::Moved, e.position, moment});
      }
      break;
    }
    case PointerEvent::Type::Up: {
      bool down = !touchSteps_.empty() ? touchSteps_.back().phase != TouchPhase::Ended
                                       : !touches_.empty() && touches_[0].phase != TouchPhase::Ended;
      if (!down) break;
      // The end carries the last position, so a move just before it needs no frame of its own.
      if (!touchSteps_.empty() && touchSteps_.back().phase == TouchPhase::Moved) touchSteps_.pop_back();
      touchSteps_.push_back({0, TouchPhase::Ended, e.position, moment});
      break;
    }
    case PointerEvent::Type::Wheel:
      break;
  }
}

void Input::BeginFrame() {
  dropped_ = false;
  keys_.clear();
  keys_.swap(pendingKeys_);
  keyMoments_.clear();
  keyMoments_.swap(pendingKeyMoments_);
  frameMoment_.reset();
  for (const Moment& m : keyMoments_) Later(m);
  Later(axisMoment_);
  axisMoment_.reset();

  for (auto& entry : axisKeys_) {
    const std::string& name = entry.first;
    auto& k = entry.second;  // a plain reference: clang 14 cannot capture a structured binding
    auto on = [&k](int side) { return k.held[side] || k.pressed[side]; };
    axes_[name] = static_cast<float>(on(1)) - static_cast<float>(on(0));
    k.pressed[0] = k.pressed[1] = false;
  }

  for (std::size_t i = 0; i < pending_.size(); ++i)
    QueueTouchStep(pending_[i], i < pendingMoments_.size() ? pendingMoments_[i] : Moment());
  if (!touchSteps_.empty()) {
    touches_.assign(1, touchSteps_.front());
    touchSteps_.erase(touchSteps_.begin());
    Later(touches_[0].moment);
    return;
  }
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
  dropped_ = true;
  touches_.clear();
  // The rest of a touch that began here (its end, still to come) is not for the next scene.
  touchSteps_.clear();
}

void Input::DropAll() {
  keys_.clear();
  keyMoments_.clear();
  pendingKeyMoments_.clear();
  frameMoment_.reset();
  axisMoment_.reset();
  touches_.clear();
  touchSteps_.clear();
  pending_.clear();
  pendingMoments_.clear();
  takenMoments_.clear();
  pendingKeys_.clear();
  dropped_ = false;
}

}  // namespace tav
