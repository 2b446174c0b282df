// The long-lived service objects that every scene holds: the advertising manager, the analytics
// poster and the purchase initialiser. Each scene's set-up calls addSceneServices; the first scene
// to run makes the objects that then live on, and a later scene's copies of the advertising
// manager and the analytics poster remove themselves.
#pragma once

namespace engine {
class Engine;
}

namespace services {

// Adds "AdsManager", "AnalyticsInit" and, while no purchase initialiser survives from an earlier
// scene, "Purchaser" to the scene being built. Each takes its platform parts from platform().
void addSceneServices(engine::Engine& engine);

}  // namespace services
