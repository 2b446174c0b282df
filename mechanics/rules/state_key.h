// The solver's compact state: a board's movable content packed into W 64-bit words. Walls and
// targets never change during a search, so they stay in a template board and out of the key.
//
// Layout: bits 0-47 of word 0 mark the cells that hold a block or a pusher; from bit 48 on, one
// 6-bit code per marked cell in cell order: 0 a block, 1 + 8 * facing + arm length a pusher.
// Arm cells are not stored; they follow from the pushers' arm lengths.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "mechanics/rules/board.h"
#include "mechanics/rules/mask_rules.h"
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

  // Every bit of the key reaches the high bits, which pick the hash slot.
  std::uint64_t hash() const {
    __extension__ using Wide = unsigned __int128;
    std::uint64_t a = words[0] ^ 0x243F6A8885A308D3ull;
    std::uint64_t b = words[1] ^ 0x9E3779B97F4A7C15ull;
    for (int i = 2; i < W; i += 2) {
      const Wide m = Wide{a} * b;
      a = static_cast<std::uint64_t>(m) ^ words[i];
      b = static_cast<std::uint64_t>(m >> 64) ^ (i + 1 < W ? words[i + 1] : 0);
    }
    const Wide m = Wide{a} * b;
    return (static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64)) * 0xBF58476D1CE4E5B9ull;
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

// A pusher of a decoded state; decode() fills one as a little-endian word of its four bytes.
struct PusherSlot {
  std::uint8_t cell;
  std::uint8_t code;   // its piece code
  std::uint8_t field;  // where its code starts in a two-word key
  std::uint8_t rank;   // its place among the state's pushers in cell order
};
static_assert(sizeof(PusherSlot) == 4 && std::endian::native == std::endian::little);

// A key unpacked into cell masks, with its pieces sorted into lists: the idle pushers by facing
// (lists 0-3), those with their arm out (list 4) and the blocks (list 5).
struct Decoded {
  static constexpr int kArmOut = 4;
  static constexpr int kBlocks = 5;
  std::uint64_t pieces = 0;    // blocks and pushers
  std::uint64_t blocks = 0;
  std::uint64_t loose = 0;     // blocks and idle pushers: what an arm can carry
  std::uint64_t occupied = 0;  // everything but empty cells: walls, pieces, arm cells
  int pusherCount = 0;
  std::array<int, 6> counts{};
  std::array<std::array<PusherSlot, kCellCount>, 6> lists;
};

// Packs and unpacks the states of one search, all sharing the start board's walls and targets.
template <int W>
class KeyCodec {
public:
  explicit KeyCodec(const Board& start) {
    for (int i = 0; i < kCellCount; ++i) {
      if (contentOf(start.code(i)) == Content::Wall) {
        frame_.setCode(i, start.code(i));
        walls_ |= bitOf(i);
      }
      if (start.isTarget(cellAt(i))) frame_.setTarget(cellAt(i));
    }
  }

  // The key of `board`.
  StateKey<W> encode(const Board& board) const {
    std::uint64_t pieces = 0;
    std::array<std::uint8_t, kCellCount> codes{};
    for (int i = 0; i < kCellCount; ++i) {
      const CellCode c = board.code(i);
      if (contentOf(c) == Content::Block || contentOf(c) == Content::Pusher) {
        pieces |= bitOf(i);
        codes[i] = pieceCode(c);
      }
    }
    return pack(pieces, codes);
  }

