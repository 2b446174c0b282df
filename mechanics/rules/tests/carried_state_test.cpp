// The decoded form a search carries from a state to the next: after every tap it must be the
// form decoded afresh from the next state's key, slot for slot (fields and ranks included), on
// crowded boards where pieces slide past others along columns.
#include "mechanics/rules/carried_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "mechanics/rules/picture.h"

namespace rules::search {
namespace {

std::uint32_t word(PusherSlot p) { return static_cast<std::uint32_t>(p.cell | p.code << 8 | p.field << 16 | p.rank << 24); }

// The slots of a carried state's group `f`, its idle ones (or the others) in cell order.
std::vector<std::uint32_t> groupSlots(const CarriedState& c, const PusherGroups& groups, int f, bool idle) {
  std::vector<std::uint32_t> out;
  for (int j = groups[f]; j < groups[f + 1]; ++j)
    if ((j < groups[f] + c.idle[f]) == idle) out.push_back(word(c.pushers[j]));
  std::sort(out.begin(), out.end());
  return out;
}

// The same of a decoded state.
std::vector<std::uint32_t> decodedSlots(const Decoded& s, int f, bool idle) {
  std::vector<std::uint32_t> out;
  const int list = idle ? f : Decoded::kArmOut;
  for (int j = 0; j < s.counts[list]; ++j)
    if (idle || ((s.lists[list][j].code - 1) >> 3) == f) out.push_back(word(s.lists[list][j]));
  std::sort(out.begin(), out.end());
  return out;
}

void expectSame(const CarriedState& c, const PusherGroups& groups, const Decoded& s) {
  EXPECT_EQ(c.occupied, s.occupied);
  EXPECT_EQ(c.loose, s.loose);
  EXPECT_EQ(c.blocks, s.blocks);
  EXPECT_EQ(groups[4], s.pusherCount);
  for (int f = 0; f < 4; ++f)
    for (const bool idle : {true, false}) {
      SCOPED_TRACE(testing::Message() << "facing " << f << (idle ? " idle" : " extended"));
      EXPECT_EQ(groupSlots(c, groups, f, idle), decodedSlots(s, f, idle));
    }
}

TEST(CarriedState, EveryTapCarriesTheFormItsKeyDecodesTo) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> cell(0, kCellCount - 1), facing(0, 3);
  int slidAlongColumns = 0;
  for (int n = 0; n < 40; ++n) {
    Board board;
    for (int pieces = 0; pieces < kNarrowPieces;) {
      const Cell c = cellAt(cell(rng));
      if (!board.isEmpty(c)) continue;
      if (pieces % 3 == 0) board.setBlock(c);
      else board.setPusher(c, static_cast<Facing>(facing(rng)));
      ++pieces;
    }
    SCOPED_TRACE(picture(board));
    const KeyCodec<2> codec(board);
    PusherGroups groups{};
    std::vector<StateKey<2>> keys{codec.encode(board)};
    std::vector<CarriedState> carried{carriedState(codec.decode(keys[0]), groups)};
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen{{keys[0].words[0], keys[0].words[1]}};
    // Every tap of the first few hundred states met, each state reached once.
    for (std::size_t i = 0; i < keys.size() && i < 300; ++i) {
      const StateKey<2> key = keys[i];
      const CarriedState from = carried[i];
      const std::uint64_t pieces = key.words[0] & kCellMask;
      forEachCarriedTap(key, pieces, from, groups, [&](const Successor& t, int slot, int armLength, const StateKey<2>& next) {
        if (t.blocked) return;
        CarriedState to = from;
        carryTap(to, groups, pieces, slot, armLength, t.shovedFrom, t.shovedTo);
        expectSame(to, groups, codec.decode(next));
        slidAlongColumns += t.shovedTo - t.shovedFrom >= kWidth || t.shovedFrom - t.shovedTo >= kWidth;
        if (seen.insert({next.words[0], next.words[1]}).second) {
          keys.push_back(next);
          carried.push_back(to);
        }
      });
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(slidAlongColumns, 100);
}

}  // namespace
}  // namespace rules::search
