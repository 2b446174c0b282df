// Random boards for the level tools' tests: walls, blocks and pushers facing anywhere, each on a
// free cell drawn in turn; targets are left to the caller.
#pragma once

#include <random>

#include "mechanics/rules/board.h"

namespace levels {

inline rules::Board randomPieces(std::mt19937& rng, int walls, int blocks, int pushers) {
  std::uniform_int_distribution<int> cell(0, rules::kCellCount - 1), facing(0, 3);
  rules::Board board;
  const auto place = [&](auto put) {
    for (;;)
      if (const rules::Cell c = rules::cellAt(cell(rng)); board.isEmpty(c)) return put(c);
  };
  for (int k = walls; k > 0; --k) place([&](rules::Cell c) { board.setWall(c); });
  for (int k = blocks; k > 0; --k) place([&](rules::Cell c) { board.setBlock(c); });
  for (int k = pushers; k > 0; --k) place([&](rules::Cell c) { board.setPusher(c, static_cast<rules::Facing>(facing(rng))); });
  return board;
}

}  // namespace levels
