// The measures, on the play graph.
#include "tools/levels/puzzle_measures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

#include "mechanics/rules/rules.h"

namespace levels {
namespace {

int greedyScore(const rules::Board& b) {
  const std::uint64_t targets = b.targets();
  const std::uint64_t blocks = b.blocks();
  int score = 1000 * std::popcount(targets & blocks);
  for (std::uint64_t t = targets & ~blocks; t != 0; t &= t - 1) {
    const rules::Cell c = rules::cellAt(std::countr_zero(t));
    int nearest = 0;
    bool any = false;
    for (std::uint64_t k = blocks; k != 0; k &= k - 1) {
      const rules::Cell d = rules::cellAt(std::countr_zero(k));
      const int m = std::abs(c.x - d.x) + std::abs(c.y - d.y);
      if (!any || m < nearest) nearest = m;
      any = true;
    }
    score -= nearest;
  }
  return score;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

// Sorts in eight passes of a byte each: on a large graph much faster than comparing, as random
// colours make every comparison's branch unpredictable.
void sortColours(std::vector<std::uint64_t>& colours) {
  if (colours.size() < 1024) {
    std::sort(colours.begin(), colours.end());
    return;
  }
  std::array<std::array<std::size_t, 256>, 8> counts{};
  for (const std::uint64_t c : colours)
    for (int b = 0; b < 8; ++b) ++counts[b][(c >> (8 * b)) & 255];
  std::vector<std::uint64_t> sorted(colours.size());
  for (int b = 0; b < 8; ++b) {
    std::size_t at = 0;
    for (std::size_t& count : counts[b]) at += std::exchange(count, at);
    for (const std::uint64_t c : colours) sorted[counts[b][(c >> (8 * b)) & 255]++] = c;
    colours.swap(sorted);
  }
}

// The eight rotations and mirrors of a w x h grid: transpose first when `swap`, then flip.
struct Symmetry {
  bool swap, flipX, flipY;
};

char facingChar(rules::Facing f) {
  switch (f) {
    case rules::Facing::Left: return '<';
    case rules::Facing::Right: return '>';
    case rules::Facing::Up: return '^';
    case rules::Facing::Down: return 'v';
  }
  return '?';
}

rules::Facing transformed(rules::Facing f, const Symmetry& s) {
  using rules::Facing;
  if (s.swap) {
    constexpr std::array<Facing, 4> swapped{Facing::Down, Facing::Up, Facing::Right, Facing::Left};
    f = swapped[static_cast<int>(f)];
  }
  if (s.flipX && (f == Facing::Left || f == Facing::Right)) f = f == Facing::Left ? Facing::Right : Facing::Left;
  if (s.flipY && (f == Facing::Up || f == Facing::Down)) f = f == Facing::Up ? Facing::Down : Facing::Up;
  return f;
}

}  // namespace

double choiceBits(const PlayGraph& graph, int budget) {
  const std::size_t n = graph.size();
  if (n == 0 || graph.limitReached()) return std::numeric_limits<double>::infinity();
  // Only states with depth + distance within the budget can be on a winning walk from the start.
  std::vector<std::uint32_t> useful;
  for (std::uint32_t s = 0; s < n; ++s)
    if (graph.distance(s) != PlayGraph::kFar && graph.depth(s) + graph.distance(s) <= budget) useful.push_back(s);
  std::vector<double> chance(n, 0.0), next(n, 0.0);
  for (const std::uint32_t s : useful) chance[s] = graph.won(s) ? 1.0 : 0.0;
  for (int k = 1; k <= budget; ++k) {
    for (const std::uint32_t s : useful) {
      if (graph.won(s) || graph.outDegree(s) == 0) {
        next[s] = chance[s];
        continue;
      }
      double sum = 0;
      for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) sum += chance[e->to];
      next[s] = sum / graph.outDegree(s);
    }
    std::swap(chance, next);
  }
  if (chance[0] <= 0) return std::numeric_limits<double>::infinity();
  return chance[0] >= 1 ? 0.0 : -std::log2(chance[0]);
}

SolutionWalk walkSolution(const PlayGraph& graph, const std::vector<rules::Tap>& taps) {
  SolutionWalk walk;
  if (graph.size() == 0 || graph.limitReached()) return walk;
  std::map<int, char> letters;  // pusher cells by their letter; a shoved pusher keeps its letter
  std::uint32_t s = 0;
  int lastExtended = -1;
  for (std::size_t i = 0; i < taps.size(); ++i) {
    if (graph.won(s)) return walk;
    const PlayEdge* taken = graph.edgeFor(s, rules::indexOf(taps[i].cell));
    if (!taken) return walk;
    int best = std::numeric_limits<int>::min();
    bool greedyLeads = false;
    for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) {
      if (graph.distance(e->to) == PlayGraph::kFar) ++walk.deadEndTaps;
      const int score = greedyScore(graph.state(e->to));
      const bool leads = graph.distance(s) != PlayGraph::kFar && graph.distance(e->to) == graph.distance(s) - 1;
      if (score > best) {
        best = score;
        greedyLeads = leads;
      } else if (score == best) {
        greedyLeads = greedyLeads || leads;
      }
    }
    walk.misleadingSteps += !greedyLeads;
    if (!taken->extends && taken->cell == lastExtended) ++walk.undoRetractions;
    lastExtended = taken->extends ? taken->cell : -1;

    // The shape: letters follow the pushers as they are shoved.
    auto letter = letters.find(taken->cell);
    if (letter == letters.end()) letter = letters.emplace(taken->cell, static_cast<char>('A' + letters.size())).first;
    if (!walk.shape.empty()) walk.shape += ' ';
    walk.shape += letter->second;
    walk.shape += taken->extends ? '+' : '-';
    if (taken->shoved == 1) walk.shape += 'b';
    if (taken->shoved == 2) {
      walk.shape += 'p';
      // Find where the shoved pusher went: the pusher cell that changed.
      const rules::Board& before = graph.state(s);
      const rules::Board& after = graph.state(taken->to);
      int from = -1, to = -1;
      for (int c = 0; c < rules::kCellCount; ++c) {
        const bool was = rules::contentOf(before.code(c)) == rules::Content::Pusher;
        const bool is = rules::contentOf(after.code(c)) == rules::Content::Pusher;
        if (was && !is) from = c;
        if (is && !was) to = c;
      }
      if (const auto moved = letters.find(from); moved != letters.end() && to >= 0) {
        const char l = moved->second;
        letters.erase(moved);
        letters[to] = l;
      }
    }
    s = taken->to;
  }
  walk.valid = graph.won(s);
  return walk;
}

