// A line drawn through a list of points in world space, with a colour at each end and a width.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class LineRenderer : public Component {
public:
  // Drawn fields (drawn_field.h): assigned whole, read as their values.
  DrawnColor startColor{*this, Color::white()};  // at point 0; the colour blends towards endColor
  DrawnColor endColor{*this, Color::white()};    // at the last point
  DrawnField<float> width{*this, 0.1f};          // world units, the same along the whole line
  DrawnField<int> sortingOrder{*this, 0};        // lines and sprites are drawn in rising order
  DrawnField<bool> enabled{*this, true};         // a disabled line is not drawn

  // The points, in world space (not moved by this object's transform); two at creation, both at
  // the origin.
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Resizes the list; new points start at the origin. Throws std::invalid_argument below 0.
  void setPositionCount(int count);
  // Throws std::out_of_range for an index outside 0 .. positionCount() - 1.
  Vec3 position(int index) const;
  void setPosition(int index, Vec3 point);
  const std::vector<Vec3>& positions() const { return positions_; }
  void setPositions(std::vector<Vec3> points);
  // Sets both ends' colours at once.
  void setColor(Color color) {
    startColor = color;
    endColor = color;
  }

private:
  std::vector<Vec3> positions_ = std::vector<Vec3>(2);
};

}  // namespace engine
