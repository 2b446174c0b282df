// A line's points.
#include "engine/ui/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/game_object.h"

namespace engine {
namespace {

// Runs before the casts to std::size_t, where a negative index would turn into a huge one.
void checkIndex(const LineRenderer& line, int index) {
  if (index < 0 || index >= line.positionCount())
    throw std::out_of_range("line of '" + line.gameObject().name() + "' has " +
                            std::to_string(line.positionCount()) + " points; no point " + std::to_string(index));
}

}  // namespace

void LineRenderer::setPositionCount(int count) {
  if (count < 0) throw std::invalid_argument("a line cannot have " + std::to_string(count) + " points");
  if (static_cast<std::size_t>(count) == positions_.size()) return;
  // Points are kept or dropped from the end: going from 2 to 4 keeps points 0 and 1 and adds two
  // at the origin.
  positions_.resize(static_cast<std::size_t>(count));
  drawChanged();
}

Vec3 LineRenderer::position(int index) const {
  checkIndex(*this, index);
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 point) {
  checkIndex(*this, index);
  Vec3& at = positions_[static_cast<std::size_t>(index)];
  // Writing the same point again does not reach drawChanged(), though a bad index still throws
  // because it is checked first.
  if (at == point) return;
  at = point;
  drawChanged();
}

// Takes the list by value, so a caller can move its points in without a copy; an equal list
// changes nothing.
void LineRenderer::setPositions(std::vector<Vec3> points) {
  if (points == positions_) return;
  positions_ = std::move(points);
  drawChanged();
}

}  // namespace engine
