/*
 * Finds a height for the notice that keeps it off the controls. One half walks the active scene
 * and gathers the visible part of each control that a hit test can reach; the other scores
 * candidate heights by how much of those rectangles the notice would cover. The rectangles are a
 * snapshot, so they need gathering again once the scene changes.
 */
#include "engine/notice_place.h"

#include <algorithm>
#include <cmath>

#include "engine/layout.h"

namespace tav {
namespace {

bool IsControl(const Object& o) { return o.control || o.slider || o.dropdown; }

// The object's rectangle on the canvas, as the axis-aligned box around its corners.
CanvasRect BoundsOf(const Object& o) {
  Placement p = ComputePlacement(o);
  Vec2 mn = p.LocalMin(), mx = p.LocalMax();
  const Vec2 corners[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  CanvasRect r{p.toCanvas.Apply(corners[0]), p.toCanvas.Apply(corners[0])};
  for (const Vec2& c : corners) {
    Vec2 q = p.toCanvas.Apply(c);
    r.min = {std::min(r.min.x, q.x), std::min(r.min.y, q.y)};
    r.max = {std::max(r.max.x, q.x), std::max(r.max.y, q.y)};
  }
  return r;
}

CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
  return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)}, {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

void Collect(Runtime& rt, const Object& o, const CanvasRect& clip, std::vector<CanvasRect>& out) {
  // Leaving here skips the whole subtree, so a control under a hidden parent is not collected.
  if (!o.shownSelf() || o.destroyed()) return;
  CanvasRect inner = clip;
  // The narrowed clip passes down to the children, so nested scroll views cut a control by each
  // view in turn.
  if (o.scroll) inner = Intersect(clip, BoundsOf(o));
  if (IsControl(o)) {
    CanvasRect shows = Intersect(inner, BoundsOf(o));
    if (!shows.Empty()) {
      Vec2 middle{(shows.min.x + shows.max.x) / 2, (shows.min.y + shows.max.y) / 2};
      // The hit may be a descendant of the control, such as its label, so the walk goes up the
      // parents until it meets the control. Something covering the middle leads up another branch,
      // and the control is left out.
      for (const Object* hit = rt.HitTest(middle); hit; hit = hit->parent())
        if (hit == &o) {
          out.push_back(shows);
          break;
        }
    }
  }
  for (const auto& child : o.children()) Collect(rt, *child, inner, out);
}

// How much of the controls a notice at `bottom` would cover, margin included.
float Covered(const std::vector<CanvasRect>& controls, Vec2 size, float bottom) {
  // Growing the notice rather than each control gives the same gap: with a margin of 8, a control
  // 5 units above the notice still counts as covered. Overlaps are summed per control, so an area
  // shared by two controls counts twice.
  CanvasRect r = NoticeRect(size, bottom);
  r.min = {r.min.x - kNoticeMargin, r.min.y - kNoticeMargin};
  r.max = {r.max.x + kNoticeMargin, r.max.y + kNoticeMargin};
  float sum = 0;
  for (const CanvasRect& c : controls) sum += r.Overlap(c);
  return sum;
}

}  // namespace

float CanvasRect::Overlap(const CanvasRect& o) const {
  const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
  const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
  // Both sides must be positive, since two negative ones would multiply into a false area.
  return w > 0 && h > 0 ? w * h : 0;
}

CanvasRect NoticeRect(Vec2 size, float bottom) {
  return {{kCanvasWidth / 2 - size.x / 2, bottom}, {kCanvasWidth / 2 + size.x / 2, bottom + size.y}};
}

std::vector<CanvasRect> ReachableControlRects(Runtime& rt) {
  std::vector<CanvasRect> out;
  if (Scene* scene = rt.activeScene()) Collect(rt, scene->root(), {{0, 0}, {kCanvasWidth, kCanvasHeight}}, out);
  return out;
}

float NoticeBottom(const std::vector<CanvasRect>& controls, Vec2 size, float preferred, std::optional<float> current) {
  if (current && Covered(controls, size, *current) == 0) return *current;
  // The places a notice may take, in the order it is wanted there: the preferred one, then up
  // the canvas, then down to its lower edge.
  constexpr float kStep = 4;
  const float lowest = kNoticeMargin, highest = kCanvasHeight - size.y - kNoticeMargin;
  // From a preferred height of 100 the order is 100, 104, 108 and so on, then 96, 92 and down. A
  // clear place above therefore wins even over a nearer one below.
  std::vector<float> places{preferred};
  for (float b = preferred + kStep; b <= highest; b += kStep) places.push_back(b);
  for (float b = preferred - kStep; b >= lowest; b -= kStep) places.push_back(b);
  float best = preferred, least = -1;
  for (float b : places) {
    const float covered = Covered(controls, size, b);
    if (covered == 0) return b;
    // A negative `least` means nothing has been measured yet. The strict comparison keeps the
    // earlier, more wanted place on a tie.
    if (least < 0 || covered < least) {
      least = covered;
      best = b;
    }
  }
  return best;
}

}  // namespace tav