  Decoded decode(const StateKey<W>& key) const {
    Decoded s;
    s.pieces = key.words[0] & kCellMask;
    // Each piece goes to its list by a table look-up, as blocks and pushers follow each other
    // unpredictably in cell order; the masks come from the pusher lists after.
    int bit = kCellCount;
    [[maybe_unused]] Bits stream = 0;  // two-word keys stream their codes out of one register
    if constexpr (W == 2) stream = ((Bits{key.words[1]} << 64) | key.words[0]) >> kCellCount;
    // A slot's field and rank, in place in the slot's bytes, step along with the pieces.
    std::uint32_t fieldAndRank = static_cast<std::uint32_t>(kCellCount) << 16;
    for (std::uint64_t m = s.pieces; m != 0; m &= m - 1) {
      int code;
      if constexpr (W == 2) {
        code = static_cast<int>(stream & 63);
        stream >>= 6;
      } else {
        code = static_cast<int>(get(key, bit));
        bit += 6;
      }
      const int list = kListOf[code];
      const std::uint32_t slot =
          fieldAndRank | static_cast<std::uint32_t>(code) << 8 | static_cast<std::uint32_t>(std::countr_zero(m));
      std::memcpy(&s.lists[list][s.counts[list]++], &slot, sizeof slot);
      fieldAndRank += kStep[code];
    }
    s.pusherCount = static_cast<int>(fieldAndRank >> 24);
    std::uint64_t arms = 0;
    std::uint64_t armOut = 0;
    for (int j = 0; j < s.counts[Decoded::kArmOut]; ++j) {
      const PusherSlot p = s.lists[Decoded::kArmOut][j];
      armOut |= bitOf(p.cell);
      arms |= armCells(p.cell, (p.code - 1) >> 3, (p.code - 1) & 7);
    }
    std::uint64_t blocks = 0;
    for (int j = 0; j < s.counts[Decoded::kBlocks]; ++j) blocks |= bitOf(s.lists[Decoded::kBlocks][j].cell);
    s.blocks = blocks;
    s.loose = s.pieces & ~armOut;
    s.occupied = walls_ | s.pieces | arms;
    return s;
  }

  // The whole board of `key`: walls, targets, pieces and arm cells.
  Board board(const StateKey<W>& key) const {
    const std::array<std::uint8_t, kCellCount> codes = codesOf(key);
    Board b = frame_;
    for (std::uint64_t m = key.words[0] & kCellMask; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      const int code = codes[i];
      if (code == 0) {
        b.setCode(i, static_cast<CellCode>(Content::Block));
        continue;
      }
      const int f = (code - 1) >> 3;
      const int length = (code - 1) & 7;
      b.setCode(i, pusherCode(static_cast<Facing>(f), length));
      for (int n = 1; n <= length; ++n) b.setCode(i + n * kDelta[f], static_cast<CellCode>(Content::Arm));
    }
    return b;
  }

  // The key after `pusher` takes the arm length `armLength` and the piece at `from` slides to
  // `to` (from == to: nothing slid) along a row when `kAlongRow`, else maybe along a column; `kIdle`
  // says that the pusher's arm is in before. Two-word keys are edited in place, wider ones packed
  // anew.
  template <bool kAlongRow = false, bool kIdle = false>
  [[gnu::always_inline]] static StateKey<W> successor(const StateKey<W>& key, std::uint64_t pieces,
                                                      PusherSlot pusher, int armLength, int from, int to) {
    const int code = kIdle ? pusher.code + armLength : ((pusher.code - 1) & ~7) + 1 + armLength;
    if constexpr (W == 2) {
      return edited<kAlongRow>(key, pieces, pusher.field, static_cast<unsigned>(code ^ pusher.code), from, to);
    } else {
      std::array<std::uint8_t, kCellCount> codes = codesOf(key);
      codes[pusher.cell] = static_cast<std::uint8_t>(code);
      codes[to] = codes[from];
      return pack(pieces ^ bitOf(from) ^ bitOf(to), codes);
    }
  }

private:
  __extension__ using Bits = unsigned __int128;

  // The list of Decoded that takes a piece of each code.
  static constexpr std::array<std::uint8_t, 64> kListOf = [] {
    std::array<std::uint8_t, 64> lists{};
    for (int code = 0; code < 64; ++code)
      lists[code] = static_cast<std::uint8_t>(code == 0 ? Decoded::kBlocks
                                              : ((code - 1) & 7) != 0 ? Decoded::kArmOut
                                                                      : ((code - 1) >> 3) & 3);
    return lists;
  }();

