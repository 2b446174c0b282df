// A target cell.
#include "board/target.h"

#include "board/game_controller.h"
#include "engine/engine.h"

void Target::onStart() { cover(false); }

void Target::cover(bool covered) {
  if (covered == isfinish_) return;
  isfinish_ = covered;
  engine().restingChanged();
}

void Target::onContactBegin(engine::GameObject& other) { look(other); }

void Target::onContactStay(engine::GameObject& other) { look(other); }

void Target::look(engine::GameObject& other) {
  if (!other.compareTag("BLOCK")) return;
  if ((other.position() - gameObject().position()).sqrMagnitude() < kExactSquared) {
    // Every target covered can first hold when one becomes covered: the targets are checked then,
    // not again at every step that it stays covered.
    if (isfinish_) return;
    cover(true);
    if (auto* controller = engine().findObjectOfType<GameController>()) controller->CheckListTarget();
  } else {
    cover(false);
  }
}

void Target::onContactEnd(engine::GameObject& other) {
  if (other.compareTag("BLOCK")) cover(false);
}
