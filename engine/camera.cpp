// An orthographic camera.
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

Vec3 Camera::screenToWorld(Vec2 screen) const {
  const Engine& e = engine();
  const float halfH = e.screenHeight() / 2.0f;
  const float halfW = e.screenWidth() / 2.0f;
  // The height alone sets the scale for both axes: with size 5 on a screen 1000 pixels high, halfH
  // is 500 and a pixel spans 0.01 units.
  const float unitsPerPixel = orthographicSize / halfH;
  const Vec3 c = gameObject().position();
  // Screen y grows downward and world y upward, so y is subtracted from halfH.
  return {c.x + (screen.x - halfW) * unitsPerPixel, c.y + (halfH - screen.y) * unitsPerPixel, 0.0f};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
  const Engine& e = engine();
  const float halfH = e.screenHeight() / 2.0f;
  const float halfW = e.screenWidth() / 2.0f;
  const float pixelsPerUnit = halfH / orthographicSize;
  const Vec3 c = gameObject().position();
  return {halfW + (world.x - c.x) * pixelsPerUnit, halfH - (world.y - c.y) * pixelsPerUnit};
}

Camera* Camera::main(Engine& engine) {
  Camera* first = nullptr;
  for (Camera* cam : engine.findObjectsOfType<Camera>()) {
    if (cam->gameObject().compareTag("MainCamera")) return cam;
    // Only the fallback: a tagged camera later in the list still wins.
    if (!first) first = cam;
  }
  return first;
}

}  // namespace engine
