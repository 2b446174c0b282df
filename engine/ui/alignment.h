// Where content sits inside a box: the nine anchor points shared by text and grid layouts.
#pragma once

namespace engine {

enum class Alignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
constexpr float alignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
constexpr float alignmentY(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
