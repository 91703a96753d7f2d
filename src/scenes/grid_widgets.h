#pragma once
// The button grids of the search and counting levels. The levels place their buttons at small
// cell coordinates (60 units apart in a search grid, 50 in a counting grid); the grid object
// scales those cells up to thumb size. Each button carries a "Face" that undoes the scale, so
// its label and picture are laid out in ordinary layout units and type sizes.

#include <string>

#include "engine/object.h"

namespace tav::ui {

// A grid parent centred at `position` in `parent`, drawing its cell units `scale` times larger.
Object& Grid(Object& parent, std::string name, float scale, Vec2 position);

// A tap target (acts when the finger goes down) of `size` layout units drawn on the screen,
// filled with `fill`, with rounded corners of `radius` layout units. Its child "Face" covers it
// in unscaled layout units.
Object& GridButton(Object& grid, std::string name, float size, float radius, Color fill);

// The unscaled face of a grid button.
Object& FaceOf(Object& button);

}  // namespace tav::ui