std::vector<rules::Tap> tidiestSolution(const PlayGraph& graph) {
  const int optimum = graph.optimum();
  if (optimum <= 0) return {};
  // Over the states of optimal walks, in depth order: the fewest undo retractions so far, per
  // state and per "the tap before extended this cell" (tag 255: it did not).
  struct Best {
    std::uint8_t tag;
    int undos;
    std::uint32_t from;
    std::uint8_t fromTag;
    std::uint8_t cell;
    std::int32_t next;  // the state's next entry; -1 for none
  };
  std::vector<Best> entries{Best{255, 0, 0, 255, 0, -1}};
  // Each state's entries, a linked list: the start holds entry 0.
  std::vector<std::int32_t> first{0};
  first.resize(graph.size(), -1);
  const auto entry = [&](std::uint32_t s, std::uint8_t tag) -> std::int32_t {
    for (std::int32_t k = first[s]; k >= 0; k = entries[static_cast<std::size_t>(k)].next)
      if (entries[static_cast<std::size_t>(k)].tag == tag) return k;
    return -1;
  };
  std::uint32_t end = 0;
  std::uint8_t endTag = 255;
  int endUndos = std::numeric_limits<int>::max();
  for (std::uint32_t s = 0; s < graph.size(); ++s) {
    if (first[s] < 0) continue;
    if (graph.won(s)) {
      for (std::int32_t k = first[s]; k >= 0; k = entries[static_cast<std::size_t>(k)].next)
        if (entries[static_cast<std::size_t>(k)].undos < endUndos) {
          endUndos = entries[static_cast<std::size_t>(k)].undos;
          end = s;
          endTag = entries[static_cast<std::size_t>(k)].tag;
        }
      continue;
    }
    for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) {
      if (graph.distance(e->to) != graph.distance(s) - 1 || graph.depth(e->to) != graph.depth(s) + 1) continue;
      for (std::int32_t k = first[s]; k >= 0; k = entries[static_cast<std::size_t>(k)].next) {
        const Best b = entries[static_cast<std::size_t>(k)];
        const int undos = b.undos + (!e->extends && e->cell == b.tag);
        const std::uint8_t nextTag = e->extends ? e->cell : 255;
        const std::int32_t at = entry(e->to, nextTag);
        if (at < 0) {
          entries.push_back({nextTag, undos, s, b.tag, e->cell, first[e->to]});
          first[e->to] = static_cast<std::int32_t>(entries.size() - 1);
        } else if (undos < entries[static_cast<std::size_t>(at)].undos) {
          Best& better = entries[static_cast<std::size_t>(at)];
          better.undos = undos;
          better.from = s;
          better.fromTag = b.tag;
          better.cell = e->cell;
        }
      }
    }
  }
  std::vector<rules::Tap> taps;
  for (std::uint32_t s = end; s != 0;) {
    const std::int32_t k = entry(s, endTag);
    if (k < 0) break;
    const Best& b = entries[static_cast<std::size_t>(k)];
    taps.push_back(rules::Tap{rules::cellAt(b.cell)});
    s = b.from;
    endTag = b.fromTag;
  }
  std::reverse(taps.begin(), taps.end());
  return taps;
}

