/*
 * Builds a scaled grid and buttons whose stored sizes are divided by that scale, so a button of
 * 204 in a grid of 4.6 is stored as about 44.3 and still shows at 204.
 */
#include "scenes/grid_widgets.h"

#include "scenes/widgets.h"

namespace tav::ui {

Object& Grid(Object& parent, std::string name, float scale, Vec2 position) {
  Object& grid = Box(parent, std::move(name), {0, 0}, position);
  grid.rect.scale = {scale, scale};
  return grid;
}

Object& GridButton(Object& grid, std::string name, float size, float radius, Color fill) {
  // Reading x alone is enough, as Grid sets both axes alike.
  float scale = grid.rect.scale.x;
  Object& b = Picture(grid, std::move(name), tav::Picture::RoundedRect, fill, {size / scale, size / scale});
  b.image->cornerRadius = radius / scale;
  b.control.emplace();
  b.control->actOnPress = true;  // the search ends when the finger goes down
  Object& face = Box(b, "Face", {size, size});
  face.rect.scale = {1 / scale, 1 / scale};
  return b;
}

Object& FaceOf(Object& button) { return *button.FindPath("Face"); }

}  // namespace tav::ui
