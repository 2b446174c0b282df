// The board's keyboard highlight: the arrow keys move a ring over the 6 x 8 cells, and Enter or
// Space taps the highlighted cell exactly as the pointer would: the tap is put into the frame's
// input as a pointer-down at the cell's screen position, for the touch handler to take.
//
// The ring stays hidden until the first arrow key (or Enter or Space) shows it where it last was,
// at first the bottom-left cell; later arrows move it one cell, held ones repeating, and it stops
// at the board's edges. The component must run before the touch handler in a frame: its object is
// made before the touch handler's.
#pragma once

#include "engine/component.h"

namespace engine {
class Sprite;
}

namespace board {

class BoardCursor : public engine::Component {
public:
  int x = 0;  // the highlighted cell, x 0..5 from the left
  int y = 0;  // and y 0..7 from the bottom
  engine::Sprite* ring = nullptr;  // the highlight, on this object (made at creation)

  void onCreate() override;
  void onFrame() override;
  bool shown() const;
};

}  // namespace board
