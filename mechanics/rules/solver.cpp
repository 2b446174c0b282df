// Breadth-first search over the grid rules.
#include "mechanics/rules/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "mechanics/rules/carried_state.h"
#include "mechanics/rules/mask_rules.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/state_key.h"
#include "mechanics/rules/state_table.h"
#include "mechanics/rules/successors.h"

namespace rules {
namespace {

using search::CarriedState;
using search::Decoded;
using search::KeyCodec;
using search::StateKey;
using search::StateTable;

struct Outcome {
  SolveResult solve;
  Exploration explore;
};

// A lower bound on the taps still needed to win, from where the blocks are. A tap shoves at most
// one block, along a row or a column, so an uncovered target needs one tap more for the nearest
// block in its row or column and two for any other block. A block moves only the ways the board's
// pushers face (a pusher never turns), and never away from the border it stands on (nothing can
// stand beyond it to push): so some blocks can never reach some targets, and a target that no
// block can reach leaves no win at all.
class WinBound {
public:
  static constexpr int kNever = 1 << 20;

  WinBound(std::uint64_t targets, const Board& start) : targets_(targets) {
    std::array<bool, 4> ways{};  // by facing: some pusher faces it
    for (int i = 0; i < kCellCount; ++i)
      if (contentOf(start.code(i)) == Content::Pusher) ways[static_cast<int>(facingOf(start.code(i)))] = true;
    const auto can = [&](Facing f) { return ways[static_cast<int>(f)]; };
    for (std::uint64_t m = targets; m != 0; m &= m - 1) {
      const int t = std::countr_zero(m);
      const Cell tc = cellAt(t);
      for (int i = 0; i < kCellCount; ++i) {
        const Cell c = cellAt(i);
        const bool pinnedAway = ((c.x == 0 || c.x == kWidth - 1) && c.x != tc.x) ||
                                ((c.y == 0 || c.y == kHeight - 1) && c.y != tc.y);
        const bool noWay = (tc.x > c.x && !can(Facing::Right)) || (tc.x < c.x && !can(Facing::Left)) ||
                           (tc.y > c.y && !can(Facing::Up)) || (tc.y < c.y && !can(Facing::Down));
        if (!pinnedAway && !noWay) reach_[t] |= search::bitOf(i);
        if (c.x == tc.x || c.y == tc.y) line_[t] |= search::bitOf(i);
      }
    }
  }

  int taps(std::uint64_t blocks) const {
    int taps = 0;
    for (std::uint64_t m = targets_ & ~blocks; m != 0; m &= m - 1) {
      const int t = std::countr_zero(m);
      const std::uint64_t can = blocks & reach_[t];
      taps += can == 0 ? kNever : (can & line_[t]) != 0 ? 1 : 2;
    }
    return taps;
  }

private:
  std::uint64_t targets_;
  std::array<std::uint64_t, kCellCount> reach_{};
  std::array<std::uint64_t, kCellCount> line_{};
};

// States expanded together (see run).
constexpr std::size_t kBatch = 8;

// A successor of a state being expanded, in 32 bytes: the blocks after the tap, with the cell
// tapped, whether the tap was blocked and the state expanded (its place in the batch) above them.
template <int W>
struct Next {
  StateKey<W> key;
  std::uint64_t hash;
  std::uint64_t packed;
  std::uint32_t move;  // two-word searches: the slot tapped, the arm's length, where a piece slid

  static constexpr std::uint32_t moveOf(int slot, int armLength, int from, int to) {
    return static_cast<std::uint32_t>(slot | armLength << 4 | from << 8 | to << 16);
  }
  int slot() const { return static_cast<int>(move & 15); }
  int armLength() const { return static_cast<int>((move >> 4) & 15); }
  int from() const { return static_cast<int>((move >> 8) & 63); }
  int to() const { return static_cast<int>((move >> 16) & 63); }

  static constexpr std::uint64_t kBlocks = search::kCellMask;
  static constexpr int kCellShift = 48;
  static constexpr int kBlockedShift = 54;
  static constexpr std::uint64_t kBlocked = std::uint64_t{1} << kBlockedShift;
  static constexpr int kParentShift = 56;

