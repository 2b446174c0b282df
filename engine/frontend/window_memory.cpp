// The window's size and place remembered between runs.
#include "engine/frontend/window_memory.h"

#include <algorithm>

#include "engine/store/key_value_store.h"

namespace engine::frontend {
namespace {

// Saves a window placement as four integers in the key-value store, reads it back, and tests
// whether a placement can be reached on the attached screens. The same minimum size guards both
// saving and loading.
constexpr const char* kX = "WINDOW_X";
constexpr const char* kY = "WINDOW_Y";
constexpr const char* kW = "WINDOW_W";
constexpr const char* kH = "WINDOW_H";

}  // namespace

void rememberWindow(KeyValueStore& store, const WindowPlacement& placement) {
  // Too small a size leaves the earlier saved placement untouched.
  if (placement.w < kMinimumWindowWidth || placement.h < kMinimumWindowHeight) return;
  store.beginBatch();
  store.setInt(kX, placement.x);
  store.setInt(kY, placement.y);
  store.setInt(kW, placement.w);
  store.setInt(kH, placement.h);
  store.endBatch();
}

std::optional<WindowPlacement> recalledWindow(const KeyValueStore& store) {
  // Only the size keys are required; the position is read without a check of its own.
  if (!store.hasKey(kW) || !store.hasKey(kH)) return std::nullopt;
  WindowPlacement p{store.getInt(kX), store.getInt(kY), store.getInt(kW), store.getInt(kH)};
  if (p.w < kMinimumWindowWidth || p.h < kMinimumWindowHeight) return std::nullopt;
  return p;
}

bool showsOnAScreen(const WindowPlacement& p, const std::vector<ScreenArea>& screens) {
  // The top edge, where the window is grabbed: 32 points high, of which 64 wide must be on a screen.
  const long need = std::min(p.w, 64), high = std::min(p.h, 32);
  for (const ScreenArea& s : screens) {
    const long left = std::max<long>(p.x, s.x);
    const long right = std::min<long>(static_cast<long>(p.x) + p.w, static_cast<long>(s.x) + s.w);
    const long top = std::max<long>(p.y, s.y);
    const long bottom = std::min<long>(static_cast<long>(p.y) + high, static_cast<long>(s.y) + s.h);
    // Each screen is tested alone. On a 1920-wide screen at 0, a 600-wide window at x 1900
    // overlaps by 20, less than 64, and fails. At y -10 only 22 of the 32 points remain, which
    // fails too.
    if (right - left >= need && bottom - top >= high) return true;
  }
  return false;
}

}  // namespace engine::frontend
