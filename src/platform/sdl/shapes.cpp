/*
 * Turns a picture kind, a local rectangle, a colour and an affine transform into coloured
 * triangles for SDL's geometry renderer. AddPicture wraps its arguments in a Painter, whose
 * helpers build outlines in local units or fractions of the rectangle and map them to pixels. The
 * Mesh methods then triangulate those pixel outlines and append them to one shared vertex and
 * index list, so later shapes cover earlier ones. Smooth edges come from geometry: filled
 * polygons, bands and strokes get a thin rim that fades to zero alpha. Nothing reaches the screen
 * until Render or Flush submits the list.
 */
#include "platform/sdl/shapes.h"

#include <algorithm>
#include <cmath>

namespace tav::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Total width of the fading rim. Half lies inside the true edge and half outside, so a shape keeps
// its apparent size.
constexpr float kFeather = 1.0f;  // pixels

// Positive when b turns counter-clockwise from a with y up. The winding and convexity tests below
// rest on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// A vector too short to have a direction gives {0, 0} instead of a division by almost zero;
// StrokePolyline tests for that result.
Vec2 Normalised(Vec2 v) {
  float l = Length(v);
  return l > 1e-9f ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}
// Shoelace sum: positive for counter-clockwise outlines with y up, 0 for an empty one. A mirroring
// transform flips the sign, which is why callers check it after mapping to pixels.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a / 2;
}

// Consecutive duplicates removed, oriented with a positive area.
std::vector<Vec2> Cleaned(const std::vector<Vec2>& in) {
  // The tolerance is a thousandth of a pixel. Repeated points would make zero-length edges, which
  // have no normal. The result may have fewer than three points, so callers must check its size.
  std::vector<Vec2> p;
  p.reserve(in.size());
  for (Vec2 v : in)
    if (p.empty() || Length(v - p.back()) > 1e-3f) p.push_back(v);
  while (p.size() > 1 && Length(p.front() - p.back()) <= 1e-3f) p.pop_back();
  // VertexNormals and Triangulate both assume positive area; with the opposite winding the normals
  // would point inwards and convex corners would look reflex.
  if (p.size() >= 3 && SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

// Outward vertex normals (mitred, limited) of a positively oriented outline.
std::vector<Vec2> VertexNormals(const std::vector<Vec2>& p) {
  std::size_t n = p.size();
  std::vector<Vec2> edge(n), out(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 d = Normalised(p[(i + 1) % n] - p[i]);
    // The edge direction turned clockwise, which is outward for positive winding: the bottom edge
    // of a square runs along (1, 0) and gets (0, -1).
    edge[i] = {d.y, -d.x};
  }
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = edge[(i + n - 1) % n], b = edge[i];
    Vec2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    float len2 = m.x * m.x + m.y * m.y;
    // Dividing the averaged normal by its squared length gives the mitre, so moving a vertex by h
    // moves both its edges by h. At a square's corner (-1, 0) and (0, -1) average to (-0.5, -0.5),
    // the squared length is 0.5, and the result is (-1, -1). The cap of 16 limits the mitre to
    // length 4, so sharp spikes do not shoot out. An edge folding straight back averages to almost
    // nothing and is left unscaled.
    float inv = len2 > 1e-6f ? std::min(1.0f / len2, 16.0f) : 1.0f;
    out[i] = {m.x * inv, m.y * inv};
  }
  return out;
}

// Strictly inside a positively wound triangle. Points on an edge do not count, so a vertex that
// merely touches an ear does not block clipping it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 > 0 && d2 > 0 && d3 > 0;
}