  std::uint64_t blocks() const { return packed & kBlocks; }
  int cell() const { return static_cast<int>((packed >> kCellShift) & 63); }
  bool blocked() const { return (packed & kBlocked) != 0; }
  std::uint32_t parent(std::size_t batchStart) const {
    return static_cast<std::uint32_t>(batchStart + (packed >> kParentShift));
  }
};

// Writes the state's successors, one per pusher in cell order, to next[0 .. pusherCount), and
// starts loading their slots of the hash set. `place` is the state's place in its batch.
template <int W>
[[gnu::always_inline]] inline void expand(const StateKey<W>& key, const Decoded& s, std::uint64_t place,
                                          const StateTable<W>& table, Next<W>* next) {
  search::forEachTap<W>(key, s, [&](const search::Successor& t, const StateKey<W>& successor) {
    Next<W>& n = next[t.pusher.rank];
    n.key = successor;
    n.hash = n.key.hash();
    n.packed = search::blocksAfter(s.blocks, t) | std::uint64_t{t.pusher.cell} << Next<W>::kCellShift |
               std::uint64_t{t.blocked} << Next<W>::kBlockedShift | place << Next<W>::kParentShift;
    table.prefetch(n.hash);
  });
}

// As expand(), from the carried state `c` of a two-word key.
[[gnu::always_inline]] inline void expandCarried(const StateKey<2>& key, std::uint64_t pieces, const CarriedState& c,
                                                 const search::PusherGroups& groups, std::uint64_t place,
                                                 const StateTable<2>& table, Next<2>* next) {
  search::forEachCarriedTap(key, pieces, c, groups,
                            [&](const search::Successor& t, int slot, int armLength, const StateKey<2>& successor) {
                              Next<2>& n = next[t.pusher.rank];
                              n.key = successor;
                              n.hash = n.key.hash();
                              n.packed = search::blocksAfter(c.blocks, t) |
                                         std::uint64_t{t.pusher.cell} << Next<2>::kCellShift |
                                         std::uint64_t{t.blocked} << Next<2>::kBlockedShift |
                                         place << Next<2>::kParentShift;
                              n.move = Next<2>::moveOf(slot, armLength, t.shovedFrom, t.shovedTo);
                              table.prefetch(n.hash);
                            });
}

// One search. In solve mode it stops at the first won state it meets, which breadth-first order
// makes an optimal one; otherwise it runs until the space (or the limit) is exhausted. Successors
// are made in the cell order of their pushers, so that the solution found does not depend on how
// states are stored.
//
// Two-word searches carry each state's decoded form from its parent (see carried_state.h), kept
// in `carried` from the state being expanded to the last one met.
template <int W>
Outcome run(StateTable<W>& table, search::CarriedRing& carried, const Board& start, const SearchLimits& limits,
            bool solving, const StateVisitor& visit) {
  Outcome out;
  const KeyCodec<W> codec(start);
  table.reset(solving);

  const StateKey<W> first = codec.encode(start);
  table.insert(first, first.hash(), StateTable<W>::kNoParent, 0);
  const std::uint64_t targets = start.targets();

  const auto finishSolved = [&](std::size_t last) {
    out.solve.status = SolveStatus::Solved;
    for (std::size_t i = last; table.parent(i) != StateTable<W>::kNoParent; i = table.parent(i))
      out.solve.taps.push_back(Tap{cellAt(table.tapCell(i))});
    std::reverse(out.solve.taps.begin(), out.solve.taps.end());
  };

  if (solving && isWon(targets, start.blocks())) {
    finishSolved(0);
    out.solve.statesSeen = 1;
    return out;
  }
  if (solving && limits.maxDepth <= 0) {
    out.solve.status = SolveStatus::DepthReached;
    out.solve.statesSeen = 1;
    return out;
  }

  // States are expanded a batch at a time, all successors of the batch made before any is looked
  // up, so that many slots of the hash set load at once; they are then inserted in order, as if
  // one state were expanded after the other. A batch stays within one layer of the search.
  // With a depth bound, a state is left out when the taps it still needs at least would end
  // past the bound. Its successors are past it as well, so the states kept are met in the same
  // order and through the same parents as without the bound, and the solution is the same.
  const bool bounded = solving && limits.maxDepth != std::numeric_limits<int>::max();
  const WinBound bound(targets, start);
  bool cut = false;  // some state was left out: an exhausted search proves nothing
  std::vector<Next<W>> next(kBatch * kCellCount);
  search::PusherGroups groups{};
  std::array<const CarriedState*, kBatch> batchCarried{};  // in carried, room made for the batch's states
  std::array<std::uint64_t, kBatch> batchPieces{};
  if constexpr (W == 2) {
    carried.makeRoom(0, 0, 1);
    carried[0] = search::carriedState(codec.decode(first), groups);
  }
  std::size_t layerEnd = 1;
  int depth = 0;
  for (std::size_t head = 0; head < table.size();) {
    if (head == layerEnd) {
      ++depth;
      layerEnd = table.size();
      if (solving && depth == limits.maxDepth) {
        out.solve.status = SolveStatus::DepthReached;
        out.solve.statesExpanded = head;
        out.solve.statesSeen = table.size();
        return out;
      }
    }
    const std::size_t batchStart = head;
    const std::size_t batchEnd = std::min(head + kBatch, layerEnd);
    int count = 0;
    if constexpr (W == 2) {
      carried.makeRoom(head, table.size(), table.size() + (batchEnd - head) * static_cast<std::size_t>(groups[4]));
    }
    for (; head < batchEnd; ++head) {
      const StateKey<W> key = table.key(head);
      if (visit) visit(codec.board(key), depth);
      if constexpr (W == 2) {
        const std::size_t place = head - batchStart;
        batchCarried[place] = &carried[head];
        batchPieces[place] = key.words[0] & search::kCellMask;
        expandCarried(key, batchPieces[place], *batchCarried[place], groups, place, table, &next[count]);
        count += groups[4];
      } else {
        const Decoded s = codec.decode(key);
        expand(key, s, head - batchStart, table, &next[count]);
        count += s.pusherCount;
      }
    }
    for (int j = 0; j < count; ++j) {
      const Next<W>& n = next[j];
      // A blocked tap's successor is the state itself, which its look-up finds: only the bound,
      // which would count it as a state past the bound, must not see it. A test here would be
      // mispredicted about as often as a tap is blocked.
      if (bounded) {
        if (n.blocked()) continue;
        const int needed = bound.taps(n.blocks());
        if (depth + 1 + needed > limits.maxDepth) {
          cut = cut || needed < WinBound::kNever;  // past the bound, not beyond every win
          continue;
        }
      }
      if (!table.insert(n.key, n.hash, n.parent(batchStart), n.cell())) continue;
      if constexpr (W == 2) {
        const std::size_t place = n.packed >> Next<W>::kParentShift;
        CarriedState& made = carried[table.size() - 1];
        made = *batchCarried[place];
        search::carryTap(made, groups, batchPieces[place], n.slot(), n.armLength(), n.from(), n.to());
      }
      if (solving && isWon(targets, n.blocks())) {
        finishSolved(table.size() - 1);
        out.solve.statesExpanded = n.parent(batchStart);
        out.solve.statesSeen = table.size();
        return out;
      }
      if (table.size() >= limits.maxStates) {
        out.solve.status = SolveStatus::LimitReached;
        out.solve.statesExpanded = n.parent(batchStart);
        out.solve.statesSeen = table.size();
        out.explore = {table.size(), depth + 1, true};
        return out;
      }
    }
  }
  out.solve.status = cut ? SolveStatus::DepthReached : SolveStatus::Unsolvable;
  out.solve.statesExpanded = table.size();
  out.solve.statesSeen = table.size();
  out.explore = {table.size(), depth, false};
  return out;
}

}  // namespace

struct Solver::Tables {
  StateTable<2> narrow;
  std::unique_ptr<StateTable<4>> wide;
  std::unique_ptr<StateTable<6>> widest;
  search::CarriedRing carried;  // two-word searches only

