// Where the world last changed: a coarse grid of stamps over the plane. Every change of a body
// (added, removed, moved, resized, turned, shown, hidden, given another layer or order) stamps
// the cells that its box covered before and after with a new number; a query's answer can only
// have changed when some cell under the query's box carries a stamp newer than the answer. So a
// kept ray cast stays good while the bodies change elsewhere: with one arm moving, every other
// piece's probes are answered without a cast.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

// An axis-aligned box in world units.
struct WorldBox {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
};

class RegionStamps {
public:
  // A stamp that no kept answer carries: the box does not lie in the plane (not finite).
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

  // Marks a change over `box` (widened a little against rounding): the newest stamp goes to every
  // cell under it.
  void touch(const WorldBox& box) {
    const std::uint64_t stamp = ++last_;
    Span s;
    if (!span(box, s)) {
      everywhere_ = stamp;
      return;
    }
    if (s.clipped) outside_ = stamp;
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) cells_[static_cast<std::size_t>(y * kSide + x)] = stamp;
  }

  // The newest stamp under `box`: an answer about the box kept with this stamp is still good
  // while it stays the same. kUnknown for a box that is not finite.
  std::uint64_t stampOf(const WorldBox& box) const {
    Span s;
    if (!span(box, s)) return kUnknown;
    std::uint64_t stamp = everywhere_;
    if (s.clipped) stamp = std::max(stamp, outside_);
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) stamp = std::max(stamp, cells_[static_cast<std::size_t>(y * kSide + x)]);
    return stamp;
  }

  // The newest stamp anywhere: while it stays the same, nothing changed.
  std::uint64_t newest() const { return last_; }

private:
  // Cells of one world unit over [-32, 32) on both axes (boards lie well inside); whatever lies
  // outside shares one stamp.
  static constexpr int kSide = 64;
  static constexpr float kLow = -32.0f;
  static constexpr float kMargin = 1.0f / 64.0f;

  struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool clipped = false;  // part of the box lies outside the grid
  };

  static bool span(const WorldBox& box, Span& s) {
    if (!(std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY)))
      return false;
    // Inside the grid the shifted coordinate is not negative, where truncating is flooring (and
    // needs no call into the maths library).
    const auto cell = [&](float v, int& out) {
      const float f = v - kLow;
      if (f < 0.0f) {
        out = 0;
        s.clipped = true;
      } else if (f >= static_cast<float>(kSide)) {
        out = kSide - 1;
        s.clipped = true;
      } else {
        out = static_cast<int>(f);
      }
    };
    cell(box.minX - kMargin, s.x0);
    cell(box.minY - kMargin, s.y0);
    cell(box.maxX + kMargin, s.x1);
    cell(box.maxY + kMargin, s.y1);
    return true;
  }

  std::array<std::uint64_t, static_cast<std::size_t>(kSide * kSide)> cells_{};
  std::uint64_t outside_ = 0;
  std::uint64_t everywhere_ = 0;
  std::uint64_t last_ = 0;
};

}  // namespace engine