// Triangles of a simple, positively oriented polygon (ear clipping; a fan when convex).
void Triangulate(const std::vector<Vec2>& p, std::vector<int>& tri) {
  // The indices appended refer to positions in `p`; the caller adds its own vertex base.
  int n = static_cast<int>(p.size());
  bool convex = true;
  for (int i = 0; i < n && convex; ++i)
    if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-4f) convex = false;
  if (convex) {
    // Split in halves rather than fanned from one corner: well-shaped triangles whose boxes
    // add up to little more than the shape's own, which rasterisers (the software one above
    // all) fill far faster than a fan's long slivers.
    std::vector<std::pair<int, int>> chains{{0, n - 1}};
    // A chain (a, b) is the run of vertices from a to b, closed by the chord between them; a run
    // of two neighbours is just an edge and yields nothing. For n = 6, (0, 5) gives triangle
    // 0-2-5, then (2, 5) gives 2-3-5, (3, 5) gives 3-4-5 and (0, 2) gives 0-1-2: n - 2 triangles
    // in total.
    while (!chains.empty()) {
      auto [a, b] = chains.back();
      chains.pop_back();
      if (b - a < 2) continue;
      int m = (a + b) / 2;
      tri.insert(tri.end(), {a, m, b});
      chains.push_back({a, m});
      chains.push_back({m, b});
    }
    return;
  }
  // The corners still to be clipped. Each successful pass removes one and restarts the scan,
  // because erasing makes `m` and `i` stale.
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  int guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    int m = static_cast<int>(idx.size());
    bool clipped = false;
    for (int i = 0; i < m; ++i) {
      int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      float turn = Cross(p[b] - p[a], p[c] - p[b]);
      if (std::fabs(turn) < 1e-6f) {  // collinear: drop the middle point
        // Dropped from the triangulation only: the vertex stays in the mesh, and FillPolygon still
        // uses it for the rim.
        idx.erase(idx.begin() + i);
        clipped = true;
        break;
      }
      // A reflex corner cannot be an ear, as its triangle lies outside the polygon.
      if (turn < 0) continue;
      bool inside = false;
      for (int j : idx)
        if (j != a && j != b && j != c && InTriangle(p[j], p[a], p[b], p[c])) {
          inside = true;
          break;
        }
      if (inside) continue;
      tri.insert(tri.end(), {a, b, c});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    // With no ear left, as can happen when an outline crosses itself, stop here and let the fan
    // below cover the remainder.
    if (!clipped) break;
  }
  // After normal clipping three corners remain and this adds the last triangle.
  for (std::size_t i = 1; i + 1 < idx.size(); ++i) tri.insert(tri.end(), {idx[0], idx[i], idx[i + 1]});
}

// Keeps the colour channels, so interpolation across the rim changes the alpha alone and the edge
// does not darken towards black.
SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

int Mesh::Add(Vec2 p, SDL_Color c) {
  vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}});
  return static_cast<int>(vertices_.size() - 1);
}

// A point no rasteriser can take (a broken transform): the shape is left out rather than drawn
// wildly or crashed on.
bool AllFinite(const std::vector<Vec2>& pts) {
  for (Vec2 v : pts)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > 1e7f || std::fabs(v.y) > 1e7f) return false;
  return true;
}

// Takes pixel coordinates in either winding, convex or not. Fewer than three distinct points, or
// zero alpha, add nothing.
void Mesh::FillPolygon(const std::vector<Vec2>& points, SDL_Color color) {
  if (!AllFinite(points)) return;
  std::vector<Vec2> p = Cleaned(points);
  if (p.size() < 3 || color.a == 0) return;
  std::vector<Vec2> normals = VertexNormals(p);
  int n = static_cast<int>(p.size());
  int base = static_cast<int>(vertices_.size());
  float h = kFeather / 2;
  // Two rings of n vertices: base + i is the opaque one half a feather inside, base + n + i the
  // transparent one outside. Both keep the order of `p`, so the indices from Triangulate fit the
  // inner ring directly.
  for (int i = 0; i < n; ++i) Add(p[i] - normals[i] * h, color);
  for (int i = 0; i < n; ++i) Add(p[i] + normals[i] * h, Transparent(color));
  std::vector<int> tri;
  Triangulate(p, tri);
  for (int t : tri) indices_.push_back(base + t);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    // Two triangles per edge join the rings and form the fading rim.
    indices_.insert(indices_.end(), {base + i, base + j, base + n + j, base + i, base + n + j, base + n + i});
  }
}