  template <int W>
  Outcome runTrimmed(StateTable<W>& table, const Board& start, const SearchLimits& limits, bool solving,
                     const StateVisitor& visit) {
    Outcome out = run<W>(table, carried, start, limits, solving, visit);
    table.trim();
    carried.trim();
    return out;
  }

  bool busy = false;  // a search is running: a visitor's own search gets tables of its own

  Outcome search(const Board& start, const SearchLimits& limits, bool solving, const StateVisitor& visit) {
    if (busy) return Tables().search(start, limits, solving, visit);
    busy = true;
    struct Done {
      bool& busy;
      ~Done() { busy = false; }
    } done{busy};
    const int pieces = search::pieceCount(start);
    if (pieces <= search::keyCapacity(2)) return runTrimmed(narrow, start, limits, solving, visit);
    if (pieces <= search::keyCapacity(4)) {
      if (!wide) wide = std::make_unique<StateTable<4>>();
      return runTrimmed(*wide, start, limits, solving, visit);
    }
    if (!widest) widest = std::make_unique<StateTable<6>>();
    return runTrimmed(*widest, start, limits, solving, visit);
  }
};

Solver::Solver() : tables_(std::make_unique<Tables>()) {}
Solver::~Solver() = default;

SolveResult Solver::solve(const Board& start, const SearchLimits& limits) {
  return tables_->search(start, limits, true, {}).solve;
}

Exploration Solver::explore(const Board& start, const SearchLimits& limits, const StateVisitor& visit) {
  return tables_->search(start, limits, false, visit).explore;
}

namespace {
Solver& threadSolver() {
  thread_local Solver solver;
  return solver;
}
}  // namespace

SolveResult solve(const Board& start, const SearchLimits& limits) { return threadSolver().solve(start, limits); }

Exploration explore(const Board& start, const SearchLimits& limits, const StateVisitor& visit) {
  return threadSolver().explore(start, limits, visit);
}

}  // namespace rules
