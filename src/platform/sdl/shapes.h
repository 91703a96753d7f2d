#pragma once
// Anti-aliased vector shapes as triangle meshes for SDL_RenderGeometry. Every edge gets a
// one-pixel feather that fades to transparent, so shapes stay smooth at any size and rotation.
//
// Pictures fill their object's rectangle (a square rectangle gives the regular shape):
//   Solid, Square        the rectangle           RoundedRect  corners of Image::cornerRadius
//   Circle, Ring         ellipse / its outline   Triangle     pointing up; Spike: a row of them
//   Diamond, Star, Hexagon, Pentagon, Heart, Moon (a crescent opening to the right)
//   Cross                a plus sign (turn it 45 degrees for an X)
//   Arrow                pointing right (turn it for the other directions)
//   CheckBox             a rounded square outline; CheckMark: a tick
//   AdSign               a screen outline with a play sign; Lock: a padlock
//   Figure               a little person; Pause: two bars; Back: a chevron pointing left
//   Chart                a polyline through Image::points (0..1 across and up the rectangle)
//   Fade                 the colour at the upper edge thinning smoothly to clear at the lower one,
//                        in one layer (so nothing under it darkens where blending rounds down)

#include <SDL.h>

#include <vector>

#include "engine/object.h"

namespace tav::sdl {

class Mesh {
 public:
  // All points in pixels.
  void FillPolygon(const std::vector<Vec2>& points, SDL_Color color);
  // The band between two closed outlines of equal point count (outer, inner).
  void FillBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, SDL_Color color);
  void StrokePolyline(const std::vector<Vec2>& points, float width, SDL_Color color, bool roundJoins = true);
  // A four-cornered shape in `color` along its first edge (points 0 and 1) that thins to clear
  // along the opposite one (points 2 and 3), smoothly at both ends (a smoothstep, in `bands`
  // strips of one mesh, so no part is blended twice); its edges are not feathered.
  void FillFade(const std::vector<Vec2>& quad, SDL_Color color, int bands = 16);

  bool empty() const { return indices_.empty(); }
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  // Draws and clears.
  void Flush(SDL_Renderer* renderer);
  // Draws and keeps the mesh.
  void Render(SDL_Renderer* renderer) const;

 private:
  int Add(Vec2 p, SDL_Color c);
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// Whether every point is a finite pixel position a rasteriser can take.
bool AllFinite(const std::vector<Vec2>& points);

// Adds `image` drawn in the rectangle [localMin, localMax] of an object whose local space maps to
// pixels through `toPixel`.
void AddPicture(Mesh& mesh, const Image& image, const Affine& toPixel, Vec2 localMin, Vec2 localMax, SDL_Color color);

}  // namespace tav::sdl
