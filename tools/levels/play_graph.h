// A puzzle's play graph: every state reachable from its start by taps that change the board, with
// one edge per such tap. Won states are terminal (no edges out); a blocked tap changes nothing and
// is no edge. Each state knows the fewest taps from the start (depth) and to the nearest win
// (distance), so the graph answers what the player faces at every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/state_key.h"

namespace levels {

struct PlayEdge {
  std::uint32_t to = 0;
  std::uint8_t cell = 0;       // the tapped pusher's cell index
  bool extends = false;        // the arm went out (false: it came back in)
  std::uint8_t shoved = 0;     // 0 nothing, 1 a block, 2 a pusher
};

class PlayGraph {
public:
  static constexpr int kFar = std::numeric_limits<int>::max();  // a distance with no win left

  // Explores from `start` (every arm in) in breadth-first order. With more than `stateLimit`
  // states the exploration stops and limitReached() is true; nothing else is then meaningful.
  PlayGraph(const rules::Board& start, std::size_t stateLimit);

  bool limitReached() const { return limitReached_; }
  std::size_t size() const { return keys_.size(); }
  std::size_t edgeCount() const { return edges_.size(); }
  // State 0 is the start.
  rules::Board state(std::size_t i) const { return codec_.board(keys_[i]); }
  // The states' keys (of the grid rules' search) by number; walls and targets are the start's.
  const std::vector<rules::search::StateKey<2>>& keys() const { return keys_; }
  bool won(std::size_t i) const { return won_[i] != 0; }
  int depth(std::size_t i) const { return depth_[i]; }
  int distance(std::size_t i) const { return distance_[i]; }  // kFar at a dead end
  // The edges out of state i.
  const PlayEdge* begin(std::size_t i) const { return edges_.data() + offsets_[i]; }
  const PlayEdge* end(std::size_t i) const { return edges_.data() + offsets_[i + 1]; }
  int outDegree(std::size_t i) const { return static_cast<int>(offsets_[i + 1] - offsets_[i]); }

  // The fewest taps that win from the start; -1 when none does.
  int optimum() const { return distance_.empty() || distance_[0] == kFar ? -1 : distance_[0]; }
  std::size_t deadEnds() const;
  // Cells that a piece or an arm occupies in some reachable state (bit indexOf(c) per cell).
  std::uint64_t reachedCells() const { return reached_; }
  // The edge taken by tapping `cell` in state i; nullptr when that tap changes nothing there.
  const PlayEdge* edgeFor(std::size_t i, int cell) const;

private:
  rules::search::KeyCodec<2> codec_;
  std::vector<rules::search::StateKey<2>> keys_;  // by state number
  std::vector<std::uint32_t> offsets_;
  std::vector<PlayEdge> edges_;
  std::vector<std::uint8_t> won_;
  std::vector<int> depth_;
  std::vector<int> distance_;
  std::uint64_t reached_ = 0;
  bool limitReached_ = false;
};

}  // namespace levels