// The edge quad[0]-quad[1] has the full colour and quad[3]-quad[2] is transparent. The sides get
// no feathered rim.
void Mesh::FillFade(const std::vector<Vec2>& quad, SDL_Color color, int bands) {
  if (quad.size() != 4 || !AllFinite(quad) || color.a == 0 || bands < 1) return;
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i <= bands; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(bands);
    // A smoothstep curve, flat at both ends, so neither end of the fade shows a hard line. At t =
    // 0.25 it leaves 0.84375, so an alpha of 200 becomes 169. Alpha is linear within a band, and
    // more bands follow the curve more closely.
    const float left = 1 - t * t * (3 - 2 * t);
    SDL_Color c = color;
    c.a = static_cast<Uint8>(std::lround(static_cast<float>(color.a) * left));
    Add(quad[0] + (quad[3] - quad[0]) * t, c);
    Add(quad[1] + (quad[2] - quad[1]) * t, c);
  }
  for (int i = 0; i < bands; ++i) {
    const int a = base + 2 * i;
    indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

// Fills between two outlines whose points pair up by index, hence the equal sizes. They are not
// passed through Cleaned, because dropping a point from one of them would shift the pairing.
void Mesh::FillBand(const std::vector<Vec2>& outerIn, const std::vector<Vec2>& innerIn, SDL_Color color) {
  if (outerIn.size() != innerIn.size() || outerIn.size() < 3 || color.a == 0) return;
  if (!AllFinite(outerIn) || !AllFinite(innerIn)) return;
  std::vector<Vec2> outer = outerIn, inner = innerIn;
  // Outlines that share a winding are reversed together, and point i then still faces point i.
  if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
  if (SignedArea(inner) < 0) std::reverse(inner.begin(), inner.end());
  std::vector<Vec2> no = VertexNormals(outer), ni = VertexNormals(inner);
  int n = static_cast<int>(outer.size());
  int base = static_cast<int>(vertices_.size());
  float h = kFeather / 2;
  for (int i = 0; i < n; ++i) Add(outer[i] - no[i] * h, color);          // 0: outer edge, inside
  for (int i = 0; i < n; ++i) Add(outer[i] + no[i] * h, Transparent(color));   // 1: outer feather
  for (int i = 0; i < n; ++i) Add(inner[i] + ni[i] * h, color);          // 2: inner edge, inside the band
  for (int i = 0; i < n; ++i) Add(inner[i] - ni[i] * h, Transparent(color));   // 3: inner feather
  // Joins ring r0 to ring r1 between points i and j; ring r starts at base + r * n.
  auto quad = [&](int r0, int r1, int i, int j) {
    indices_.insert(indices_.end(), {base + r0 * n + i, base + r0 * n + j, base + r1 * n + j, base + r0 * n + i,
                                     base + r1 * n + j, base + r1 * n + i});
  };
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    quad(0, 2, i, j);
    quad(0, 1, i, j);
    quad(2, 3, i, j);
  }
}

void Mesh::StrokePolyline(const std::vector<Vec2>& points, float width, SDL_Color color, bool roundJoins) {
  if (points.size() < 2) return;
  if (width < 1) {  // thinner than a pixel: a one-pixel line, fainter
    // A width of 0.5 with alpha 200 draws one pixel wide at alpha 100. Zero or negative widths end
    // at alpha 0, which FillPolygon skips.
    color.a = static_cast<Uint8>(color.a * std::max(0.0f, width));
    width = 1;
  }
  float r = width / 2;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 a = points[i], b = points[i + 1];
    Vec2 d = Normalised(b - a);
    // Repeated points have no direction to offset along, so the segment is skipped.
    if (d.x == 0 && d.y == 0) continue;
    Vec2 nrm{-d.y * r, d.x * r};
    FillPolygon({a + nrm, b + nrm, b - nrm, a - nrm}, color);
  }
  // Without the discs the line ends flat and the outer side of each bend stays open.
  if (!roundJoins) return;
  // More sides for thicker lines: r = 10 gives 15, while r = 2 is raised to the minimum of 8.
  int segs = std::clamp(static_cast<int>(r * 1.5f), 8, 48);
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::vector<Vec2> disc;
    for (int k = 0; k < segs; ++k) {
      float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(segs);
      disc.push_back({points[i].x + std::cos(t) * r, points[i].y + std::sin(t) * r});
    }
    FillPolygon(disc, color);
  }
}

