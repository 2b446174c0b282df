// Breadth-first, layer by layer, over the keys of the grid rules' successors.
#include "tools/levels/bounded_search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "mechanics/rules/carried_state.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "mechanics/rules/successors.h"
#include "tools/levels/state_index.h"
#include "tools/levels/win_bound.h"

namespace levels {
namespace {

using rules::search::Decoded;
using Key = StateIndex::Key;

// States expanded together (see optimumWithin).
constexpr std::size_t kBatch = 8;

// A tap of the state being expanded: what becomes of it and, for one still to be looked up, its
// key, made only then: most taps of a bounded search lead past its bound.
// With it, the tap as carryTap() takes it (packMove).
enum class Fate : std::uint8_t { Dropped, Wins, Open };
struct Next {
  Key key;
  std::uint64_t hash;
  Fate fate;
  std::uint32_t move;
  int standing;  // the arrangement of the pushers after the tap (WinBound::arrangement)
};

// The pusher's slot, its arm's length after the tap, what slid where: a byte each.
std::uint32_t packMove(int slot, int armLength, int from, int to) {
  return static_cast<std::uint32_t>(slot) | static_cast<std::uint32_t>(armLength) << 8 |
         static_cast<std::uint32_t>(from) << 16 | static_cast<std::uint32_t>(to) << 24;
}

// Boards with more pieces than a two-word key holds go to the solver.
BoundedOptimum solverOptimum(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  const rules::SolveResult r = rules::solve(puzzle, rules::SearchLimits{stateLimit, depth});
  BoundedOptimum result;
  if (r.status == rules::SolveStatus::Solved) result.taps = static_cast<int>(r.taps.size());
  result.limitReached = r.status == rules::SolveStatus::LimitReached;
  return result;
}

int idlePushers(const Decoded& s) { return s.pusherCount - s.counts[Decoded::kArmOut]; }

// Where the pushers of `s` stand: a carried state holds them in groups by facing.
PusherCells pusherCellsOf(const rules::search::CarriedState& s, const rules::search::PusherGroups& groups) {
  PusherCells cells{};
  for (int f = 0; f < 4; ++f)
    for (int j = groups[f]; j < groups[f + 1]; ++j) cells[f] |= rules::search::bitOf(s.pushers[j].cell);
  return cells;
}

// Whether the tap shoved a pusher (not a block) of a state whose blocks are `blocks`.
bool shovesPusher(const rules::search::Successor& tap, std::uint64_t blocks) {
  return tap.shovedFrom != tap.shovedTo && ((blocks >> tap.shovedFrom) & 1) == 0;
}

// `cells` with the pusher at `from` moved to `to`.
PusherCells moved(PusherCells cells, int from, int to) {
  const std::uint64_t slid = rules::search::bitOf(from) | rules::search::bitOf(to);
  for (std::uint64_t& c : cells)
    if ((c & rules::search::bitOf(from)) != 0) c ^= slid;
  return cells;
}

// The keys a search of this kind held last on the thread: the searches of one puzzle, one after
// the other, tend to be alike in size, and an index sized for them is not hashed again as it
// grows. The count is taken as the search ends.
class LastSize {
public:
  LastSize(std::size_t& last, const std::vector<Key>& keys) : last_(last), keys_(keys) {}
  ~LastSize() { last_ = keys_.size(); }
  LastSize(const LastSize&) = delete;
  LastSize& operator=(const LastSize&) = delete;

private:
  std::size_t& last_;
  const std::vector<Key>& keys_;
};

}  // namespace

BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  if (rules::search::pieceCount(puzzle) > rules::search::keyCapacity(2)) return solverOptimum(puzzle, depth, stateLimit);
  BoundedOptimum result;
  const std::uint64_t targets = puzzle.targets();
  if (rules::isWon(targets, puzzle.blocks())) {
    result.taps = 0;
    return result;
  }
  const rules::search::KeyCodec<2> codec(puzzle);
  WinBound bound(puzzle);
  const Key first = codec.encode(puzzle);
  const Decoded start = codec.decode(first);
  if (bound.taps(start.blocks, idlePushers(start), bound.startArrangement()) > depth) return result;

