// A dump of what is on screen as JSON, for end-to-end tests and for a person debugging a screen.
//
// {"frame", "scene", "timeScale",
//  "window": {"width", "height", "scale", "offset": [x, y]}        window points, letterbox
//  "ui": [ {"name", "path", "depth", "box": [x, y, w, h] (canvas units, y up, lower-left corner),
//           "window": [x, y, w, h] (window points, top-left corner), "canvasOrder",
//           "text": {"text", "color", "fontSize"}, "image": {"sprite", "color", "enabled", "fill",
//           "fillMethod"}, "button": {"interactable", "enabled", "pressed", "clickable", "look"},
//           "scroll": {"horizontal", "vertical", "dragging"}} ... ]  shown UI objects, drawn order
//  "hidden": ["path", ...]                                          UI objects not shown
//  "world": [ {"name", "tag", "position": [x, y], "window": [x, y], "sprite": {"shape", "color",
//             "sortingOrder"} (its first enabled sprite), "state"? (its Animator)} ]  objects drawn
//  "lines": [ {"from": [x, y], "to": [x, y], "color", "width", "sortingOrder"} ] }
#pragma once

#include <string>

#include "engine/frontend/letterbox.h"

namespace engine {
class Engine;
}

namespace engine::frontend {

// `window` maps canvas pixels to window points (the pointer's space).
std::string uiDumpJson(Engine& engine, const Letterbox& window);

}  // namespace engine::frontend
