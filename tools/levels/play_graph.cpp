// Breadth-first exploration into a compact graph, then the distances back from the won states.
#include "tools/levels/play_graph.h"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "mechanics/rules/rules.h"

namespace levels {
namespace {

using rules::Content;

// A state's movable content in 128 bits: bits 0-47 mark the cells holding a block or a pusher,
// then one 6-bit code per marked cell in cell order (0 a block, 1 + 8 * facing + arm length a
// pusher). Walls and targets never change, and arm cells follow from the arm lengths.
struct Key {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

constexpr int kMostPieces = (128 - rules::kCellCount) / 6;

// The 6-bit code of each cell byte that holds a piece; 0xFF for the others.
constexpr std::array<std::uint8_t, 256> kPieceCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<rules::CellCode>(c);
    const Content content = rules::contentOf(code);
    codes[c] = content == Content::Block    ? 0
               : content == Content::Pusher ? static_cast<std::uint8_t>(1 + 8 * static_cast<int>(rules::facingOf(code)) +
                                                                        rules::armLengthOf(code))
                                            : 0xFF;
  }
  return codes;
}();

// The cells holding a block or a pusher, eight cell bytes at a time: a piece byte has content 2
// or 3, so bits 1-2 read 01.
std::uint64_t pieceCells(const rules::Board& b) {
  static_assert(std::endian::native == std::endian::little && rules::kCellCount % 8 == 0);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kGather = 0x0002040810204081ull;  // bit 8k + 7 to bit 56 + k
  std::uint64_t pieces = 0;
  for (int j = 0; j < rules::kCellCount / 8; ++j) {
    std::uint64_t w;
    std::memcpy(&w, b.codes().data() + 8 * j, 8);
    const std::uint64_t t = (w & (kOnes * 6)) ^ (kOnes * 2);  // zero bytes: pieces
    const std::uint64_t piece = (t - kOnes) & ~t & kHigh;
    pieces |= ((piece * kGather) >> 56) << (8 * j);
  }
  return pieces;
}

Key keyOf(const rules::Board& b) {
  Key k;
  k.low = pieceCells(b);
  int bit = rules::kCellCount;
  for (std::uint64_t m = k.low; m != 0; m &= m - 1) {
    const std::uint64_t piece = kPieceCodes[b.code(std::countr_zero(m))];
    if (bit < 64) {
      k.low |= piece << bit;
      if (bit > 58) k.high |= piece >> (64 - bit);
    } else {
      k.high |= piece << (bit - 64);
    }
    bit += 6;
  }
  return k;
}

std::uint64_t hashOf(const Key& k) {
  std::uint64_t h = (k.low ^ 0x243F6A8885A308D3ull) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 32) ^ k.high) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

// Open addressing over state numbers: finds a key's state or adds it.
class StateIndex {
public:
  StateIndex() : slots_(std::size_t{1} << 10, kFree) {}

  // The state number of `key`, and whether it was new (then `next` is its number).
  std::pair<std::uint32_t, bool> find(const Key& key, std::uint32_t next) {
    if ((keys_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hashOf(key) & mask;; at = (at + 1) & mask) {
      const std::uint32_t s = slots_[at];
      if (s == kFree) {
        slots_[at] = next;
        keys_.push_back(key);
        return {next, true};
      }
      if (keys_[s] == key) return {s, false};
    }
  }

private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  void grow() {
    slots_.assign(slots_.size() * 2, kFree);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t s = 0; s < keys_.size(); ++s) {
      std::size_t at = hashOf(keys_[s]) & mask;
      while (slots_[at] != kFree) at = (at + 1) & mask;
      slots_[at] = s;
    }
  }
  std::vector<std::uint32_t> slots_;
  std::vector<Key> keys_;  // by state number
};

std::uint64_t occupied(const rules::Board& b) {
  std::uint64_t cells = 0;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const Content c = rules::contentOf(b.code(i));
    if (c == Content::Block || c == Content::Pusher || c == Content::Arm) cells |= std::uint64_t{1} << i;
  }
  return cells;
}

}  // namespace

PlayGraph::PlayGraph(const rules::Board& start, std::size_t stateLimit) {
  int pieces = 0;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const Content c = rules::contentOf(start.code(i));
    pieces += c == Content::Block || c == Content::Pusher;
  }
  if (pieces > kMostPieces) throw std::invalid_argument("a board with more than " + std::to_string(kMostPieces) + " pieces");
  StateIndex index;
  index.find(keyOf(start), 0);
  states_.push_back(start);
  depth_.push_back(0);
  offsets_.push_back(0);
  for (std::size_t s = 0; s < states_.size(); ++s) {
    const rules::Board board = states_[s];
    reached_ |= occupied(board);
    const bool isWon = rules::isWon(board);
    won_.push_back(isWon);
    if (!isWon) {
      for (int c = 0; c < rules::kCellCount; ++c) {
        if (rules::contentOf(board.code(c)) != Content::Pusher) continue;
        rules::Board next = board;
        const rules::TapOutcome o = rules::applyTap(next, rules::Tap{rules::cellAt(c)});
        if (o.effect != rules::TapEffect::Extended && o.effect != rules::TapEffect::Retracted) continue;
        const auto [to, fresh] = index.find(keyOf(next), static_cast<std::uint32_t>(states_.size()));
        if (fresh) {
          if (states_.size() >= stateLimit) {
            limitReached_ = true;
            return;
          }
          states_.push_back(next);
          depth_.push_back(depth_[s] + 1);
        }
        PlayEdge e;
        e.to = to;
        e.cell = static_cast<std::uint8_t>(c);
        e.extends = o.effect == rules::TapEffect::Extended;
        if (o.shoved) e.shoved = next.content(o.shoved->to) == Content::Block ? 1 : 2;
        edges_.push_back(e);
      }
    }
    offsets_.push_back(static_cast<std::uint32_t>(edges_.size()));
  }

  // Distances to the nearest win: breadth-first from the won states over the reversed edges.
  const std::size_t n = states_.size();
  std::vector<std::uint32_t> firstBefore(n + 1, 0);
  for (const PlayEdge& e : edges_) ++firstBefore[e.to + 1];
  for (std::size_t i = 0; i < n; ++i) firstBefore[i + 1] += firstBefore[i];
  std::vector<std::uint32_t> before(edges_.size());
  std::vector<std::uint32_t> fill(firstBefore.begin(), firstBefore.end() - 1);
  for (std::uint32_t s = 0; s < n; ++s)
    for (const PlayEdge* e = begin(s); e != end(s); ++e) before[fill[e->to]++] = s;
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
