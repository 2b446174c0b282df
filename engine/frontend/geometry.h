// Flat 2D geometry for drawing: shape outlines, filled and stroked polygons with a soft edge, and
// the clipping that shows only part of a picture (an image's fill amount).
//
// Everything is in window pixels with y down, as the renderer takes it; a triangle list holds
// three vertices per triangle. No drawing library is involved, so all of it is testable headless.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace engine::frontend {

struct Vertex {
  Vec2 position;
  Color color;
};
using Triangles = std::vector<Vertex>;

// The smallest and largest corner of every vertex of non-empty triangles.
struct Extent {
  Vec2 min, max;
};
Extent extentOf(const Triangles& triangles);

// Padlock and Check are symbols drawn from several parts (symbolTriangles); their outline is the
// box around them.
enum class ShapeKind { Rect, RoundedRect, Circle, Triangle, Star, Padlock, Check };

// The closed outline of a shape of `size` centred on the origin, as points around it. Triangle
// points along +x; Star is five-pointed with its top point up (-y). `cornerRadius` (pixels) is used
// by RoundedRect and clamped to half the shorter side; curves get `segments` points per quarter.
std::vector<Vec2> shapeOutline(ShapeKind shape, Vec2 size, float cornerRadius = 0.0f, int segments = 8);
// Enough points per quarter turn for a curve of `radius` pixels to look round: 1 to 12.
int segmentsFor(float radius);

// Fills a polygon that is star-shaped about its centroid (every convex shape is). `colors` holds one
// colour for all points or one per point. A `feather` above 0 adds a band of that many pixels
// outside the edge that fades to transparent, which smooths the edge.
// A symbol of `size` centred on `centre` (y down) in `color`: a padlock (a body with a keyhole
// and a shackle) or a check mark (two strokes). Other shapes draw nothing here.
void symbolTriangles(Triangles& out, ShapeKind shape, Vec2 centre, Vec2 size, Color color);

void fillPolygon(Triangles& out, const std::vector<Vec2>& points, const std::vector<Color>& colors, float feather);
// Fills only a band `width` pixels wide inside the polygon's edge (a ring, a frame).
void strokePolygon(Triangles& out, const std::vector<Vec2>& points, float width, Color color, float feather);
// The soft edge alone that fillPolygon gives a shape of one colour: a band from the outline out by
// `feather` pixels, fading from `color` to clear.
void softEdge(Triangles& out, const std::vector<Vec2>& points, Color color, float feather);

// Keeps the parts of the triangles where a*x + b*y <= c, colours interpolated at the cuts.
Triangles clipToHalfPlane(const Triangles& in, float a, float b, float c);
// Keeps the part of the triangles that an image filled to `amount` (0..1) with `method` shows,
// for an image drawn in `box` (window pixels, min = top-left corner): Horizontal from the left edge,
// Vertical from the bottom edge up, Radial clockwise from the top about the box's centre.
Triangles clipToFill(const Triangles& in, const Box& box, Image::FillMethod method, float amount);

// Signed area of a triangle list (positive for clockwise triangles on a y-down screen).
float area(const Triangles& triangles);

}  // namespace engine::frontend
