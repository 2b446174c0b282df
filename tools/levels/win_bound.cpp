// The slides between cells, once per arrangement of pushers met; the match of targets with
// blocks, once per arrangement of blocks met with it.
#include "tools/levels/win_bound.h"

#include <algorithm>
#include <bit>

#include "mechanics/rules/mask_rules.h"

namespace levels {

using rules::Content;

namespace {

using rules::search::kRays;

std::uint64_t bit(int i) { return std::uint64_t{1} << i; }

// The cells from the one next to `i` towards `f` up to the first wall or the border.
std::uint64_t clearRun(int i, int f, std::uint64_t walls) {
  const std::uint64_t ray = kRays.ray[f][i];
  const std::uint64_t hits = ray & walls;
  if (hits == 0) return ray;
  const int wall = (f == 1 || f == 2) ? std::countr_zero(hits) : 63 - std::countl_zero(hits);
  return ray & ~kRays.ray[f][wall] & ~bit(wall);
}

// Every cell of every facing reaches the high bits, which pick the place.
std::uint64_t hashOf(const PusherCells& p) {
  const std::uint64_t h = (p[0] * 0x9E3779B97F4A7C15ull) ^ (p[1] * 0xBF58476D1CE4E5B9ull) ^
                          (p[2] * 0x94D049BB133111EBull) ^ (p[3] * 0xD6E8FEB86659FD93ull);
  return (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
}

bool same(const PusherCells& a, const PusherCells& b) {
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) == 0;
}

// The opposite facing: Left and Right, Up and Down are neighbours in the enumeration.
int opposite(int f) { return f ^ 1; }

// The cells a piece slides to from `i` towards `f` when something shoves it: the rest of the row
// or column up to a wall, if the cell behind it is on the board and not a wall (the shove comes
// from there).
std::uint64_t slides(int i, int f, std::uint64_t walls) {
  const std::uint64_t back = kRays.next[static_cast<std::size_t>(opposite(f))][static_cast<std::size_t>(i)];
  return back == 0 || (back & walls) != 0 ? 0 : clearRun(i, f, walls);
}

}  // namespace

WinBound::WinBound(const rules::Board& board)
    : arrangements_{std::vector<Place>(std::size_t{1} << kFirstPlaceBits)},
      reaches_{std::vector<Place>(std::size_t{1} << kFirstPlaceBits)},
      memo_(std::size_t{1} << kMemoBits) {
  PusherCells pushers{};
  for (int i = 0; i < rules::kCellCount; ++i) {
    const Content c = rules::contentOf(board.code(i));
    if (c == Content::Wall) walls_ |= bit(i);
    if (c != Content::Pusher) continue;
    const int f = static_cast<int>(rules::facingOf(board.code(i)));
    pushers[static_cast<std::size_t>(f)] |= bit(i);
    ++facing_[static_cast<std::size_t>(f)];
  }
  for (std::uint64_t m = board.targets(); m != 0; m &= m - 1) targets_.push_back(std::countr_zero(m));
  arrangement(pushers);  // number 0, startArrangement()
}

int WinBound::arrangement(const PusherCells& pushers) {
  if (same(pushers, lastPushers_)) return lastArrangement_;  // states met one after the other share them
  Place& place = placeOf(arrangements_, pushers);
  int number = place.number;
  if (number < 0) {
    // Arrangements whose pushers reach the same cells share a number, and so their matches.
    number = numberOfReach(reachOf(pushers));
    // The memo keys a number above the block cells: past what they hold, the pushers' first cells
    // serve, whose bound holds wherever the pushers have gone since.
    if (number < 0) return startArrangement();
    place = Place{pushers, number};
    roomAfterAdding(arrangements_);
  }
  lastPushers_ = pushers;
  lastArrangement_ = number;
  return number;
}

int WinBound::numberOfReach(const PusherCells& reach) {
  Place& place = placeOf(reaches_, reach);
  if (place.number >= 0) return place.number;
  if (slides_.size() >= kMostArrangements) return -1;
  const int number = static_cast<int>(slides_.size());
  place = Place{reach, number};
  slides_.push_back(slidesFrom(reach));
  roomAfterAdding(reaches_);  // may move the slots: `place` is not read after
  return number;
}

WinBound::Place& WinBound::placeOf(Table& table, const PusherCells& cells) {
  const std::size_t mask = table.slots.size() - 1;
  for (std::size_t at = hashOf(cells) >> (64 - std::countr_zero(table.slots.size()));; at = (at + 1) & mask)
    if (table.slots[at].number < 0 || same(table.slots[at].cells, cells)) return table.slots[at];
}

void WinBound::roomAfterAdding(Table& table) {
  if (++table.count * 2 <= table.slots.size()) return;
  std::vector<Place> old(table.slots.size() * 2);
  old.swap(table.slots);
  for (const Place& p : old)
    if (p.number >= 0) placeOf(table, p.cells) = p;
}

PusherCells WinBound::reachOf(const PusherCells& pushers) const {
  const std::uint64_t walls = walls_;
  // behind[f]: the cells that some pusher facing f can ever stand on. A pusher moves only when
  // another one shoves it, by slides as a block's.
  PusherCells behind{};
  for (int f = 0; f < 4; ++f) {
    for (std::uint64_t m = pushers[static_cast<std::size_t>(f)]; m != 0; m &= m - 1) {
      std::uint64_t reach = bit(std::countr_zero(m)), fresh = reach;
      while (fresh != 0) {
        const int c = std::countr_zero(fresh);
        fresh &= fresh - 1;
        for (int g = 0; g < 4; ++g) {
          if (facing_[static_cast<std::size_t>(g)] - (g == f) == 0) continue;  // no other pusher faces g
          const std::uint64_t to = slides(c, g, walls) & ~reach;
          reach |= to;
          fresh |= to;
        }
      }
      behind[static_cast<std::size_t>(f)] |= reach;
    }
  }
  return behind;
}

WinBound::Slides WinBound::slidesFrom(const PusherCells& behind) const {
  const std::uint64_t walls = walls_;
  // into[c]: the cells that a block leaves for `c` in one slide (the slides reversed). A block
  // slides towards f when an arm facing f reaches it from behind, across cells that are not walls.
  std::array<std::uint64_t, rules::kCellCount> into{};
  for (int i = 0; i < rules::kCellCount; ++i) {
    if ((walls & bit(i)) != 0) continue;
    for (int f = 0; f < 4; ++f) {
      if ((clearRun(i, opposite(f), walls) & behind[static_cast<std::size_t>(f)]) == 0) continue;
      for (std::uint64_t to = slides(i, f, walls); to != 0; to &= to - 1) into[static_cast<std::size_t>(std::countr_zero(to))] |= bit(i);
    }
  }
  Slides shoves;
  for (const int t : targets_) {
    std::array<int, rules::kCellCount> d;
    d.fill(kNever);
    d[static_cast<std::size_t>(t)] = 0;
    // Breadth-first over the reversed slides, from the target out.
    std::array<int, rules::kCellCount> queue{};
    int head = 0, tail = 0;
    queue[tail++] = t;
    while (head < tail) {
      const int c = queue[head++];
      for (std::uint64_t from = into[static_cast<std::size_t>(c)]; from != 0; from &= from - 1) {
        const int p = std::countr_zero(from);
        if (d[static_cast<std::size_t>(p)] != kNever) continue;
        d[static_cast<std::size_t>(p)] = d[static_cast<std::size_t>(c)] + 1;
        queue[tail++] = p;
      }
    }
    shoves.push_back(d);
  }
  return shoves;
}

int WinBound::match(std::uint64_t blocks, const Slides& shoves) const {
  const int k = static_cast<int>(targets_.size());
  if (k == 0) return kNever;  // no target: never won
  // The blocks that can reach some target; the others never serve.
  std::array<int, rules::kCellCount> useful{};
  int m = 0;
  for (std::uint64_t b = blocks; b != 0; b &= b - 1) {
    const int c = std::countr_zero(b);
    for (int t = 0; t < k; ++t)
      if (shoves[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)] < kNever) {
        useful[static_cast<std::size_t>(m++)] = c;
        break;
      }
  }
  if (m < k) return kNever;
  if (k == 1) {
    int best = kNever;
    for (int j = 0; j < m; ++j) best = std::min(best, shoves[0][static_cast<std::size_t>(useful[static_cast<std::size_t>(j)])]);
    return best;
  }
  if (m > 12) {  // too many to match: the cheapest block per target, shared or not, still bounds
    int sum = 0;
    for (int t = 0; t < k; ++t) {
      int best = kNever;
      for (int j = 0; j < m; ++j)
        best = std::min(best, shoves[static_cast<std::size_t>(t)][static_cast<std::size_t>(useful[static_cast<std::size_t>(j)])]);
      sum += best;
    }
    return std::min(sum, kNever);
  }
  // best[used]: the cheapest match of the first popcount(used) targets with the blocks `used`.
  std::array<int, std::size_t{1} << 12> best;
  const std::size_t masks = std::size_t{1} << m;
  std::fill(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(masks), kNever);
  best[0] = 0;
  int cheapest = kNever;
  for (std::size_t used = 0; used < masks; ++used) {
    const int cost = best[used];
    if (cost >= kNever) continue;
    const int t = std::popcount(used);
    if (t == k) {
      cheapest = std::min(cheapest, cost);
      continue;
    }
    const std::array<int, rules::kCellCount>& d = shoves[static_cast<std::size_t>(t)];
    for (int j = 0; j < m; ++j) {
      const std::size_t bit = std::size_t{1} << j;
      if (used & bit) continue;
      const int s = d[static_cast<std::size_t>(useful[static_cast<std::size_t>(j)])];
      if (s >= kNever) continue;
      best[used | bit] = std::min(best[used | bit], cost + s);
    }
  }
  return cheapest;
}

}  // namespace levels
