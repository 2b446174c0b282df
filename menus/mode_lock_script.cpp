// The lock overlay of a selection button.
#include "menus/mode_lock_script.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

void ModeLockScript::onStart() { _Image = gameObject().getComponent<engine::Image>(); }

// Runs every frame, so isLock may change at any time; a button disabled elsewhere is switched back
// on while isLock is false.
void ModeLockScript::onFrame() {
  if (_Lock) _Lock->setActive(isLock);
  if (auto* button = gameObject().getComponent<engine::Button>()) button->enabled = !isLock;
  if (_Image) _Image->enabled = !isLock;
}
