// The ring over a cell.
#include "board/tap_marker.h"

#include "engine/engine.h"
#include "engine/ui/sprite.h"

namespace board {

TapMarker& TapMarker::create(engine::Engine& engine) {
  engine::GameObject& o = engine.createObject("TapMarker");
  // A gold ring around the cell, above every piece and arm, and a faint disc inside it.
  auto& ring = o.addComponent<engine::Sprite>();
  ring.shape = engine::Sprite::Shape::Circle;
  ring.size = {1.12f, 1.12f};
  ring.outline = 0.1f;
  ring.color = {1.0f, 0.82f, 0.2f, 1.0f};
  ring.sortingOrder = 50;
  auto& disc = o.addComponent<engine::Sprite>();
  disc.shape = engine::Sprite::Shape::Circle;
  disc.size = {0.96f, 0.96f};
  disc.color = {1.0f, 0.82f, 0.2f, 0.25f};
  disc.sortingOrder = 49;
  auto& marker = o.addComponent<TapMarker>();
  o.setActive(false);
  return marker;
}

void TapMarker::showAt(rules::Cell cell) {
  marked_ = cell;
  gameObject().setPosition({static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f});
  gameObject().setActive(true);
}

void TapMarker::hide() {
  marked_.reset();
  gameObject().setActive(false);
}

}  // namespace board
