// Dead ends by backward reachability over the explored space.
#include "tools/levels/dead_ends.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"

namespace levels {
namespace {

using Cells = std::array<rules::CellCode, rules::kCellCount>;

struct CellsHash {
  // Serves only to pick a bucket; boards whose hashes collide are still told apart by their cells.
  std::size_t operator()(const Cells& cells) const {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const rules::CellCode c : cells) h = (h ^ c) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

}  // namespace

// Numbers the states in the order they are explored, records each tap backwards, then spreads from
// all won states at once; whatever is not reached is a dead end.
SpaceShape measureSpace(const rules::Board& puzzle, std::size_t stateLimit) {
  SpaceShape shape;
  std::vector<rules::Board> states;
  // Breadth-first order meets the nearest won state first.
  const rules::Exploration e = rules::explore(puzzle, rules::SearchLimits{stateLimit}, [&](const rules::Board& s, int depth) {
    if (shape.optimal < 0 && rules::isWon(s)) shape.optimal = depth;
    states.push_back(s);
  });
  shape.states = e.states;
  shape.limitReached = e.limitReached;
  // In a partial space a state could look dead only because its win lies past the limit. The
  // caller must check limitReached, since deadEnds stays 0 here.
  if (e.limitReached) return shape;

  std::unordered_map<Cells, std::uint32_t, CellsHash> index;
  index.reserve(states.size() * 2);
  for (std::size_t i = 0; i < states.size(); ++i) index.emplace(states[i].codes(), static_cast<std::uint32_t>(i));

  // Reversed edges as lists: for each state, the states one tap before it.
  std::vector<std::vector<std::uint32_t>> before(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    for (int c = 0; c < rules::kCellCount; ++c) {
      if (rules::contentOf(states[i].code(c)) != rules::Content::Pusher) continue;
      rules::Board next = states[i];
      const rules::TapEffect effect = rules::applyTap(next, rules::Tap{rules::cellAt(c)}).effect;
      if (effect != rules::TapEffect::Extended && effect != rules::TapEffect::Retracted) continue;
      // `at` relies on the space being complete: every successor was itself explored and has a
      // number.
      before[index.at(next.codes())].push_back(static_cast<std::uint32_t>(i));
    }
  }
  std::vector<char> alive(states.size(), 0);
  std::vector<std::uint32_t> queue;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (rules::isWon(states[i])) {
      alive[i] = 1;
      queue.push_back(static_cast<std::uint32_t>(i));
    }
  // The queue grows while it is walked. Marking a state before queueing it lets it in only once,
  // so loops of taps still end.
  for (std::size_t head = 0; head < queue.size(); ++head)
    for (const std::uint32_t p : before[queue[head]])
      if (!alive[p]) {
        alive[p] = 1;
        queue.push_back(p);
      }
  // Each state that can still win is in the queue exactly once: 10 states with 7 queued leave 3
  // dead ends. Without any won state, all are dead ends.
  shape.deadEnds = states.size() - queue.size();
  return shape;
}

}  // namespace levels
