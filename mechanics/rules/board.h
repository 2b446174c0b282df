// The board as the grid rules see it: 6 x 8 cells, each empty, a wall, a block, a pusher (with
// its facing and how far its arm is out) or a cell covered by an extended arm; plus the targets.
#pragma once

#include <array>
#include <cstdint>

namespace rules {

inline constexpr int kWidth = 6;
inline constexpr int kHeight = 8;
inline constexpr int kCellCount = kWidth * kHeight;

// A pusher's direction, with the values the game gives its directions.
enum class Facing : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// A cell (x, y): x = 0..5 from the left, y = 0..7 from the bottom. Cells off the board are valid
// values; the board reads them as walls.
struct Cell {
  int x = 0;
  int y = 0;
  friend bool operator==(Cell, Cell) = default;
  constexpr Cell operator+(Cell d) const { return {x + d.x, y + d.y}; }
  constexpr Cell operator-(Cell d) const { return {x - d.x, y - d.y}; }
};

constexpr bool onBoard(Cell c) { return c.x >= 0 && c.x < kWidth && c.y >= 0 && c.y < kHeight; }
constexpr int indexOf(Cell c) { return c.y * kWidth + c.x; }
constexpr Cell cellAt(int index) { return {index % kWidth, index / kWidth}; }

// The unit step of a facing.
constexpr Cell step(Facing f) {
  constexpr std::array<Cell, 4> steps{{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};
  return steps[static_cast<int>(f)];
}

// What occupies a cell. An arm cell is covered by the body or the tip of an extended arm; which
// arm covers it follows from the pushers' arm lengths.
enum class Content : std::uint8_t { Empty = 0, Wall = 1, Block = 2, Pusher = 3, Arm = 4 };

// One cell packed in a byte: bits 0-2 the content, bits 3-4 a pusher's facing, bits 5-7 its arm
// length (0 = idle; n = the arm covers the n cells ahead of the pusher, the last one holding the
// tip). The solver relies on this packing staying a byte.
using CellCode = std::uint8_t;

constexpr CellCode pusherCode(Facing f, int armLength) {
  return static_cast<CellCode>(static_cast<int>(Content::Pusher) | (static_cast<int>(f) << 3) | (armLength << 5));
}
constexpr Content contentOf(CellCode c) { return static_cast<Content>(c & 7); }
constexpr Facing facingOf(CellCode c) { return static_cast<Facing>((c >> 3) & 3); }
constexpr int armLengthOf(CellCode c) { return c >> 5; }

// A value type; copying it is cheap (56 bytes). The editing calls keep arm cells consistent with
// the pushers' arm lengths only where they say so; the rules (rules.h) keep them consistent.
class Board {
public:
  // The content of a cell; cells off the board are walls (the permanent border).
  Content content(Cell c) const { return onBoard(c) ? contentOf(cells_[indexOf(c)]) : Content::Wall; }
  // True when the cell holds nothing at all (off-board cells are walls, never empty).
  bool isEmpty(Cell c) const { return onBoard(c) && cells_[indexOf(c)] == 0; }
  // A pusher's facing and arm length; only meaningful where content() is Pusher.
  Facing facing(Cell c) const { return facingOf(cells_[indexOf(c)]); }
  int armLength(Cell c) const { return armLengthOf(cells_[indexOf(c)]); }

  bool isTarget(Cell c) const { return onBoard(c) && ((targets_ >> indexOf(c)) & 1); }
  // Bit indexOf(c) set for every target cell.
  std::uint64_t targets() const { return targets_; }
  // Bit indexOf(c) set for every cell holding a block.
  std::uint64_t blocks() const;

  // --- editing; each throws std::invalid_argument for a cell off the board
  void clear(Cell c);  // leaves the cell empty (its target stays)
  void setWall(Cell c);
  void setBlock(Cell c);
  // Places a pusher with its arm out by `armLength` cells, which must all be empty on the board
  // and are marked as arm cells; throws std::invalid_argument otherwise.
  void setPusher(Cell c, Facing f, int armLength = 0);
  void setTarget(Cell c, bool target = true);

  // --- raw cells, for the rules and the solver
  CellCode code(int index) const { return cells_[index]; }
  const std::array<CellCode, kCellCount>& codes() const { return cells_; }
  void setCode(int index, CellCode code) { cells_[index] = code; }

  friend bool operator==(const Board&, const Board&) = default;

private:
  std::array<CellCode, kCellCount> cells_{};
  std::uint64_t targets_ = 0;
};

}  // namespace rules