  thread_local std::size_t lastKeys = 0;
  StateIndex index(StateIndex::roomFor(lastKeys));
  std::vector<Key> keys;
  keys.reserve(lastKeys);
  const LastSize remember(lastKeys, keys);
  index.find(first, first.hash(), keys);
  keys.push_back(first);
  std::vector<int> standingOf{bound.startArrangement()};  // each state's arrangement of pushers
  standingOf.reserve(lastKeys);
  // Each state's decoded form is carried from the state it was first reached from, by the tap
  // that reached it, as in a play graph (play_graph.cpp).
  rules::search::CarriedRing& carried = threadCarriedRing();
  rules::search::PusherGroups groups{};
  carried.makeRoom(0, 0, 1);
  carried[0] = rules::search::carriedState(start, groups);
  const int pushers = groups[4];
  // States are expanded a batch at a time, within a layer, every tap of the batch made (its slot
  // loading) before any is looked up, as in a play graph: the look-ups run in state order and cell
  // order, as one expansion after the other would make them.
  std::array<Next, kBatch * rules::kCellCount> next;
  std::array<std::uint64_t, kBatch> pieces{};
  std::size_t layerEnd = 1;
  int layer = 0;  // the depth of the states being expanded
  for (std::size_t head = 0; head < keys.size();) {
    if (head == layerEnd) {
      ++layer;
      layerEnd = keys.size();
    }
    if (layer >= depth) return result;  // a successor would lie past the bound
    const std::size_t batchEnd = std::min(head + kBatch, layerEnd);
    carried.makeRoom(head, keys.size(), keys.size() + (batchEnd - head) * static_cast<std::size_t>(pushers));
    for (std::size_t b = head; b < batchEnd; ++b) {
      const Key key = keys[b];
      pieces[b - head] = key.words[0] & rules::search::kCellMask;
      const rules::search::CarriedState& s = carried[b];
      const int idle = s.idle[0] + s.idle[1] + s.idle[2] + s.idle[3];
      const int standing = standingOf[b];
      Next* taps = &next[(b - head) * static_cast<std::size_t>(pushers)];
      rules::search::forEachLazyCarriedTap(
          key, pieces[b - head], s, groups,
          [&](const rules::search::Successor& tap, int slot, int armLength, const auto& to) {
            Next& n = taps[tap.pusher.rank];
            const std::uint64_t blocks = rules::search::blocksAfter(s.blocks, tap);
            if (tap.blocked || rules::isWon(targets, blocks)) {
              n.fate = tap.blocked ? Fate::Dropped : Fate::Wins;
              return;
            }
            // Pushers stand where they stood unless the tap shoved one.
            n.standing = shovesPusher(tap, s.blocks)
                             ? bound.arrangement(moved(pusherCellsOf(s, groups), tap.shovedFrom, tap.shovedTo))
                             : standing;
            if (layer + 1 + bound.taps(blocks, idle + (tap.extends ? -1 : 1), n.standing) > depth) {
              n.fate = Fate::Dropped;
            } else {
              n.fate = Fate::Open;
              n.key = to();
              n.hash = n.key.hash();
              n.move = packMove(slot, armLength, tap.shovedFrom, tap.shovedTo);
              index.prefetch(n.hash);
            }
          });
    }
    for (std::size_t b = head; b < batchEnd; ++b) {
      const Next* taps = &next[(b - head) * static_cast<std::size_t>(pushers)];
      for (int j = 0; j < pushers; ++j) {
        const Next& n = taps[j];
        if (n.fate == Fate::Dropped) continue;
        if (n.fate == Fate::Wins) {
          result.taps = layer + 1;
          return result;
        }
        if (!index.find(n.key, n.hash, keys).second) continue;
        keys.push_back(n.key);
        standingOf.push_back(n.standing);
        rules::search::CarriedState& made = carried[keys.size() - 1];
        made = carried[b];
        rules::search::carryTap(made, groups, pieces[b - head], n.move & 255, (n.move >> 8) & 255,
                                (n.move >> 16) & 255, (n.move >> 24) & 255);
        if (keys.size() >= stateLimit) {
          result.limitReached = true;
          return result;
        }
      }
    }
    head = batchEnd;
  }
  return result;  // every state within the bound searched: no win there
}

}  // namespace levels