  // What a piece of each code adds to the field and rank of the pieces after it: a pusher one
  // rank, and in two-word keys (edited in place; wider ones are packed anew) every piece a field.
  static constexpr std::array<std::uint32_t, 64> kStep = [] {
    std::array<std::uint32_t, 64> steps{};
    for (int code = 0; code < 64; ++code)
      steps[code] = static_cast<std::uint32_t>(code != 0) << 24 | (W == 2 ? 6u << 16 : 0u);
    return steps;
  }();

  static std::uint8_t pieceCode(CellCode c) {
    if (contentOf(c) != Content::Pusher) return 0;
    return static_cast<std::uint8_t>(1 + 8 * static_cast<int>(facingOf(c)) + armLengthOf(c));
  }

  // The codes are gathered in a register and stored word by word: a read-modify-write of the
  // key's words per piece stalls on the store just made.
  static StateKey<W> pack(std::uint64_t pieces, const std::array<std::uint8_t, kCellCount>& codes) {
    StateKey<W> key{};
    std::uint64_t word = pieces;
    int fill = kCellCount;
    int w = 0;
    for (std::uint64_t m = pieces; m != 0; m &= m - 1) {
      const std::uint64_t code = codes[std::countr_zero(m)];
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

  // The pusher's code (at bit `at`, 48 or more) changes by `change`; a slid piece's code leaves its
  // rank in the cell order and enters at the rank of its landing cell. Along a row its rank stays
  // (the cells it crossed were empty), so only its cell changes. The code's change is made on
  // the two words apart: as one 128-bit shift it goes through memory.
  template <bool kAlongRow>
  [[gnu::always_inline]] static StateKey<2> edited(const StateKey<2>& key, std::uint64_t pieces, int at,
                                                   unsigned change, int from, int to) {
    // Selected by masks: a branch on where the field lies would be mispredicted.
    const std::uint64_t c = change;
    const std::uint64_t inLow = std::uint64_t{0} - static_cast<std::uint64_t>(at < 64);
    std::uint64_t low = key.words[0] ^ ((c << (at & 63)) & inLow);
    std::uint64_t high = key.words[1] ^ (((c >> ((64 - at) & 63)) & inLow) | ((c << ((at - 64) & 63)) & ~inLow));
    if constexpr (kAlongRow) {
      low ^= bitOf(from) ^ bitOf(to);
    } else if (from != to) [[unlikely]] {
      Bits k = (Bits{high} << 64) | low;
      const int out = kCellCount + 6 * bitCount(pieces & (bitOf(from) - 1));
      const Bits moved = (k >> out) & 63;
      k = (k & ((Bits{1} << out) - 1)) | ((k >> (out + 6)) << out);
      const std::uint64_t rest = pieces & ~bitOf(from);
      const int in = kCellCount + 6 * bitCount(rest & (bitOf(to) - 1));
      const Bits below = (Bits{1} << in) - 1;
      k = (k & below) | (moved << in) | ((k & ~below) << 6);
      low = static_cast<std::uint64_t>(k) ^ bitOf(from) ^ bitOf(to);
      high = static_cast<std::uint64_t>(k >> 64);
    }
    return StateKey<2>{{low, high}};
  }

  // The piece code of every piece cell of `key`.
  static std::array<std::uint8_t, kCellCount> codesOf(const StateKey<W>& key) {
    std::array<std::uint8_t, kCellCount> codes{};
    int bit = kCellCount;
    for (std::uint64_t m = key.words[0] & kCellMask; m != 0; m &= m - 1, bit += 6)
      codes[std::countr_zero(m)] = static_cast<std::uint8_t>(get(key, bit));
    return codes;
  }

  static std::uint64_t get(const StateKey<W>& key, int bit) {
    std::uint64_t value = key.words[bit / 64] >> (bit % 64);
    if (bit % 64 > 58) value |= key.words[bit / 64 + 1] << (64 - bit % 64);
    return value & 63;
  }

  Board frame_;  // walls and targets only
  std::uint64_t walls_ = 0;
};

}  // namespace rules::search
