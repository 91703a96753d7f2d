#pragma once
// Where the on-screen notice stands: never over a control the player could press at that moment
// (a dialog's buttons, a page's Close and Copy, a slider), so a notice that answers a press never
// hides the next one.

#include <optional>
#include <vector>

#include "engine/runtime.h"

namespace tav {

// A rectangle on the canvas (origin bottom left, y up).
struct CanvasRect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  // The area the two have in common (0 when they only touch).
  float Overlap(const CanvasRect& o) const;
};

// What shows of every control (a button, a slider, a drop-down) that a tap could reach now: shown,
// cut by the scroll views it lies in, and topmost at the middle of that part (a dialog's scrim
// covers what lies under it). Disabled controls count: they are still drawn as controls.
std::vector<CanvasRect> ReachableControlRects(Runtime& rt);

// The gap kept between a notice and a control.
inline constexpr float kNoticeMargin = 8;

// Where a notice of `size`, centred across the canvas, stands: its lower edge on the canvas. The
// place it stands in now (`current`) while that stays clear of every reachable control, so a
// notice does not jump; otherwise `preferred` when clear, then the clear place nearest above it,
// then below it; where no place is clear, the one that covers the least of the controls.
float NoticeBottom(const std::vector<CanvasRect>& controls, Vec2 size, float preferred,
                   std::optional<float> current = std::nullopt);

// The notice's rectangle for a lower edge.
CanvasRect NoticeRect(Vec2 size, float bottom);

}  // namespace tav
