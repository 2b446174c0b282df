// The parts of the window that differ between two recorded frames, found by comparing their
// drawing steps: what each step draws (a key) and the pixels it may touch (its bounds).
//
// Steps found in both frames in the same relative order are taken as unchanged; the bounds of all
// others, where they were and where they are now, are the dirty areas. Outside those areas every
// pixel is covered by the same steps in the same order, so it comes out the same.
#pragma once

#include <cstdint>
#include <array>
#include <vector>

namespace engine::frontend {

// Whole window pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both (an empty one adds nothing).
PixelRect unite(const PixelRect& a, const PixelRect& b);
PixelRect intersect(const PixelRect& a, const PixelRect& b);
bool overlaps(const PixelRect& a, const PixelRect& b);
// What of `outer` lies around `hole`, a rectangle inside it: the whole rows above and below it,
// then the parts of its own rows left and right of it (any of them may be empty).
std::array<PixelRect, 4> around(const PixelRect& outer, const PixelRect& hole);

struct DrawnStep {
  std::uint64_t key = 0;  // what it draws, where, and under which clip
  PixelRect bounds;       // every pixel it may change lies inside
};

// Rectangles that together cover every pixel that may differ between `before` and `after` drawn
// on the same background; none when the frames are the same. Rectangles that overlap, or whose
// union costs little more than they do apart, are merged.
std::vector<PixelRect> changedAreas(const std::vector<DrawnStep>& before, const std::vector<DrawnStep>& after);

// Merges overlapping rectangles, and those whose union is barely larger than the two apart, until
// none is left to merge; empty ones are dropped.
std::vector<PixelRect> mergeAreas(std::vector<PixelRect> areas);

}  // namespace engine::frontend