// Leaves the mesh intact, so it can be drawn again. Without a texture SDL uses the renderer's draw
// blend mode, which must be alpha blending for the rims and fades to show as such.
void Mesh::Render(SDL_Renderer* renderer) const {
  if (!indices_.empty())
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Mesh::Flush(SDL_Renderer* renderer) {
  Render(renderer);
  Clear();
}

namespace {

// Builds outlines in local units inside [mn, mx] and hands them on in pixels.
struct Painter {
  // Held by reference: the const methods still add to the caller's mesh, and a Painter must not
  // outlive the mesh or the transform.
  Mesh& mesh;
  const Affine& m;
  Vec2 mn, mx;
  SDL_Color color;

  float W() const { return mx.x - mn.x; }
  float H() const { return mx.y - mn.y; }
  float Small() const { return std::min(std::fabs(W()), std::fabs(H())); }
  // Pixels per local unit, the larger of the two axes.
  float PixelScale() const { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }
  // Fractions of the rectangle to local units.
  Vec2 At(float u, float v) const { return {mn.x + u * W(), mn.y + v * H()}; }
  Vec2 Px(Vec2 local) const { return m.Apply(local); }

  // About one segment per 2.5 pixels of arc, where `turn` is the fraction of a full circle. A
  // radius of 40 pixels gives 100 segments for the circle and 25 for a quarter; tiny shapes keep 6
  // and huge ones stop at 256.
  int Segments(float radiusLocal, float turn = 1.0f) const {
    float px = radiusLocal * PixelScale();
    return std::clamp(static_cast<int>(2 * kPi * px * turn / 2.5f), 6, 256);
  }

  std::vector<Vec2> ToPx(const std::vector<Vec2>& local) const {
    std::vector<Vec2> out;
    out.reserve(local.size());
    for (Vec2 v : local) out.push_back(Px(v));
    return out;
  }
  // Unit-square points (u, v) to pixels.
  std::vector<Vec2> Frac(std::initializer_list<Vec2> uv) const {
    std::vector<Vec2> out;
    for (Vec2 p : uv) out.push_back(Px(At(p.x, p.y)));
    return out;
  }
  // Points whose bounds are stretched over the rectangle.
  std::vector<Vec2> FitBounds(const std::vector<Vec2>& pts) const {
    // Needs at least one point. The small floor in the divisions below covers outlines with no
    // width or height.
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<Vec2> out;
    for (Vec2 p : pts)
      out.push_back(Px(At((p.x - lo.x) / std::max(1e-6f, hi.x - lo.x), (p.y - lo.y) / std::max(1e-6f, hi.y - lo.y))));
    return out;
  }

  // Pass `segments` when two outlines must have the same number of points, as FillBand demands;
  // otherwise the size decides.
  std::vector<Vec2> Ellipse(Vec2 c, float rx, float ry, int segments = 0) const {
    int n = segments > 0 ? segments : Segments(std::max(std::fabs(rx), std::fabs(ry)));
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
      float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      out.push_back(Px({c.x + std::cos(t) * rx, c.y + std::sin(t) * ry}));
    }
    return out;
  }
  std::vector<Vec2> RoundRect(Vec2 lo, Vec2 hi, float r, int perCorner = 0) const {
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // Limited to half the shorter side, so opposite corners cannot overlap.
    r = std::clamp(r, 0.0f, std::min(std::fabs(w), std::fabs(h)) / 2);
    // A radius under half a pixel would not be visible, so four plain corners do.
    if (r * PixelScale() < 0.5f) return ToPx({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    int segs = perCorner > 0 ? perCorner : std::max(3, Segments(r, 0.25f));
    std::vector<Vec2> out;
    // Corners run counter-clockwise from the lower right, and each arc starts where the previous
    // side ends. The straight sides come from joining one arc's last point to the next one's
    // first.
    Vec2 centres[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
    float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i <= segs; ++i) {
        float t = start[c] + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segs);
        out.push_back(Px({centres[c].x + std::cos(t) * r, centres[c].y + std::sin(t) * r}));
      }
    return out;
  }
  std::vector<Vec2> RegularPolygon(int sides, float innerRatio = 0) const {
    std::vector<Vec2> pts;
    // A positive `innerRatio` makes a star: twice the points, every second one pulled in to that
    // radius. The first point is at the top.
    int n = innerRatio > 0 ? sides * 2 : sides;
    for (int i = 0; i < n; ++i) {
      float t = kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      float r = (innerRatio > 0 && i % 2 == 1) ? innerRatio : 1.0f;
      pts.push_back({std::cos(t) * r, std::sin(t) * r});
    }
    return FitBounds(pts);
  }
  void Fill(const std::vector<Vec2>& px, SDL_Color c) const { mesh.FillPolygon(px, c); }
  void Fill(const std::vector<Vec2>& px) const { mesh.FillPolygon(px, color); }
  // The points are mapped before stroking, so a transform that stretches one axis does not make
  // the line uneven; its width follows the larger scale.
  void Stroke(const std::vector<Vec2>& localPts, float widthLocal) const {
    float w = widthLocal * PixelScale();
    mesh.StrokePolyline(ToPx(localPts), w, color);
  }
  // `f` must lie between 0 and 1, since a larger product may not fit a Uint8. Alpha is kept.
  SDL_Color Darker(float f) const {
    return {static_cast<Uint8>(color.r * f), static_cast<Uint8>(color.g * f), static_cast<Uint8>(color.b * f), color.a};
  }
};

// ---- The pictures drawn in more than a few steps, each into the painter's rectangle.

void FillRing(const Painter& p) {
  const Vec2 centre = p.At(0.5f, 0.5f);
  // 12% of the shorter side, but at least 1.5 pixels so a small ring stays visible: 100 pixels
  // gives 12, while 10 would give 1.2 and is raised.
  float t = std::max(0.12f * p.Small(), 1.5f / p.PixelScale());
  // Counted once from the larger radius and used for both ellipses, so their points pair up in
  // FillBand.
  int n = p.Segments(std::max(p.W(), p.H()) / 2);
  p.mesh.FillBand(p.Ellipse(centre, p.W() / 2, p.H() / 2, n), p.Ellipse(centre, p.W() / 2 - t, p.H() / 2 - t, n),
                  p.color);
}

// As many spikes side by side as the box is heights wide.
void FillSpikes(const Painter& p) {
  // A 250 by 100 box rounds 2.5 up to 3 spikes, each a third of the width. A tall box still gets
  // one.
  int n = std::max(1, static_cast<int>(std::lround(p.W() / p.H())));
  for (int i = 0; i < n; ++i) {
    float u0 = static_cast<float>(i) / static_cast<float>(n), u1 = static_cast<float>(i + 1) / static_cast<float>(n);
    p.Fill(p.Frac({{u0, 0}, {u1, 0}, {(u0 + u1) / 2, 1}}));
  }
}

void FillCross(const Painter& p) {
  // Arms 0.34 of the box wide, which puts their sides at 0.33 and 0.67.
  float a = 0.34f, lo = (1 - a) / 2, hi = (1 + a) / 2;
  p.Fill(p.Frac({{lo, 0}, {hi, 0}, {hi, lo}, {1, lo}, {1, hi}, {hi, hi}, {hi, 1}, {lo, 1}, {lo, hi}, {0, hi}, {0, lo}, {lo, lo}}));
}

void FillHeart(const Painter& p) {
  std::vector<Vec2> pts;
  int n = std::max(48, p.Segments(p.Small() / 2));
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float st = std::sin(t);
    // The curve's own units do not matter, as FitBounds rescales them. t = 0 is the notch at y = 5
    // and t = pi the tip at y = -17. It runs clockwise, and Cleaned turns it round.
    pts.push_back({16 * st * st * st, 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)});
  }
  p.Fill(p.FitBounds(pts));
}

