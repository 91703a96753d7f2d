#pragma once
// How the portrait reference canvas sits in a window: scaled to fit, centred, bars on the long
// sides. Pixels are the drawable's own (HiDPI-aware), y down; canvas units are y up.

#include <algorithm>

#include "engine/types.h"

namespace tav::sdl {

struct Letterbox {
  float scale = 1;    // pixels per layout unit
  float offsetX = 0;  // pixels left of the canvas
  float offsetY = 0;  // pixels above the canvas
  int width = 0;      // the drawable, in pixels
  int height = 0;

  static Letterbox Fit(int pixelWidth, int pixelHeight) {
    Letterbox lb;
    lb.width = pixelWidth;
    lb.height = pixelHeight;
    lb.scale = std::max(1e-6f, std::min(static_cast<float>(pixelWidth) / kCanvasWidth,
                                        static_cast<float>(pixelHeight) / kCanvasHeight));
    lb.offsetX = (static_cast<float>(pixelWidth) - kCanvasWidth * lb.scale) / 2;
    lb.offsetY = (static_cast<float>(pixelHeight) - kCanvasHeight * lb.scale) / 2;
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
