// A grid layout: places the shown children of its object in cells of one size, row by row or
// column by column.
//
// The cells are laid out inside the object's UiRect (the canvas when it has none), less the
// padding; the grid as a whole sits in the free space by childAlignment. Cell (column, row) counts
// from the start corner. The start axis says which index runs first: Horizontal fills a row
// before the next, Vertical a column before the next. The constraint fixes the column or row
// count; Flexible fits as many cells along the start axis as the box holds (at least one).
//
// GridLayout applies itself in its frame handler; apply() does it at once. Hidden children and
// those being destroyed take no cell.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/alignment.h"

namespace engine {

class Engine;

struct GridSettings {
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  Padding padding;                        // canvas units between the box's edges and the cells
  Vec2 cellSize{100.0f, 100.0f};          // canvas units
  Vec2 spacing{0.0f, 0.0f};               // gaps between columns (x) and between rows (y)
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Alignment childAlignment = Alignment::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;                // columns or rows for a fixed constraint (at least 1)
};

// The centre of each of `count` cells, in the space of a box of `boxSize` whose pivot is at
// `boxPivot` (fractions): measured from the pivot, y up.
std::vector<Vec2> gridCellCenters(const GridSettings& grid, Vec2 boxSize, Vec2 boxPivot, int count);

class GridLayout : public Component, public GridSettings {
public:
  // Places every shown, live child: its pivot where the cell puts it, and a child with a UiRect
  // takes the cell's size (anchors gathered at its upper-left corner).
  void apply();
  void onFrame() override { apply(); }
};

// Applies every shown grid layout at once; the front end calls it before it draws, so that
// children added after the frame handlers (by routines) are placed in the frame they appear.
void applyGridLayouts(Engine& engine);

}  // namespace engine
