#pragma once
// The button grids of the search and counting levels. The levels place their buttons at small
// cell coordinates (60 units apart in a search grid, 50 in a counting grid); the grid object
// scales those cells up to thumb size. Each button carries a "Face" that undoes the scale, so
// its label and picture are laid out in ordinary layout units and type sizes.

#include <string>

#include "engine/object.h"
#include "ui/style.h"

namespace tav::ui {

// A grid parent centred at `position` in its parent, drawing its cell units `scale` times larger.
struct GridDef {
  float scale = 1;
  Vec2 position{0, 0};
};

// A tap target (acts when the finger goes down) of `size` layout units drawn on the screen,
// filled with `fill`, with rounded corners of `radius` layout units.
struct GridButtonDef {
  float size = 0;
  float radius = style::kRadius;
  Color fill = style::kPrimary;
};

Object& Grid(Object& parent, std::string name, GridDef def);
// A grid button; its child "Face" covers it in unscaled layout units.
Object& GridButton(Object& grid, std::string name, GridButtonDef def);

// The unscaled face of a grid button.
Object& FaceOf(Object& button);

}  // namespace tav::ui
