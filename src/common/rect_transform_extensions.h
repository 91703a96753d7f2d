#pragma once
// Setting one edge of a layout rectangle. A rectangle is described here by two offsets: the
// lower-left offset is its lower-left corner's distance from its lower-left anchor, the
// upper-right offset its upper-right corner's from its upper-right anchor. Each setter takes the
// inset of that edge from its anchor, positive inward, and leaves the other three edges where
// they are.

#include "engine/object.h"

namespace tav {

class RectTransformExtensions {
 public:
  static void SetLeft(RectTransform& rt, float left);
  static void SetRight(RectTransform& rt, float right);
  static void SetTop(RectTransform& rt, float top);
  static void SetBottom(RectTransform& rt, float bottom);

  static Vec2 OffsetMin(const RectTransform& rt);
  static Vec2 OffsetMax(const RectTransform& rt);
  // Moves and sizes the rectangle so that it has these two offsets (its pivot stays its pivot).
  static void SetOffsets(RectTransform& rt, Vec2 offsetMin, Vec2 offsetMax);
};

}  // namespace tav