// The part of the unit circle outside a circle of radius 0.85 moved 0.45 to the right.
void FillMoon(const Painter& p) {
  const float d = 0.45f, r = 0.85f;
  // Where the two circles cross: here ix is about 0.533 and iy about 0.846.
  float ix = (1 - r * r + d * d) / (2 * d), iy = std::sqrt(std::max(0.0f, 1 - ix * ix));
  float a0 = std::atan2(iy, ix);
  // Adding a full turn makes the inner angle run from about 276 down to 84 degrees, through the
  // left side of the cutting circle; otherwise it would sweep the right side.
  float b0 = std::atan2(-iy, ix - d) + 2 * kPi, b1 = std::atan2(iy, ix - d);
  int n = std::max(24, p.Segments(p.Small() / 2));
  std::vector<Vec2> local;
  auto put = [&](float x, float y) { local.push_back(p.At((x + 1) / 2, (y + 1) / 2)); };
  for (int i = 0; i <= n; ++i) {
    float t = a0 + (2 * kPi - 2 * a0) * static_cast<float>(i) / static_cast<float>(n);
    put(std::cos(t), std::sin(t));
  }
  // The first and last steps are left out because the outer arc already ends on both crossing
  // points.
  for (int i = 1; i < n; ++i) {
    float t = b0 + (b1 - b0) * static_cast<float>(i) / static_cast<float>(n);
    put(d + r * std::cos(t), r * std::sin(t));
  }
  p.Fill(p.ToPx(local));
}

