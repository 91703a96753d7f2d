#pragma once
// Input as the game reads it in a frame: touches with phases and positions (layout units of the
// reference canvas, y up), named axes, named key presses and the screen width.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace tav {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// When a press really happened: seconds on the back-end's monotonic clock, the clock its frame
// moments use (Runtime::FrameMoments). Input that arrives at a frame boundary (a script, a test)
// has none.
using Moment = std::optional<double>;

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // layout units
  Moment moment;  // of the event behind this phase
};

// What the player presses with: a finger, a mouse or the keys.
enum class InputDevice { Touch, Mouse, Key };

// A pointer event the back-end feeds in; the engine turns it into touches and presses.
struct PointerEvent {
  enum class Type { Down, Move, Up, Wheel } type = Type::Down;
  Vec2 position;     // layout units
  float wheel = 0;   // layout units, positive scrolls the content up
  InputDevice device = InputDevice::Touch;
};

class Input {
 public:
  // The game's view of this frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(i); }
  float GetAxis(std::string_view name) const;
  bool KeyPressed(std::string_view name) const;  // pressed in this frame
  const std::vector<std::string>& keysPressed() const { return dropped_ ? none_ : keys_; }
  // The moment of each of keysPressed(), in its order.
  const std::vector<Moment>& keyMoments() const { return keyMoments_; }
  // "The screen width in pixels": the reference canvas width, so a bigger window plays the same.
  float screenWidth() const { return kCanvasWidth; }

  // What the player last pressed with (a finger until anything was pressed).
  InputDevice lastDevice() const { return lastDevice_; }

  // Whether a press with `device` waits for the next frame (the back-end's look before it steps).
  bool PressQueued(InputDevice device) const {
    for (const PointerEvent& e : pending_)
      if (e.type == PointerEvent::Type::Down && e.device == device) return true;
    return false;
  }

  // Fed by the back-end between frames.
  // `moment`: when it happened, where the platform says.
  void QueuePointer(const PointerEvent& e, Moment moment = std::nullopt) {
    if (e.type == PointerEvent::Type::Down) lastDevice_ = e.device;
    pending_.push_back(e);
    pendingMoments_.push_back(moment);
  }
  void QueueKey(std::string name, Moment moment = std::nullopt) {
    lastDevice_ = InputDevice::Key;
    pendingKeys_.push_back(std::move(name));
    pendingKeyMoments_.push_back(moment);
  }
  void SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }
  // A key behind a named axis goes down or up: the axis reads `direction` (+1 or -1) while the
  // key is held, and a key pressed and let go between two frames still holds it for one frame.
  // Opposite keys held together cancel out.
  void AxisKey(std::string_view axis, int direction, bool down, Moment moment = std::nullopt);
  // The latest moment of the input this frame took (its touch phase, keys, axis presses): when
  // a level reads a swipe or an axis in its frame step, that is when the player made it.
  const Moment& frameMoment() const { return frameMoment_; }

  // Engine side: start a frame with the queued events. The first finger's phases come one per
  // frame: a touch that began and ended between two frames gives a frame in which it began (at
  // the point where it went down) and then one in which it ended (where it came up).
  std::vector<PointerEvent> TakePointerEvents();
  // The moment of each event TakePointerEvents() last gave, in its order.
  const std::vector<Moment>& pointerMoments() const { return takenMoments_; }
  void BeginFrame();
  // Drops this frame's keys and touches for the rest of it (the scene they were meant for is
  // ending). A handler may be going through the keys when its key ends the scene, so the keys
  // are hidden, not cleared under it.
  void DropFrame();
  // Forgets what the back-end queued and what is held (a new scene starts with a clean slate).
  void DropAll();

 private:
  struct AxisKeys {
    bool held[2] = {false, false};     // [0] the negative key, [1] the positive one
    bool pressed[2] = {false, false};  // went down since the last frame
  };
  void Later(const Moment& m) {
    if (m && (!frameMoment_ || *m > *frameMoment_)) frameMoment_ = m;
  }
  void QueueTouchStep(const PointerEvent& e, const Moment& moment);
  std::vector<Touch> touches_;
  std::vector<Touch> touchSteps_;  // phases still to show, one per frame
  std::vector<PointerEvent> pending_;
  std::vector<Moment> pendingMoments_;
  std::vector<Moment> takenMoments_;
  std::vector<std::string> keys_;
  std::vector<std::string> pendingKeys_;
  std::vector<Moment> keyMoments_;
  std::vector<Moment> pendingKeyMoments_;
  Moment frameMoment_;
  Moment axisMoment_;  // the latest axis key press since the last frame
  InputDevice lastDevice_ = InputDevice::Touch;
  bool dropped_ = false;
  const std::vector<std::string> none_{};
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, AxisKeys, std::less<>> axisKeys_;
  friend class Runtime;
};

}  // namespace tav
