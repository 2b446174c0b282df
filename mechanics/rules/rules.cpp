// The grid rules. Each rule is the outcome, at rest, of the pieces' physics: probes that see the
// next cell, tips that stop or carry, pieces that snap to the nearest cell. The notes below say
// which physics fact a rule stands for.
#include "mechanics/rules/rules.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace rules {
namespace {

// A piece that an arm tip can carry: a block, or a pusher whose arm is in. A pusher whose arm is
// out stops every tip that touches it, whatever its row and column.
inline bool isLooseCode(CellCode code) {
  return contentOf(code) == Content::Block || (contentOf(code) == Content::Pusher && armLengthOf(code) == 0);
}
inline bool isLoose(const Board& board, Cell c) { return onBoard(c) && isLooseCode(board.code(indexOf(c))); }

// The index of the next cell from `index` towards each facing, or -1 off the board.
constexpr std::array<std::array<std::int8_t, kCellCount>, 4> kNext = [] {
  std::array<std::array<std::int8_t, kCellCount>, 4> next{};
  for (int f = 0; f < 4; ++f) {
    for (int i = 0; i < kCellCount; ++i) {
      const Cell c = cellAt(i) + step(static_cast<Facing>(f));
      next[f][i] = static_cast<std::int8_t>(onBoard(c) ? indexOf(c) : -1);
    }
  }
  return next;
}();

inline bool emptyAt(const Board& board, int index) { return index >= 0 && board.code(index) == 0; }

// A piece's probe towards `d` reports whatever occupies the next cell: a wall, a block, a
// pusher's body or its idle tip, an arm body (a full cell wide, seen from the side) or an arm tip
// (seen head on). Targets lie on a layer that probes do not query. Seeing nothing, a block may go;
// a pusher may go only while its own arm is in (the "none" row gives the opposite of `pushed`).
inline bool shovable(const Board& board, Cell c, Cell d) { return isLoose(board, c) && board.isEmpty(c + d); }

// The gate of the arm's own direction: set when the probe sees nothing; cleared by a wall or an
// arm body; copied from the Can flag of a block, of a pusher body, or of the pusher that owns the
// tip seen. An idle tip of a pusher facing this one stands inside that pusher's cell, so it gates
// like that pusher's body. An extended tip's owner has its arm out, so all its Can flags are
// clear and the gate closes, as for an arm body.
inline bool gateOpen(const Board& board, Cell pusher, Cell d) {
  return board.isEmpty(pusher + d) || shovable(board, pusher + d, d);
}

}  // namespace

bool canBeShoved(const Board& board, Cell c, Facing way) { return shovable(board, c, step(way)); }

bool armCanExtend(const Board& board, Cell pusher) { return gateOpen(board, pusher, step(board.facing(pusher))); }

