#pragma once
// How the portrait reference canvas sits in a window: scaled to fit, centred, bars on the long
// sides. Pixels are the drawable's own (HiDPI-aware), y down; canvas units are y up.

#include <algorithm>

#include "engine/types.h"

namespace tav::sdl {

// Pixels at the drawable's edges that the device covers (a notch, rounded corners, a home bar):
// the canvas keeps out of them, and only the bands' colour reaches there.
struct SafeInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const SafeInsets&) const = default;
};

struct Letterbox {
  float scale = 1;    // pixels per layout unit
  float offsetX = 0;  // pixels left of the canvas
  float offsetY = 0;  // pixels above the canvas
  int width = 0;      // the drawable, in pixels
  int height = 0;

  static Letterbox Fit(int pixelWidth, int pixelHeight, SafeInsets insets = {}) {
    Letterbox lb;
    lb.width = pixelWidth;
    lb.height = pixelHeight;
    // Insets that would leave no room are not kept out of.
    float w = static_cast<float>(pixelWidth) - insets.left - insets.right;
    float h = static_cast<float>(pixelHeight) - insets.top - insets.bottom;
    if (!(w >= 1) || !(h >= 1)) {
      insets = {};
      w = static_cast<float>(pixelWidth);
      h = static_cast<float>(pixelHeight);
    }
    lb.scale = std::max(1e-6f, std::min(w / kCanvasWidth, h / kCanvasHeight));
    lb.offsetX = insets.left + (w - kCanvasWidth * lb.scale) / 2;
    lb.offsetY = insets.top + (h - kCanvasHeight * lb.scale) / 2;
    return lb;
  }

  Vec2 ToPixel(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + (kCanvasHeight - canvas.y) * scale}; }
  Vec2 ToCanvas(Vec2 pixel) const {
    return {(pixel.x - offsetX) / scale, kCanvasHeight - (pixel.y - offsetY) / scale};
  }
  // The canvas-to-pixel map as an affine transform (y flips).
  Affine CanvasToPixel() const { return {scale, 0, 0, -scale, offsetX, offsetY + kCanvasHeight * scale}; }
  static bool OnCanvas(Vec2 canvas) {
    return canvas.x >= 0 && canvas.x <= kCanvasWidth && canvas.y >= 0 && canvas.y <= kCanvasHeight;
  }
};

}  // namespace tav::sdl
