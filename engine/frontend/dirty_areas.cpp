// The parts of the window that differ between two recorded frames.
#include "engine/frontend/dirty_areas.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace engine::frontend {
namespace {

// Two rectangles are drawn as one when their union is at most this much larger than both apart:
// each rectangle costs a pass over the frame's steps, a wasted pixel only its fill.
constexpr std::int64_t kMergeSlackPixels = 48 * 48;
// Beyond this many rectangles their bookkeeping costs more than it saves: draw their union.
constexpr std::size_t kMaxAreas = 24;

// Indices into `after` of a longest run of steps whose matches in `before` rise: those keep their
// relative order and can stay as drawn. `match[i]` is the index in `before` or -1.
std::vector<bool> keptInOrder(const std::vector<long>& match) {
  // Patience sorting: tails[k] is the index (into match) ending the best rising run of length k+1.
  std::vector<std::size_t> tails, previous(match.size(), match.size());
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] < 0) continue;
    const auto at = std::lower_bound(tails.begin(), tails.end(), match[i],
                                     [&](std::size_t t, long v) { return match[t] < v; });
    if (at != tails.begin()) previous[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> kept(match.size(), false);
  for (std::size_t i = tails.empty() ? match.size() : tails.back(); i < match.size(); i = previous[i]) kept[i] = true;
  return kept;
}

}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return r.empty() ? PixelRect{} : r;
}

bool overlaps(const PixelRect& a, const PixelRect& b) { return !intersect(a, b).empty(); }

std::array<PixelRect, 4> around(const PixelRect& outer, const PixelRect& hole) {
  return {PixelRect{outer.x0, outer.y0, outer.x1, hole.y0}, PixelRect{outer.x0, hole.y1, outer.x1, outer.y1},
          PixelRect{outer.x0, hole.y0, hole.x0, hole.y1}, PixelRect{hole.x1, hole.y0, outer.x1, hole.y1}};
}

std::vector<PixelRect> changedAreas(const std::vector<DrawnStep>& before, const std::vector<DrawnStep>& after) {
  // Each new step takes the first unclaimed old step with its key.
  std::unordered_map<std::uint64_t, std::deque<long>> waiting;
  for (std::size_t i = 0; i < before.size(); ++i) waiting[before[i].key].push_back(static_cast<long>(i));
  std::vector<long> match(after.size(), -1);
  for (std::size_t i = 0; i < after.size(); ++i) {
    const auto it = waiting.find(after[i].key);
    if (it == waiting.end() || it->second.empty()) continue;
    match[i] = it->second.front();
    it->second.pop_front();
  }
  const std::vector<bool> kept = keptInOrder(match);
  std::vector<bool> oldKept(before.size(), false);
  std::vector<PixelRect> areas;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (kept[i])
      oldKept[static_cast<std::size_t>(match[i])] = true;
    else
      areas.push_back(after[i].bounds);
  }
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!oldKept[i]) areas.push_back(before[i].bounds);
  return mergeAreas(std::move(areas));
}

std::vector<PixelRect> mergeAreas(std::vector<PixelRect> areas) {
  std::erase_if(areas, [](const PixelRect& r) { return r.empty(); });
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < areas.size() && !merged; ++j) {
        const PixelRect u = unite(areas[i], areas[j]);
        if (overlaps(areas[i], areas[j]) || u.area() <= areas[i].area() + areas[j].area() + kMergeSlackPixels) {
          areas[i] = u;
          areas.erase(areas.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  if (areas.size() > kMaxAreas) {
    PixelRect all;
    for (const PixelRect& r : areas) all = unite(all, r);
    areas = {all};
  }
  return areas;
}

}  // namespace engine::frontend
