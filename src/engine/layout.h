#pragma once
// Where an object lands on the reference canvas: canvas coordinates, origin bottom left, y up.

#include "engine/object.h"

namespace tav {

struct Placement {
  Affine toCanvas;  // maps the object's local space (origin at its pivot) to the canvas
  Vec2 size;        // the object's rectangle size in its local units
  Vec2 pivot;       // the rectangle spans [-pivot*size, (1-pivot)*size]
  Vec2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  Vec2 LocalMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
};

Placement ComputePlacement(const Object& o);
// Whether a canvas point falls inside the object's (possibly rotated) rectangle.
bool Contains(const Object& o, Vec2 canvasPoint);
// The canvas position of the object's rectangle centre.
Vec2 CanvasCentre(const Object& o);
// The axis-aligned bounds of a rectangle of `size` centred on the pivot, on the canvas.
void CanvasBounds(const Object& o, Vec2 size, Vec2& min, Vec2& max);

}  // namespace tav