namespace {

// The colours the print starts from: win, out-degree, depth and distance of each state.
std::vector<std::uint64_t> seedColours(const PlayGraph& graph) {
  std::vector<std::uint64_t> colour(graph.size());
  for (std::size_t s = 0; s < graph.size(); ++s) {
    std::uint64_t h = mix(graph.won(s) ? 1 : 2, static_cast<std::uint64_t>(graph.outDegree(s)));
    h = mix(h, static_cast<std::uint64_t>(graph.depth(s)));
    colour[s] = mix(h, static_cast<std::uint64_t>(graph.distance(s)));
  }
  return colour;
}

}  // namespace

std::uint64_t playGraphSketch(const PlayGraph& graph) {
  const std::vector<std::uint64_t> seed = seedColours(graph);
  // Sums, which are the same in any order of the states and the edges: of the states' mixed
  // seeds, and of each state's seed mixed with the sum of its successors' (as one round of the
  // print would).
  std::vector<std::uint64_t> mixed(graph.size());
  std::uint64_t states = 0, edges = 0;
  for (std::size_t s = 0; s < graph.size(); ++s) {
    mixed[s] = mix(0x5EEDull, seed[s]);
    states += mixed[s];
  }
  for (std::size_t s = 0; s < graph.size(); ++s) {
    std::uint64_t around = 0;
    for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) around += mixed[e->to];
    edges += mix(seed[s], around);
  }
  const std::uint64_t h = mix(mix(graph.size(), graph.edgeCount()), static_cast<std::uint64_t>(graph.optimum()));
  return mix(mix(h, states), edges);
}

std::uint64_t playGraphPrint(const PlayGraph& graph) {
  const std::size_t n = graph.size();
  std::vector<std::uint64_t> colour = seedColours(graph), next(n);
  // Sixteen rounds; with depth and distance in the seed they reach far beyond sixteen taps. The
  // successors' colours enter as a sum of their mixes, which is the same in any order; each
  // state's mix is made once a round, not once per edge into it.
  std::vector<std::uint64_t> mixed(n);
  for (int round = 0; round < 16; ++round) {
    for (std::size_t s = 0; s < n; ++s) mixed[s] = mix(0x51ED27ull, colour[s]);
    for (std::size_t s = 0; s < n; ++s) {
      std::uint64_t around = 0;
      for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) around += mixed[e->to];
      next[s] = mix(colour[s], around);
    }
    std::swap(colour, next);
  }
  const std::uint64_t start = n == 0 ? 0 : colour[0];
  sortColours(colour);
  std::uint64_t h = mix(mix(n, graph.edgeCount()), static_cast<std::uint64_t>(graph.optimum()));
  for (const std::uint64_t c : colour) h = mix(h, c);
  return mix(h, start);
}

std::string boardPrint(const PlayGraph& graph) {
  if (graph.size() == 0) return "";
  const rules::Board& start = graph.state(0);
  const std::uint64_t open = graph.reachedCells();
  int x0 = rules::kWidth, x1 = -1, y0 = rules::kHeight, y1 = -1;
  for (int i = 0; i < rules::kCellCount; ++i)
    if ((open >> i) & 1) {
      const rules::Cell c = rules::cellAt(i);
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
  if (x1 < 0) return "";
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::string least;
  for (int sym = 0; sym < 8; ++sym) {
    const Symmetry s{(sym & 4) != 0, (sym & 1) != 0, (sym & 2) != 0};
    const int tw = s.swap ? h : w, th = s.swap ? w : h;
    std::string text(static_cast<std::size_t>(tw * th * 2 + th), '/');
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const rules::Cell c{x0 + x, y0 + y};
        int tx = s.swap ? y : x, ty = s.swap ? x : y;
        if (s.flipX) tx = tw - 1 - tx;
        if (s.flipY) ty = th - 1 - ty;
        char piece = '@';
        if ((open >> rules::indexOf(c)) & 1) {
          switch (start.content(c)) {
            case rules::Content::Block: piece = 'T'; break;
            case rules::Content::Pusher: piece = facingChar(transformed(start.facing(c), s)); break;
            case rules::Content::Wall: piece = '@'; break;
            default: piece = '.'; break;
          }
        }
        const std::size_t at = static_cast<std::size_t>(ty * (2 * tw + 1) + 2 * tx);
        text[at] = piece;
        text[at + 1] = start.isTarget(c) ? '*' : ' ';
      }
    if (least.empty() || text < least) least = text;
  }
  return least;
}

double decisionDifficulty(double bitsPerTap, int misleadingSteps, int deadEndTaps) {
  return bitsPerTap + 0.1 * misleadingSteps + 0.02 * deadEndTaps;
}

}  // namespace levels
