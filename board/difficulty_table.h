// The twelve difficulties in their fixed order, with their puzzle counts. The order decides which
// difficulty opens next; the names name the level folders and the store keys.
#pragma once

#include <array>
#include <string_view>

namespace board {

struct Difficulty {
  std::string_view name;
  int puzzles;
};

inline constexpr std::array<Difficulty, 12> kDifficulties{{
    {"Beginner", 150},     {"Practice", 75},  {"Amateur", 900},    {"Average", 900},
    {"Experienced", 900},  {"Expert", 900},   {"Extreme", 375},    {"Genius", 750},
    {"Impossible", 225},   {"Professional", 900}, {"Skilled", 900}, {"Ultimate", 225},
}};

// Puzzles in a set of consecutive puzzle numbers.
inline constexpr int kSetSize = 75;

// The puzzle count of a difficulty, or 0 for an unknown name.
constexpr int puzzleCount(std::string_view name) {
  for (const Difficulty& d : kDifficulties)
    if (d.name == name) return d.puzzles;
  return 0;
}

}  // namespace board