TapOutcome tapOutcome(const Board& board, Tap tap) {
  const Cell p = tap.cell;
  TapOutcome outcome;
  // The touch handler acts only on a body tagged "MACHINE"; arm cells, blocks and walls ignore
  // taps. At rest every arm is idle or fully extended, so the one-arm-at-a-time and the
  // extension-under-way tests never drop a tap on a pusher.
  if (board.content(p) != Content::Pusher) return outcome;

  if (board.armLength(p) > 0) {
    // The arm body goes at the first retraction step; the tip glides back into its pusher and
    // touches nothing on the way, as every cell it crosses was its own. Retraction runs only while
    // the arm's gate is set: the gate is not updated while the arm is out, and it was last
    // updated set (nothing enters the cell ahead while the arm extends), so it always ends.
    outcome.effect = TapEffect::Retracted;
    return outcome;
  }

  // The tip crosses empty cells. It meets, in the first cell that is not empty:
  // - a wall or the border: stops, and settles 0.55 before the wall's centre (0.60 facing up).
  //   CROSS-CHECK: this takes the border's walls to stand one cell off the board, as the settle
  //   reads the wall's centre along the arm's axis;
  // - a block or an idle pusher that can be shoved: carries it (below);
  // - a block or an idle pusher that cannot, or a pusher with its arm out: stopped by that piece
  //   at the first contact and settles 0.55 (0.60) before its centre. A pusher facing the tip is
  //   met by its idle tip first; that tip stops the arm exactly when the pusher's body would;
  // - another arm's body from the side: stopped, settling 0.55 (0.60) before the body's centre
  //   line, which runs through that arm's cells;
  // - another arm's tip head on (its obstacle has been shoved away since): stopped, then backs off
  //   0.15 from where it stood. CROSS-CHECK: where the tip comes to rest then depends on the phase
  //   of its 0.17-cell steps and on the other tip's offset (0.55, 0.60, 0.70 or 0.75 from what it
  //   last touched). It ends between the cell in front of the other tip's cell (taken here) and,
  //   just past the border line, inside that cell; the cells the two arms cover are the same
  //   either way, but a tip position rounded to a cell may name the other arm's tip cell, and a
  //   piece later slid head on into that cell (after the other arm has gone) may land one cell
  //   short.
  // In each stopping case the tip rests in the cell before the one it met. The walk runs on cell
  // indices, as the solver calls this for every state it expands.
  const std::array<std::int8_t, kCellCount>& next = kNext[static_cast<int>(board.facing(p))];
  const int from = indexOf(p);
  int before = from;  // the last empty cell crossed, or the pusher's own
  int met = next[from];
  while (emptyAt(board, met)) {
    before = met;
    met = next[met];
  }
  // A piece met that can be shoved that way rides on the tip (Up and Down attach only while the
  // extension is requested; the first contact always comes while it is, so at rest that condition
  // never bites). Its probe ahead sees the next non-empty cell while its centre is within half a
  // cell of the last empty one, so it drops off and snaps onto that cell. A block's stop leaves
  // the tip 0.55 (0.60 up) before it; a pusher's stop settles the tip twice, 0.70 (0.75 up) before
  // it: in both cases the tip rests in the cell just behind the piece.
  const bool rides = met >= 0 && isLooseCode(board.code(met)) && emptyAt(board, next[met]);

  // The move is counted before the gate is read. The gate is shut when the very next cell holds
  // what the tip would be stopped by at once (see armCanExtend).
  outcome.effect = TapEffect::Blocked;
  if (before == from && !rides) return outcome;
  outcome.effect = TapEffect::Extended;
  if (rides) {
    int behind = met;
    int landing = next[met];
    while (emptyAt(board, next[landing])) {
      behind = landing;
      landing = next[landing];
    }
    outcome.shoved = PieceMove{cellAt(met), cellAt(landing)};
    before = behind;
  }
  outcome.tip = cellAt(before);
  outcome.armLength = std::abs(outcome.tip.x - p.x) + std::abs(outcome.tip.y - p.y);
  return outcome;
}

TapOutcome applyTap(Board& board, Tap tap) {
  const TapOutcome outcome = tapOutcome(board, tap);
  const Cell p = tap.cell;
  if (outcome.effect != TapEffect::Extended && outcome.effect != TapEffect::Retracted) return outcome;
  const Facing f = board.facing(p);
  const Cell d = step(f);
  if (outcome.effect == TapEffect::Retracted) {
    Cell at = p;
    for (int n = board.armLength(p); n > 0; --n) {
      at = at + d;
      board.setCode(indexOf(at), static_cast<CellCode>(Content::Empty));
    }
  } else {
    if (outcome.shoved) {
      board.setCode(indexOf(outcome.shoved->to), board.code(indexOf(outcome.shoved->from)));
      board.setCode(indexOf(outcome.shoved->from), static_cast<CellCode>(Content::Empty));
    }
    // The arm body, (L - 0.65) long and a cell wide, reaches from just inside the pusher's cell
    // to just short of the tip; with the tip it covers every cell from the one ahead of the
    // pusher to the tip's cell, and probes from the side see it in each.
    Cell at = p;
    for (int n = outcome.armLength; n > 0; --n) {
      at = at + d;
      board.setCode(indexOf(at), static_cast<CellCode>(Content::Arm));
    }
  }
  board.setCode(indexOf(p), pusherCode(f, outcome.armLength));
  return outcome;
}

std::vector<Arm> extendedArms(const Board& board) {
  std::vector<Arm> arms;
  for (int i = 0; i < kCellCount; ++i) {
    const CellCode code = board.code(i);
    if (contentOf(code) != Content::Pusher || armLengthOf(code) == 0) continue;
    const Cell p = cellAt(i);
    const Cell d = step(facingOf(code));
    const int n = armLengthOf(code);
    arms.push_back(Arm{p, facingOf(code), n, {p.x + n * d.x, p.y + n * d.y}});
  }
  return arms;
}

// A target counts a block only when a contact reports one exactly on it, and the controller
// checks all targets only then: with no targets no win is ever declared. CROSS-CHECK: the
// physics declares a win once and keeps it; this is the test of one board, with no memory.
bool isWon(const Board& board) { return isWon(board.targets(), board.blocks()); }

}  // namespace rules
