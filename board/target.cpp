// A target cell.
#include "board/target.h"

#include "board/game_controller.h"
#include "engine/engine.h"

void Target::onStart() { isfinish = false; }

void Target::onContactBegin(engine::GameObject& other) { look(other); }

void Target::onContactStay(engine::GameObject& other) { look(other); }

void Target::look(engine::GameObject& other) {
  if (!other.compareTag("BLOCK")) return;
  if ((other.position() - gameObject().position()).sqrMagnitude() < kExactSquared) {
    // Every target covered can first hold when one becomes covered: the targets are checked then,
    // not again at every step that it stays covered.
    if (isfinish) return;
    isfinish = true;
    if (auto* controller = engine().findObjectOfType<GameController>()) controller->CheckListTarget();
  } else {
    isfinish = false;
  }
}

void Target::onContactEnd(engine::GameObject& other) {
  if (other.compareTag("BLOCK")) isfinish = false;
}
