// Breadth-first exploration into a compact graph, then the distances back from the won states.
#include "tools/levels/play_graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/successors.h"
#include "tools/levels/state_index.h"

namespace levels {
namespace {

using rules::Content;
using Key = rules::search::StateKey<2>;

constexpr int kMostPieces = rules::search::keyCapacity(2);

// A tap of the state being expanded, with its edge but for the state it leads to.
struct Candidate {
  Key key;
  std::uint64_t hash;
  PlayEdge edge;  // `to` is kBlocked when the tap changes nothing
  // The tap as carryTap() takes it: the pusher's slot, its arm's length after, what slid where.
  std::uint8_t slot, armLength, from, to;
};
constexpr std::uint32_t kBlocked = 0xFFFFFFFFu;

// States expanded together (see the constructor).
constexpr std::size_t kBatch = 8;

}  // namespace

PlayGraph::PlayGraph(const rules::Board& start, std::size_t stateLimit) : codec_(start) {
  if (rules::search::pieceCount(start) > kMostPieces)
    throw std::invalid_argument("a board with more than " + std::to_string(kMostPieces) + " pieces");
  std::uint64_t walls = 0;
  for (int i = 0; i < rules::kCellCount; ++i)
    if (rules::contentOf(start.code(i)) == Content::Wall) walls |= rules::search::bitOf(i);
  const std::uint64_t targets = start.targets();
  // Room for as many states and edges as the thread's last graph held: graphs made one after the
  // other tend to be alike in size.
  thread_local std::size_t lastStates = 0, lastEdges = 0;
  const std::size_t states = std::min(lastStates, stateLimit);
  keys_.reserve(states);
  depth_.reserve(states);
  won_.reserve(states);
  offsets_.reserve(states + 1);
  edges_.reserve(lastEdges);
  StateIndex index(StateIndex::roomFor(states));
  std::vector<std::uint32_t> into;  // each state's edges in, counted as they are made
  into.reserve(states + 1);
  into.push_back(0);
  const Key first = codec_.encode(start);
  index.find(first, first.hash(), keys_);
  keys_.push_back(first);
  depth_.push_back(0);
  offsets_.push_back(0);
  // States are expanded a batch at a time, every tap of the batch made (its slot loading) before
  // any is looked up; the look-ups then run in state order and cell order, numbering the states
  // as one expansion after the other would. Each state's decoded form is carried from the state
  // it was first reached from, by the tap that reached it, in a ring from the state being
  // expanded to the last one met.
  rules::search::CarriedRing& carried = threadCarriedRing();
  rules::search::PusherGroups groups{};
  carried.makeRoom(0, 0, 1);
  carried[0] = rules::search::carriedState(codec_.decode(first), groups);
  const int pushers = groups[4];
  std::array<Candidate, kBatch * rules::kCellCount> next;
  std::array<int, kBatch> ends;  // each state's candidates end here in `next`
  std::array<std::uint64_t, kBatch> pieces{};
  for (std::size_t s = 0; s < keys_.size();) {
    const std::size_t batchEnd = std::min(s + kBatch, keys_.size());
    carried.makeRoom(s, keys_.size(), keys_.size() + (batchEnd - s) * static_cast<std::size_t>(pushers));
    int count = 0;
    for (std::size_t b = s; b < batchEnd; ++b) {
      const Key key = keys_[b];
      const rules::search::CarriedState& state = carried[b];
      reached_ |= state.occupied & ~walls;
      const bool isWon = rules::isWon(targets, state.blocks);
      won_.push_back(isWon);
      if (!isWon) {
        Candidate* taps = &next[static_cast<std::size_t>(count)];
        pieces[b - s] = key.words[0] & rules::search::kCellMask;
        rules::search::forEachCarriedTap(
            key, pieces[b - s], state, groups,
            [&](const rules::search::Successor& tap, int slot, int armLength, const Key& to) {
              Candidate& c = taps[tap.pusher.rank];
              if (tap.blocked) {
                c.edge.to = kBlocked;
                return;
              }
              c.key = to;
              c.hash = to.hash();
              c.edge.to = 0;
              c.edge.cell = tap.pusher.cell;
              c.edge.extends = tap.extends;
              const bool slid = tap.shovedFrom != tap.shovedTo;
              c.edge.shoved = static_cast<std::uint8_t>(slid ? 2 - ((state.blocks >> tap.shovedFrom) & 1) : 0);
              c.slot = static_cast<std::uint8_t>(slot);
              c.armLength = static_cast<std::uint8_t>(armLength);
              c.from = static_cast<std::uint8_t>(tap.shovedFrom);
              c.to = static_cast<std::uint8_t>(tap.shovedTo);
              index.prefetch(c.hash);
            });
        count += pushers;
      }
      ends[b - s] = count;
    }
    int j = 0;
    for (std::size_t b = s; b < batchEnd; ++b) {
      for (; j < ends[b - s]; ++j) {
        const Candidate& c = next[static_cast<std::size_t>(j)];
        if (c.edge.to == kBlocked) continue;
        const auto [to, fresh] = index.find(c.key, c.hash, keys_);
        if (fresh) {
          if (keys_.size() >= stateLimit) {
            limitReached_ = true;
            return;
          }
          keys_.push_back(c.key);
          into.push_back(0);
          depth_.push_back(depth_[b] + 1);
          rules::search::CarriedState& made = carried[keys_.size() - 1];
          made = carried[b];
          rules::search::carryTap(made, groups, pieces[b - s], c.slot, c.armLength, c.from, c.to);
        }
        ++into[to];
        edges_.push_back(c.edge);
        edges_.back().to = to;
      }
      offsets_.push_back(static_cast<std::uint32_t>(edges_.size()));
    }
    s = batchEnd;
  }

  lastStates = keys_.size();
  lastEdges = edges_.size();

  // Distances to the nearest win: breadth-first from the won states over the reversed edges.
  // Each state's predecessors stand in `before` from firstBefore[s] to firstBefore[s + 1]; they
  // are filled from the back, which leaves firstBefore at their starts.
  const std::size_t n = keys_.size();
  std::vector<std::uint32_t>& firstBefore = into;
  for (std::size_t i = 1; i < n; ++i) firstBefore[i] += firstBefore[i - 1];
  firstBefore.push_back(firstBefore[n - 1]);
  std::vector<std::uint32_t> before(edges_.size());
  for (std::uint32_t s = static_cast<std::uint32_t>(n); s-- > 0;)
    for (std::uint32_t k = offsets_[s + 1]; k-- > offsets_[s];) before[--firstBefore[edges_[k].to]] = s;
  distance_.assign(n, kFar);
  std::vector<std::uint32_t> queue;
  for (std::uint32_t s = 0; s < n; ++s)
    if (won_[s]) {
      distance_[s] = 0;
      queue.push_back(s);
    }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t s = queue[head];
    for (std::uint32_t j = firstBefore[s]; j < firstBefore[s + 1]; ++j)
      if (distance_[before[j]] == kFar) {
        distance_[before[j]] = distance_[s] + 1;
        queue.push_back(before[j]);
      }
  }
}

std::size_t PlayGraph::deadEnds() const {
  std::size_t n = 0;
  for (const int d : distance_) n += d == kFar;
  return n;
}

const PlayEdge* PlayGraph::edgeFor(std::size_t i, int cell) const {
  for (const PlayEdge* e = begin(i); e != end(i); ++e)
    if (e->cell == cell) return e;
  return nullptr;
}

}  // namespace levels
