// The game's rules on cells: what a tap does to a board at rest (no arm moving), and the win.
//
// The rules, written down:
// - Every cell is empty, a wall, a block, a pusher, or covered by an extended arm (its body or its
//   tip). Everything off the 6 x 8 board is wall. Targets lie under the cells and stop nothing.
// - A piece (a block, or a pusher whose arm is in) can be shoved one way when the next cell that
//   way is empty. A pusher with its arm out cannot be shoved at all.
// - Tapping a pusher is always a move. If its arm is out, the arm pulls back and its cells are
//   empty again; nothing else moves.
// - If its arm is in, the arm extends only when the cell ahead is empty or holds a piece that can
//   be shoved that way; otherwise nothing moves (the tap still counts). There are no chains.
// - The arm crosses empty cells up to the first cell that is not empty. A piece there that can be
//   shoved that way slides on the tip across the empty cells beyond it and lands on the last one
//   before something stands in its way; any other content stops the arm in front of it. The arm
//   then covers every cell from the one ahead of its pusher up to its tip, which stands in the cell
//   just behind the shoved piece or in front of what stopped it.
// - What is not empty stops an arm and a sliding piece alike: walls and the border, blocks,
//   pushers (whichever way they face, arm in or out), and every cell of another arm.
// - A tap on anything but a pusher does nothing and is not a move.
// - The puzzle is won when it has at least one target and every target holds a block.
//
// Taps while pieces move (the rules above are the board at rest; the scene also takes taps while
// an arm is on its way):
// - While an arm extends, from its first step until its tip has settled, a tap on any pusher does
//   nothing and is not a move.
// - While one pusher's extension is asked for and has not begun, a tap asking another pusher to
//   extend does nothing and is not a move. A tap calling an extended arm back is taken.
// - A tap on a pusher whose arm is on its way back does nothing and is not a move. Any number of
//   arms may be on their way back at once; calling an arm back moves nothing else.
// - An extension asked for while something moves (or has moved in the last few physics steps)
//   counts as a move at once and waits until nothing has moved for a few steps: every returning
//   arm in, every shoved piece landed. Then it plays as a tap at rest on the board as it stands:
//   the arm extends by the rules above or, its way being shut, stays in (a blocked move).
// So the board always comes back to rest on whole cells, in the state that the accepted taps
// played one at a time at rest produce, in the order in which they took effect (a call back at
// once, an extension when it starts): every accepted tap either takes effect or counts as a
// blocked move.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"

namespace rules {

// Whether the piece at `c` (a block or a pusher) could be shoved one cell towards `way` now.
bool canBeShoved(const Board& board, Cell c, Facing way);

// Whether the idle pusher at `pusher` would extend its arm if tapped now.
bool armCanExtend(const Board& board, Cell pusher);

enum class TapEffect {
  Ignored,    // not a pusher: no move counted, nothing changes
  Blocked,    // an idle pusher whose way is shut: a move is counted, nothing changes
  Extended,   // the arm went out, maybe shoving one piece
  Retracted,  // the arm came back in
};

struct PieceMove {
  Cell from;
  Cell to;
  friend bool operator==(PieceMove, PieceMove) = default;
};

struct TapOutcome {
  TapEffect effect = TapEffect::Ignored;
  std::optional<PieceMove> shoved;  // Extended: the block or pusher that slid, if any
  Cell tip{};                       // Extended: the cell of the arm's tip
  int armLength = 0;                // Extended, Retracted: the pusher's arm length after the tap
  // True when the tap counts as a move.
  bool accepted() const { return effect != TapEffect::Ignored; }
};

// What a tap on a board at rest would do, without doing it.
TapOutcome tapOutcome(const Board& board, Tap tap);

// Plays a tap on a board at rest and leaves the board at rest again.
TapOutcome applyTap(Board& board, Tap tap);

struct Arm {
  Cell pusher;
  Facing facing;
  int length;  // cells covered, from the one ahead of the pusher to the tip
  Cell tip;
  friend bool operator==(const Arm&, const Arm&) = default;
};

// The extended arms, in cell order of their pushers (bottom row first, left to right).
std::vector<Arm> extendedArms(const Board& board);

// At least one target, and a block on every target.
bool isWon(const Board& board);
// The same test on cell masks (bit indexOf(c) per cell).
constexpr bool isWon(std::uint64_t targets, std::uint64_t blocks) { return targets != 0 && (targets & ~blocks) == 0; }

}  // namespace rules
