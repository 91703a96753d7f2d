#include "ui/grid_widgets.h"

#include "ui/widgets.h"

namespace tav::ui {

Object& Grid(Object& parent, std::string name, GridDef def) {
  Object& grid = Box(parent, std::move(name), {.position = def.position});
  grid.rect.scale = {def.scale, def.scale};
  return grid;
}

Object& GridButton(Object& grid, std::string name, GridButtonDef def) {
  float scale = grid.rect.scale.x;
  Object& b =
      Picture(grid, std::move(name),
              {.picture = tav::Picture::RoundedRect, .color = def.fill, .size = {def.size / scale, def.size / scale}});
  b.image->cornerRadius = def.radius / scale;
  b.control.emplace();
  b.control->actOnPress = true;  // the search ends when the finger goes down
  b.control->focusable = true;   // the arrow keys reach it, Space presses it
  Object& face = Box(b, "Face", {.size = {def.size, def.size}});
  face.rect.scale = {1 / scale, 1 / scale};
  return b;
}

Object& FaceOf(Object& button) { return *button.FindPath("Face"); }

}  // namespace tav::ui
