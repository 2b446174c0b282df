// The start scene "StartScene": title, demonstration pushers with their arm lines, the two mode
// buttons, and the help, settings and exit panels, driven by UIStartGame.
#pragma once

namespace engine {
class Engine;
}

namespace menus {

// Registers "StartScene" with the engine.
void registerStartScene(engine::Engine& engine);
// Builds the scene's objects into the engine now; the scene's set-up function.
void buildStartScene(engine::Engine& engine);

}  // namespace menus
