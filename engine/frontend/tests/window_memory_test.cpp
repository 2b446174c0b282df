// The window's size and place kept in the settings store: saved and read back, a size too small
// refused, and a place restored only where the window would show on a screen.
#include "engine/frontend/window_memory.h"

#include <gtest/gtest.h>

#include "engine/store/memory_key_value_store.h"

namespace {

using engine::frontend::ScreenArea;
using engine::frontend::WindowPlacement;

TEST(WindowMemory, ASizeAndPlaceAreKeptAndASizeTooSmallIsNot) {
  engine::MemoryKeyValueStore store;
  EXPECT_FALSE(engine::frontend::recalledWindow(store).has_value()) << "a first run remembers a window";
  engine::frontend::rememberWindow(store, {-40, 25, 600, 1000});
  EXPECT_EQ(engine::frontend::recalledWindow(store), (WindowPlacement{-40, 25, 600, 1000}));
  engine::frontend::rememberWindow(store, {0, 0, 100, 100});  // below the minimum: the last good one stays
  EXPECT_EQ(engine::frontend::recalledWindow(store), (WindowPlacement{-40, 25, 600, 1000}));
  store.setInt("WINDOW_H", 12);  // a store written by hand
  EXPECT_FALSE(engine::frontend::recalledWindow(store).has_value());
}

TEST(WindowMemory, APlaceIsUsedOnlyWhereTheWindowsTopEdgeShowsOnAScreen) {
  const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    WindowPlacement at;
    bool shows;
  } cases[] = {
      {{100, 100, 540, 960}, true},     {{2000, 50, 540, 960}, true},    // on either screen
      {{-450, 100, 540, 960}, true},    // partly off to the left, 90 points of its top edge still on
      {{-600, 100, 540, 960}, false},   // wholly off to the left
      {{3300, 100, 540, 960}, false},   // past the second screen (unplugged since)
      {{100, 1070, 540, 960}, false},   // its top edge below the bottom
      {{100, -20, 540, 960}, false},    // the title bar above the top
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::frontend::showsOnAScreen(c.at, two), c.shows) << c.at.x << "," << c.at.y;
  EXPECT_FALSE(engine::frontend::showsOnAScreen({0, 0, 540, 960}, {})) << "no screen at all";
}

}  // namespace
