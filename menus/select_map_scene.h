// The selection scene "SelectMap": the page title, the scrolling grid of buttons with its page
// scroller and indicator, the gold balance and shop, the rewarded-video offer, the gold change
// panel and the loading panel, driven by ControlSelectedMode.
#pragma once

namespace engine {
class Engine;
}

namespace menus {

// Registers "SelectMap" and the two button templates it copies.
void registerSelectMap(engine::Engine& engine);
// Builds the scene's objects into the engine now; the scene's set-up function.
void buildSelectMap(engine::Engine& engine);

// The scroll area's window on the canvas: one difficulty column, one puzzle set column or three
// puzzle columns wide, and the grid's rows high.
inline constexpr float kViewportWidth = 820.0f;
inline constexpr float kViewportHeight = 1000.0f;

}  // namespace menus
