#include "ui/key_focus.h"

#include <cmath>
#include <string>

#include "engine/layout.h"
#include "ui/style.h"

namespace tav::ui {

void KeyFocusRing::Update(float) {
  Object* target = rt().keyFocus();
  if (!target) {
    if (ring_) ring_->SetShown(false);
    return;
  }
  if (!ring_) Build();
  Follow(*target);
  ring_->SetShown(true);
}

void KeyFocusRing::Build() {
  Object& ring = object().AddChild("KeyFocus");
  for (int band = 0; band < 2; ++band)
    for (int side = 0; side < 4; ++side) {
      Object& bar = ring.AddChild((band == 0 ? "Inner" : "Outer") + std::to_string(side));
      bar.image.emplace();
      bar.image->color = band == 0 ? style::kFocusRingInner : style::kFocusRing;
      bands_[band][side] = &bar;
    }
  ring_ = &ring;
}

void KeyFocusRing::Follow(const Object& target) {
  // The target's rectangle on the canvas: its centre, its two sides and its turn.
  const Placement p = ComputePlacement(target);
  const Vec2 lo = p.LocalMin(), hi = p.LocalMax();
  const Vec2 c0 = p.toCanvas.Apply(lo), c1 = p.toCanvas.Apply({hi.x, lo.y}), c3 = p.toCanvas.Apply({lo.x, hi.y});
  const Vec2 c2 = p.toCanvas.Apply(hi);
  const Vec2 across = c1 - c0, up = c3 - c0;
  const float w = std::hypot(across.x, across.y), h = std::hypot(up.x, up.y);
  const Vec2 centre = (c0 + c2) * 0.5f;
  // The ring lies on the scene's root, whose centre its position counts from.
  ring_->rect.position = centre - CanvasCentre(object());
  ring_->rect.size = {w, h};
  ring_->rect.rotation = std::atan2(across.y, across.x) * 180.0f / 3.14159265f;
  // Each band runs round the rectangle, the white one against it and the dark one outside.
  float inside = 0;
  for (int band = 0; band < 2; ++band) {
    const float width = band == 0 ? style::kFocusRingInnerWidth : style::kFocusRingWidth;
    const float outside = inside + width;
    const float spanX = w + 2 * outside, spanY = h + 2 * inside;
    const float offX = w / 2 + inside + width / 2, offY = h / 2 + inside + width / 2;
    Object** bars = bands_[band];
    bars[0]->rect.size = {spanX, width};
    bars[0]->rect.position = {0, -offY};
    bars[1]->rect.size = {spanX, width};
    bars[1]->rect.position = {0, offY};
    bars[2]->rect.size = {width, spanY};
    bars[2]->rect.position = {-offX, 0};
    bars[3]->rect.size = {width, spanY};
    bars[3]->rect.position = {offX, 0};
    inside = outside;
  }
}

}  // namespace tav::ui
