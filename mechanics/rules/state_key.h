// The solver's compact state: a board's movable content packed into W 64-bit words. Walls and
// targets never change during a search, so they stay in a template board and out of the key.
//
// Layout: bits 0-47 of word 0 mark the cells that hold a block or a pusher; from bit 48 on, one
// 6-bit code per marked cell in cell order: 0 a block, 1 + 8 * facing + arm length a pusher.
// Arm cells are not stored; decoding lays them out again from the arm lengths.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "mechanics/rules/board.h"
#include "mechanics/rules/rules.h"

namespace rules::search {

// Left uninitialised by default, as the search makes many it overwrites at once; write
// StateKey<W>{} for a zero key.
template <int W>
struct StateKey {
  std::array<std::uint64_t, W> words;

  friend bool operator==(const StateKey& a, const StateKey& b) {
    std::uint64_t diff = 0;
    for (int i = 0; i < W; ++i) diff |= a.words[i] ^ b.words[i];
    return diff == 0;
  }

  std::uint64_t hash() const {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (const std::uint64_t w : words) {
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 32;
    }
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
  }
};

// Pieces (blocks and pushers) that fit a key of W words.
constexpr int keyCapacity(int words) { return (words * 64 - kCellCount) / 6; }

inline int pieceCount(const Board& board) {
  int n = 0;
  for (int i = 0; i < kCellCount; ++i) {
    const Content c = contentOf(board.code(i));
    n += c == Content::Block || c == Content::Pusher;
  }
  return n;
}

// Bits set in x; written out because without a popcount instruction std::popcount is a call.
constexpr int bitCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

inline constexpr std::uint64_t kCellMask = (std::uint64_t{1} << kCellCount) - 1;

// The cells of a decoded state (bit indexOf(c) per cell), and where each piece's code starts
// in the key.
struct Occupancy {
  std::uint64_t blocks = 0;
  std::uint64_t pushers = 0;
  std::array<std::uint8_t, kCellCount> field;  // set for the cells holding a piece
};

// Packs and unpacks the boards of one search, all sharing the start board's walls and targets.
template <int W>
class KeyCodec {
public:
  explicit KeyCodec(const Board& start) {
    for (int i = 0; i < kCellCount; ++i) {
      if (contentOf(start.code(i)) == Content::Wall) frame_.setCode(i, start.code(i));
      if (start.isTarget(cellAt(i))) frame_.setTarget(cellAt(i));
    }
  }

  // The key of `board`; sets `blocks` to its block cells.
  StateKey<W> encode(const Board& board, std::uint64_t& blocks) const {
    std::uint64_t pieces = 0;
    pieceCells(board, pieces, blocks);
    // The codes are gathered in a register and stored word by word: a read-modify-write of the
    // key's words per piece stalls on the store just made.
    StateKey<W> key{};
    std::uint64_t word = pieces;
    int fill = kCellCount;
    int w = 0;
    for (std::uint64_t m = pieces; m != 0; m &= m - 1) {
      const std::uint64_t code = kPieceCodes[board.code(std::countr_zero(m))];
      word |= code << fill;
      fill += 6;
      if (fill >= 64) {
        key.words[w++] = word;
        fill -= 64;
        word = fill > 0 ? code >> (6 - fill) : 0;
      }
    }
    if (w < W) key.words[w] = word;
    return key;
  }

  // Writes the board of `key` into `board` (walls, targets, pieces and arm cells).
  Occupancy decode(const StateKey<W>& key, Board& board) const {
    board = frame_;
    Occupancy cells;
    int bit = kCellCount;
    for (std::uint64_t mask = key.words[0] & kCellMask; mask != 0; mask &= mask - 1) {
      const int i = std::countr_zero(mask);
      const std::uint64_t piece = get(key, bit);
      cells.field[i] = static_cast<std::uint8_t>(bit);
      bit += 6;
      if (piece == 0) {
        board.setCode(i, static_cast<CellCode>(Content::Block));
        cells.blocks |= std::uint64_t{1} << i;
        continue;
      }
      cells.pushers |= std::uint64_t{1} << i;
      const Facing f = static_cast<Facing>((piece - 1) >> 3);
      const int length = static_cast<int>((piece - 1) & 7);
      board.setCode(i, pusherCode(f, length));
      const int d = indexOf(step(f));  // the step as an index offset
      for (int n = 1; n <= length; ++n) board.setCode(i + n * d, static_cast<CellCode>(Content::Arm));
    }
    return cells;
  }

