// The window's size and place remembered between runs, in the settings store under "WINDOW_X",
// "WINDOW_Y", "WINDOW_W" and "WINDOW_H" (the windowed geometry, also when the game ends in full
// screen). A remembered place is used only when the window would show on one of the screens now
// attached; a size below the window's minimum, or none, is not remembered.
#pragma once

#include <optional>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace engine::frontend {

struct WindowPlacement {
  int x = 0, y = 0, w = 0, h = 0;  // window points; x, y the top-left corner
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
};

inline constexpr int kMinimumWindowWidth = 180;
inline constexpr int kMinimumWindowHeight = 320;

void rememberWindow(KeyValueStore& store, const WindowPlacement& placement);
// The remembered placement, or nothing (never saved, or a size below the minimum).
std::optional<WindowPlacement> recalledWindow(const KeyValueStore& store);
// True when 64 points of the window's top edge (where it is grabbed), 32 points high, lie on one
// of the screens.
bool showsOnAScreen(const WindowPlacement& placement, const std::vector<ScreenArea>& screens);

}  // namespace engine::frontend