// A rounded frame from `lo` to `hi`, corners of radius r, `t` thick (the check box, the advert sign).
void StrokeFrame(const Painter& p, Vec2 lo, Vec2 hi, float r, float t) {
  // One count for both outlines, as FillBand pairs them by index. The inner radius shrinks by the
  // thickness to keep the frame even round the corners.
  int segs = std::max(3, p.Segments(r, 0.25f));
  p.mesh.FillBand(p.RoundRect(lo, hi, r, segs),
                  p.RoundRect({lo.x + t, lo.y + t}, {hi.x - t, hi.y - t}, std::max(0.0f, r - t), segs), p.color);
}

void DrawLock(const Painter& p) {
  const float s = p.Small(), t = 0.1f * s;
  // The shackle: an arch over the body.
  Vec2 c = p.At(0.5f, 0.56f);
  float rx = 0.24f * p.W(), ry = 0.24f * p.H();
  std::vector<Vec2> arch{p.At(0.26f, 0.42f)};
  int n = p.Segments(std::max(rx, ry), 0.5f);
  // Runs from the left end over the top to the right. The legs go down to 0.42, below the body's
  // top at 0.56, so the body drawn next hides their ends.
  for (int i = 0; i <= n; ++i) {
    float a = kPi - kPi * static_cast<float>(i) / static_cast<float>(n);
    arch.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
  }
  arch.push_back(p.At(0.74f, 0.42f));
  p.Stroke(arch, t);
  p.Fill(p.RoundRect(p.At(0.12f, 0), p.At(0.88f, 0.56f), 0.1f * s));
  // The keyhole is a darker shade painted over the body, not a real opening, so it must come last.
  SDL_Color hole = p.Darker(0.55f);
  Vec2 k = p.At(0.5f, 0.32f);
  p.Fill(p.Ellipse(k, 0.07f * s, 0.07f * s), hole);
  p.Fill(p.ToPx({{k.x - 0.03f * s, k.y}, {k.x - 0.045f * s, k.y - 0.16f * s}, {k.x + 0.045f * s, k.y - 0.16f * s},
                 {k.x + 0.03f * s, k.y}}),
         hole);
}

// A round head on top of a rounded body, whatever the box's shape.
void FillFigure(const Painter& p) {
  const Vec2 centre = p.At(0.5f, 0.5f);
  // The tighter of width and height decides, which keeps the head round. A 100 by 200 box gives r
  // = 30, a body starting 70 below the top and 64 wide.
  float r = std::min(0.3f * p.W(), 0.19f * p.H());
  Vec2 head{centre.x, p.mx.y - r};
  p.Fill(p.Ellipse(head, r, r));
  float bodyTop = p.mx.y - 2 * r - 0.05f * p.H();
  float half = std::min(0.32f * p.W(), 1.6f * r);
  p.Fill(p.RoundRect({centre.x - half, p.mn.y}, {centre.x + half, bodyTop}, 0.8f * half));
}

