// Triangles rasterised into a small picture of their own, in memory: a shape drawn once and then
// copied as a texture wherever it appears, which costs a renderer without a graphics card far less
// than its triangles (a rounded button's soft edge is hundreds of them).
//
// Pixels are taken by their centres, each triangle's edges half-open (left and top in, right and
// bottom out), so that triangles sharing an edge cover each pixel along it once: a shape's fan and
// its soft edge blend as on a screen, with no seams. Triangles are blended over each other in their
// order; the picture keeps straight (not premultiplied) colours, for a texture blended by alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/frontend/geometry.h"

namespace engine::frontend {

struct ShapePicture {
  int x = 0, y = 0;  // its top-left pixel, in the triangles' coordinates
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row; empty when nothing is drawn
};

// Every pixel the triangles may cover, blended over clear.
ShapePicture rasterise(const Triangles& triangles);

}  // namespace engine::frontend
