// The lock overlay of a selection button: while locked, the overlay shows and the button and its
// image are switched off, so a locked difficulty, set or puzzle takes no clicks.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ModeLockScript : public engine::Component {
public:
  bool isLock = false;                 // set by the selection screen right after the copy is made
  engine::GameObject* _Lock = nullptr; // the overlay, set up with the template
  engine::Image* _Image = nullptr;     // the image on this object, taken at start

  void onStart() override;
  // Applies isLock to the overlay, the button and the image.
  void onFrame() override;
};
