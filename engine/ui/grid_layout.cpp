// Grid cell positions and their application to the children.
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Computes cell centres from the settings and the box alone, then moves the children onto them, so
// applying the same layout again gives the same positions. The grid's size is settled first, then
// its place in the box, and last the cell of each index. Offsets are measured downwards from the
// upper-left corner and turned into pivot-relative, y-up coordinates only when a centre is stored.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// How many cells of `cell` with `gap` between them fit in `length` (at least one).
int fitting(float length, float cell, float gap) {
  // n cells have n - 1 gaps, so one gap is added to the length before dividing: 320 with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that
  // just fits.
  const float pitch = cell + gap;
  if (pitch <= 0.0f) return 1;
  return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / pitch)));
}

}  // namespace

std::vector<Vec2> gridCellCenters(const GridSettings& grid, Vec2 boxSize, Vec2 boxPivot, int count) {
  std::vector<Vec2> out;
  if (count <= 0) return out;
  const GridSettings::Padding& pad = grid.padding;
  const Vec2 inner{boxSize.x - pad.left - pad.right, boxSize.y - pad.top - pad.bottom};
  const bool horizontalFirst = grid.startAxis == GridSettings::Axis::Horizontal;
  const int fixed = std::max(1, grid.constraintCount);

  // The grid's columns and rows, then trimmed to those that `count` cells use.
  int columns = 1;
  int rows = 1;
  switch (grid.constraint) {
    case GridSettings::Constraint::FixedColumnCount:
      columns = fixed;
      rows = ceilDiv(count, fixed);
      break;
    case GridSettings::Constraint::FixedRowCount:
      rows = fixed;
      columns = ceilDiv(count, fixed);
      break;
    case GridSettings::Constraint::Flexible:
      columns = fitting(inner.x, grid.cellSize.x, grid.spacing.x);
      rows = fitting(inner.y, grid.cellSize.y, grid.spacing.y);
      break;
  }
  // The axis filled first keeps its size, up to count, and the other is recomputed so that every
  // cell has a place, even past the box. A flexible 4 by 5 grid with 6 cells, filled horizontally,
  // becomes 4 columns and 2 rows.
  if (horizontalFirst) {
    columns = std::min(columns, count);
    rows = ceilDiv(count, columns);
  } else {
    rows = std::min(rows, count);
    columns = ceilDiv(count, rows);
  }
  const int perLine = horizontalFirst ? columns : rows;

  const Vec2 pitch = grid.cellSize + grid.spacing;
  const auto span = [](int n, float cell, float gap) {
    return static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap;
  };
  const Vec2 used{span(columns, grid.cellSize.x, grid.spacing.x), span(rows, grid.cellSize.y, grid.spacing.y)};
  // Offsets from the box's upper-left corner, y down.
  const float startX = pad.left + (inner.x - used.x) * alignmentX(grid.childAlignment);
  const float startY = pad.top + (inner.y - used.y) * alignmentY(grid.childAlignment);
  const bool fromRight = grid.startCorner == GridSettings::Corner::UpperRight ||
                         grid.startCorner == GridSettings::Corner::LowerRight;
  const bool fromBottom = grid.startCorner == GridSettings::Corner::LowerLeft ||
                          grid.startCorner == GridSettings::Corner::LowerRight;
  // The upper-left corner as seen from the pivot: a 200 x 100 box with a central pivot has it at
  // (-100, 50).
  const float left = -boxPivot.x * boxSize.x;
  const float top = (1.0f - boxPivot.y) * boxSize.y;

  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int column = horizontalFirst ? i % perLine : i / perLine;
    int row = horizontalFirst ? i / perLine : i % perLine;
    // Mirrors the index, so with 3 columns the first cell lands in column 2 and a partly filled
    // row leaves its gap on the left.
    if (fromRight) column = columns - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    const float x = startX + static_cast<float>(column) * pitch.x + grid.cellSize.x * 0.5f;
    const float y = startY + static_cast<float>(row) * pitch.y + grid.cellSize.y * 0.5f;
    out.push_back({left + x, top - y});
  }
  return out;
}

void GridLayout::apply() {
  std::vector<GameObject*> cells;
  // Hidden children take no cell, so those after them move up.
  for (GameObject* child : gameObject().children())
    if (!child->isBeingDestroyed() && child->activeSelf()) cells.push_back(child);
  const ParentBox box = childSpaceOf(&gameObject());
  const std::vector<Vec2> centers = gridCellCenters(*this, box.size, box.pivot, static_cast<int>(cells.size()));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    GameObject& child = *cells[i];
    Vec2 p = centers[i];
    if (auto* rect = child.getComponent<UiRect>()) {
      rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
      rect->sizeDelta = cellSize;
      // Moves from the cell's centre to the child's pivot: a pivot of (0, 0) in a 100 x 100 cell
      // shifts it by (-50, -50).
      p = p + Vec2{(rect->pivot.x - 0.5f) * cellSize.x, (rect->pivot.y - 0.5f) * cellSize.y};
    }
    const Vec3 old = child.localPosition();
    if (old.x != p.x || old.y != p.y) child.setLocalPosition({p.x, p.y, old.z});
  }
}

void applyGridLayouts(Engine& engine) {
  for (GridLayout* grid : engine.findObjectsOfType<GridLayout>()) grid->apply();
}

}  // namespace engine