// The line through the points (fractions of the box) and a dot on each; they stay inside the box.
void DrawChart(const Painter& p, const std::vector<Vec2>& points) {
  if (points.empty()) return;
  const float s = p.Small();
  // `w` has a floor of 6 local units. The inset matches the dots' radius, 1.3 * w, unless a
  // quarter of the shorter side is less; that limit leaves at least half the box to plot in. For s
  // = 400, w is 6 and the inset 7.8.
  float w = std::max(6.0f, 0.012f * s), in = std::min(w * 1.3f, s / 4);
  std::vector<Vec2> pts;
  for (Vec2 q : points)
    pts.push_back({p.mn.x + in + std::clamp(q.x, 0.0f, 1.0f) * (p.W() - 2 * in),
                   p.mn.y + in + std::clamp(q.y, 0.0f, 1.0f) * (p.H() - 2 * in)});
  // One point makes no line, so a lone dot stands for it.
  if (pts.size() == 1) {
    p.Fill(p.Ellipse(pts[0], w, w));
    return;
  }
  p.Stroke(pts, w);
  for (Vec2 q : pts) p.Fill(p.Ellipse(q, w * 1.3f, w * 1.3f));
}

}  // namespace

void AddPicture(Mesh& mesh, const Image& image, const Affine& toPixel, Vec2 localMin, Vec2 localMax, SDL_Color color) {
  Painter p{mesh, toPixel, localMin, localMax, color};
  // Empty or inverted rectangles stop here, so the pictures can divide by the height. Mirroring
  // has to come through the transform.
  if (color.a == 0 || p.W() <= 0 || p.H() <= 0) return;
  const float s = p.Small();
  switch (image.picture) {
    case Picture::Solid:
    case Picture::Square: return p.Fill(p.Frac({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    // The corners start with the v = 1 edge because FillFade puts the full colour on its first two
    // points.
    case Picture::Fade: return mesh.FillFade(p.Frac({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), color);
    case Picture::RoundedRect: return p.Fill(p.RoundRect(localMin, localMax, image.cornerRadius));
    case Picture::Circle: return p.Fill(p.Ellipse(p.At(0.5f, 0.5f), p.W() / 2, p.H() / 2));
    case Picture::Ring: return FillRing(p);
    case Picture::Triangle: return p.Fill(p.Frac({{0, 0}, {1, 0}, {0.5f, 1}}));
    case Picture::Spike: return FillSpikes(p);
    case Picture::Diamond: return p.Fill(p.Frac({{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}));
    case Picture::Star: return p.Fill(p.RegularPolygon(5, 0.42f));
    case Picture::Hexagon: return p.Fill(p.RegularPolygon(6));
    case Picture::Pentagon: return p.Fill(p.RegularPolygon(5));
    case Picture::Cross: return FillCross(p);
    case Picture::Heart: return FillHeart(p);
    case Picture::Arrow:
      return p.Fill(p.Frac({{0, 0.36f}, {0.56f, 0.36f}, {0.56f, 0.08f}, {1, 0.5f}, {0.56f, 0.92f}, {0.56f, 0.64f}, {0, 0.64f}}));
    case Picture::Moon: return FillMoon(p);
    case Picture::CheckBox:
      return StrokeFrame(p, localMin, localMax, 0.22f * s, std::max(0.1f * s, 1.5f / p.PixelScale()));
    case Picture::CheckMark: return p.Stroke({p.At(0.14f, 0.52f), p.At(0.4f, 0.26f), p.At(0.86f, 0.76f)}, 0.13f * s);
    case Picture::AdSign:
      StrokeFrame(p, p.At(0, 0.1f), p.At(1, 0.9f), 0.16f * s, std::max(0.08f * s, 1.5f / p.PixelScale()));
      return p.Fill(p.Frac({{0.4f, 0.3f}, {0.68f, 0.5f}, {0.4f, 0.7f}}));
    case Picture::Lock: return DrawLock(p);
    case Picture::Figure: return FillFigure(p);
    case Picture::Pause:
      p.Fill(p.RoundRect(p.At(0.2f, 0.12f), p.At(0.41f, 0.88f), 0.06f * s));
      return p.Fill(p.RoundRect(p.At(0.59f, 0.12f), p.At(0.8f, 0.88f), 0.06f * s));
    case Picture::Back: return p.Stroke({p.At(0.64f, 0.14f), p.At(0.3f, 0.5f), p.At(0.64f, 0.86f)}, 0.14f * s);
    case Picture::Chart: return DrawChart(p, image.points);
  }
}

}  // namespace tav::sdl
