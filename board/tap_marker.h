// A ring drawn over one cell of the board: the pusher that a hint names, or the next tap of a
// watched solution before it lands.
#pragma once

#include <optional>

#include "engine/component.h"
#include "mechanics/rules/board.h"

namespace engine {
class Engine;
}

namespace board {

class TapMarker : public engine::Component {
public:
  // Builds the marker's object, hidden, into the scene.
  static TapMarker& create(engine::Engine& engine);

  void showAt(rules::Cell cell);
  void hide();
  // The marked cell; nullopt while hidden.
  std::optional<rules::Cell> marked() const { return marked_; }

private:
  std::optional<rules::Cell> marked_;
};

}  // namespace board
