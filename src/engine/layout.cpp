/*
 * Turns an object's anchors, pivot, position, rotation and scale into a transform onto the
 * reference canvas, by recursing up to the scene root and composing on the way back down. Nothing
 * is cached, so each call reflects the tree as it stands and costs one step per ancestor. The hit
 * test, the centre and the bounds all start from that placement.
 */
#include "engine/layout.h"

#include <algorithm>

namespace tav {

Placement ComputePlacement(const Object& o) {
  if (!o.parent()) {
    // The scene root is the canvas, its pivot in the centre.
    Placement p;
    p.size = {kCanvasWidth, kCanvasHeight};
    p.pivot = {0.5f, 0.5f};
    p.toCanvas = Affine::Translate(kCanvasWidth / 2, kCanvasHeight / 2);
    return p;
  }
  Placement parent = ComputePlacement(*o.parent());
  const RectTransform& r = o.rect;
  Vec2 pmin = parent.LocalMin();
  // In a parent 200 wide with a centred pivot, pmin.x is -100, so an anchor of 0.25 lands at -50.
  Vec2 amin{pmin.x + r.anchorMin.x * parent.size.x, pmin.y + r.anchorMin.y * parent.size.y};
  Vec2 amax{pmin.x + r.anchorMax.x * parent.size.x, pmin.y + r.anchorMax.y * parent.size.y};
  Placement p;
  // Anchors 0 and 1 in that parent span 200, so a size.x of -20 leaves 180.
  p.size = {amax.x - amin.x + r.size.x, amax.y - amin.y + r.size.y};
  p.pivot = r.pivot;
  Vec2 ref{amin.x + (amax.x - amin.x) * r.pivot.x, amin.y + (amax.y - amin.y) * r.pivot.y};
  Vec2 pos = ref + r.position;
  // Added in the parent's space, so the content's own rotation and scale do not bend the scroll
  // direction.
  if (o.parent()->scroll) pos.y += o.parent()->scroll->offset;
  p.toCanvas = parent.toCanvas * Affine::Translate(pos.x, pos.y) * Affine::RotateDegrees(r.rotation) *
               Affine::Scale(r.scale.x, r.scale.y);
  return p;
}

bool Contains(const Object& o, Vec2 canvasPoint) {
  Placement p = ComputePlacement(o);
  Affine inv;
  // A collapsed transform, such as a scale of zero, has no inverse and contains no point.
  if (!p.toCanvas.Invert(inv)) return false;
  Vec2 l = inv.Apply(canvasPoint);
  Vec2 mn = p.LocalMin(), mx = p.LocalMax();
  return l.x >= mn.x && l.x <= mx.x && l.y >= mn.y && l.y <= mx.y;
}

Vec2 CanvasCentre(const Object& o) {
  Placement p = ComputePlacement(o);
  Vec2 mn = p.LocalMin(), mx = p.LocalMax();
  return p.toCanvas.Apply({(mn.x + mx.x) / 2, (mn.y + mx.y) / 2});
}

void CanvasBounds(const Object& o, Vec2 size, Vec2& min, Vec2& max) {
  Placement p = ComputePlacement(o);
  Vec2 corners[4] = {{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2},
                     {-size.x / 2, size.y / 2}};
  min = max = p.toCanvas.Apply(corners[0]);
  for (const Vec2& c : corners) {
    Vec2 q = p.toCanvas.Apply(c);
    min = {std::min(min.x, q.x), std::min(min.y, q.y)};
    max = {std::max(max.x, q.x), std::max(max.y, q.y)};
  }
}

}  // namespace tav
