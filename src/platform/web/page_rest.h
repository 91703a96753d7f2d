#pragma once
// The page's frame loop at rest. A browser calls the game at its display's rate; while the
// picture stands still and nothing in the game counts time, those calls only cost the phone's
// battery. After a few frames that showed nothing new the loop pauses; input, a resize, the page
// coming back into view, and a wake-up timer for the next moment the game needs a frame (an
// advert's load, the daily screen's minutes) start it again.

#include <optional>

namespace tav::web {

class PageRest {
 public:
  // Frames that must show nothing new before the loop rests: short waits (a key held back after
  // a dialog shows) end inside them.
  static constexpr int kStillFrames = 15;

  // Called at the end of each frame: whether it showed a new picture, and how soon the game
  // needs the next one without input (none: not before input). Pauses the loop when it may.
  void AfterFrame(bool drew, std::optional<double> neededWithin);
  // The page woke the loop (input, a resize, a timer): true once, in the first frame after it.
  bool TakeWoken();
  // From the page's wake-up (see page_pre.js).
  void Woken();
  bool resting() const { return resting_; }

 private:
  int still_ = 0;
  bool resting_ = false;
  bool woken_ = false;
};

}  // namespace tav::web
