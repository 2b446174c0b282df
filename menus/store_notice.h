// The player's notice that progress is not being saved (the store's problem()): a line on the
// start screen for as long as it lasts, and a banner at the top of whatever screen is showing
// when saving starts to fail later in the session, shown once for a few seconds.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace menus {

class StoreNotice : public engine::Component {
public:
  engine::Text* line = nullptr;      // shows the notice
  engine::GameObject* box = nullptr;  // shown and hidden with it (default: the line's own object)
  // true: the line shows the store's problem while there is one (the start screen). false: the
  // banner of the whole session, shown once for `showSeconds` of real time when a problem appears
  // that was not there when the banner was made.
  bool lasting = true;
  float showSeconds = 6.0f;

  void onStart() override;
  void onFrame() override;

private:
  void show(const std::string& problem);
  std::string told_;  // the problem the banner has told (or found at its start)
  bool toldOnce_ = false;
  double hideAt_ = 0.0;
};

// Adds the start screen's notice line under `canvas`, and, once per session, the banner that
// lives across scene loads.
void addStoreNotice(engine::Engine& e, engine::GameObject& canvas);

}  // namespace menus
