#include "common/rect_transform_extensions.h"

namespace tav {

// The pivot sits `position` from its anchor reference point and the rectangle spans `pivot` of
// its size below and left of it, so the corners' offsets follow from size, position and pivot.
Vec2 RectTransformExtensions::OffsetMin(const RectTransform& rt) {
  return {rt.position.x - rt.pivot.x * rt.size.x, rt.position.y - rt.pivot.y * rt.size.y};
}

Vec2 RectTransformExtensions::OffsetMax(const RectTransform& rt) {
  return {rt.position.x + (1 - rt.pivot.x) * rt.size.x, rt.position.y + (1 - rt.pivot.y) * rt.size.y};
}

void RectTransformExtensions::SetOffsets(RectTransform& rt, Vec2 offsetMin, Vec2 offsetMax) {
  rt.size = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
  rt.position = {offsetMin.x + rt.pivot.x * rt.size.x, offsetMin.y + rt.pivot.y * rt.size.y};
}

void RectTransformExtensions::SetLeft(RectTransform& rt, float left) {
  Vec2 mn = OffsetMin(rt);
  SetOffsets(rt, {left, mn.y}, OffsetMax(rt));
}

void RectTransformExtensions::SetRight(RectTransform& rt, float right) {
  Vec2 mx = OffsetMax(rt);
  SetOffsets(rt, OffsetMin(rt), {-right, mx.y});
}

void RectTransformExtensions::SetTop(RectTransform& rt, float top) {
  Vec2 mx = OffsetMax(rt);
  SetOffsets(rt, OffsetMin(rt), {mx.x, -top});
}

void RectTransformExtensions::SetBottom(RectTransform& rt, float bottom) {
  Vec2 mn = OffsetMin(rt);
  SetOffsets(rt, {mn.x, bottom}, OffsetMax(rt));
}

}  // namespace tav
