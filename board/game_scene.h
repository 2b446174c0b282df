// The puzzle scene "GameScene": its controller, level loader, touch handler, camera, the permanent
// border of walls around the 6 x 8 board, and the panels and texts the controller works with.
#pragma once

namespace engine {
class Engine;
}

namespace board {

// Registers "GameScene" with the engine (the piece templates must be registered too).
void registerGameScene(engine::Engine& engine);
// Builds the scene's objects into the engine now; the scene's set-up function.
void buildGameScene(engine::Engine& engine);

// The skip price and the watch-video amount bound to their controls.
inline constexpr int kSkipPrice = 100;
inline constexpr int kWatchVideoGold = 50;

}  // namespace board