  // The key after the tap on the pusher at cell index `pusher` of the state `key` (whose board
  // is `board`), given the tap's outcome; updates `blocks` when a block was shoved. Two-word keys
  // are edited in place; wider ones are encoded afresh from the played board.
  StateKey<W> successor(const StateKey<W>& key, const Board& board, const Occupancy& cells, int pusher,
                        const TapOutcome& outcome, std::uint64_t& blocks) const {
    if (outcome.shoved && contentOf(board.code(indexOf(outcome.shoved->from))) == Content::Block)
      blocks ^= (std::uint64_t{1} << indexOf(outcome.shoved->from)) | (std::uint64_t{1} << indexOf(outcome.shoved->to));
    if constexpr (W == 2) {
      return edited(key, board, cells, pusher, outcome);
    } else {
      Board next = board;
      applyTap(next, Tap{cellAt(pusher)});
      std::uint64_t unused = 0;
      return encode(next, unused);
    }
  }

private:
  __extension__ using Bits = unsigned __int128;

  // The pusher's code takes its new arm length; a shoved piece's code leaves its rank in the
  // cell order and enters at the rank of its landing cell.
  static StateKey<2> edited(const StateKey<2>& key, const Board& board, const Occupancy& cells, int pusher,
                            const TapOutcome& outcome) {
    Bits k = (Bits{key.words[1]} << 64) | key.words[0];
    const Facing f = facingOf(board.code(pusher));
    const int at = cells.field[pusher];
    const Bits code = 1 + 8 * static_cast<unsigned>(f) + static_cast<unsigned>(outcome.armLength);
    k = (k & ~(Bits{63} << at)) | (code << at);
    if (outcome.shoved) {
      const int from = indexOf(outcome.shoved->from);
      const int to = indexOf(outcome.shoved->to);
      const int out = cells.field[from];
      const Bits moved = (k >> out) & 63;
      k = (k & ((Bits{1} << out) - 1)) | ((k >> (out + 6)) << out);
      const std::uint64_t rest = key.words[0] & kCellMask & ~(std::uint64_t{1} << from);
      const int in = kCellCount + 6 * bitCount(rest & ((std::uint64_t{1} << to) - 1));
      const Bits below = (Bits{1} << in) - 1;
      k = (k & below) | (moved << in) | ((k & ~below) << 6);
      k ^= Bits{(std::uint64_t{1} << from) | (std::uint64_t{1} << to)};
    }
    return StateKey<2>{{static_cast<std::uint64_t>(k), static_cast<std::uint64_t>(k >> 64)}};
  }

  // The 6-bit code of a cell byte that holds a block or a pusher.
  static constexpr std::array<std::uint8_t, 256> kPieceCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    for (int c = 0; c < 256; ++c)
      if (contentOf(static_cast<CellCode>(c)) == Content::Pusher)
        codes[c] = static_cast<std::uint8_t>(1 + 8 * static_cast<int>(facingOf(static_cast<CellCode>(c))) +
                                             armLengthOf(static_cast<CellCode>(c)));
    return codes;
  }();

  // Cells holding a block or a pusher, and those holding a block, eight cells at a time: a piece
  // byte has content 2 or 3 (bits 1-2 read 01), a pusher's has bit 0 set as well.
  static void pieceCells(const Board& board, std::uint64_t& pieces, std::uint64_t& blocks) {
    static_assert(std::endian::native == std::endian::little && kCellCount % 8 == 0);
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kGather = 0x0002040810204081ull;  // bit 8k + 7 to bit 56 + k
    pieces = blocks = 0;
    for (int j = 0; j < kCellCount / 8; ++j) {
      std::uint64_t w;
      std::memcpy(&w, board.codes().data() + 8 * j, 8);
      const std::uint64_t t = (w & (kOnes * 6)) ^ (kOnes * 2);  // zero bytes: pieces
      const std::uint64_t piece = (t - kOnes) & ~t & kHigh;
      const std::uint64_t block = piece & ~(w << 7);
      pieces |= ((piece * kGather) >> 56) << (8 * j);
      blocks |= ((block * kGather) >> 56) << (8 * j);
    }
  }

  static std::uint64_t get(const StateKey<W>& key, int bit) {
    std::uint64_t value = key.words[bit / 64] >> (bit % 64);
    if (bit % 64 > 58) value |= key.words[bit / 64 + 1] << (64 - bit % 64);
    return value & 63;
  }

  Board frame_;  // walls and targets only
};

}  // namespace rules::search
