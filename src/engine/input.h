#pragma once
// Input as the game reads it in a frame: touches with phases and positions (layout units of the
// reference canvas, y up), named axes, named key presses and the screen width.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace tav {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // layout units
};

// A pointer event the back-end feeds in; the engine turns it into touches and presses.
struct PointerEvent {
  enum class Type { Down, Move, Up, Wheel } type = Type::Down;
  Vec2 position;     // layout units
  float wheel = 0;   // layout units, positive scrolls the content up
};

class Input {
 public:
  // The game's view of this frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(i); }
  float GetAxis(std::string_view name) const;
  bool KeyPressed(std::string_view name) const;  // pressed in this frame
  const std::vector<std::string>& keysPressed() const { return dropped_ ? none_ : keys_; }
  // "The screen width in pixels": the reference canvas width, so a bigger window plays the same.
  float screenWidth() const { return kCanvasWidth; }

  // Fed by the back-end between frames.
  void QueuePointer(const PointerEvent& e) { pending_.push_back(e); }
  void QueueKey(std::string name) { pendingKeys_.push_back(std::move(name)); }
  void SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }
  // A key behind a named axis goes down or up: the axis reads `direction` (+1 or -1) while the
  // key is held, and a key pressed and let go between two frames still holds it for one frame.
  // Opposite keys held together cancel out.
  void AxisKey(std::string_view axis, int direction, bool down);

  // Engine side: start a frame with the queued events. The first finger's phases come one per
  // frame: a touch that began and ended between two frames gives a frame in which it began (at
  // the point where it went down) and then one in which it ended (where it came up).
  std::vector<PointerEvent> TakePointerEvents();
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
  void QueueTouchStep(const PointerEvent& e);
  std::vector<Touch> touches_;
  std::vector<Touch> touchSteps_;  // phases still to show, one per frame
  std::vector<PointerEvent> pending_;
  std::vector<std::string> keys_;
  std::vector<std::string> pendingKeys_;
  bool dropped_ = false;
  const std::vector<std::string> none_{};
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, AxisKeys, std::less<>> axisKeys_;
  friend class Runtime;
};

}  // namespace tav
