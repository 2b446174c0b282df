// A decorative line of the start screen.
#include "menus/control_line_ui.h"

#include <stdexcept>

#include "engine/game_object.h"
#include "engine/ui/line_renderer.h"

// The origin is read only here, so moving it later leaves point 0 where it was.
void ControlLineUI::onStart() {
  lineRenderer = gameObject().getComponent<engine::LineRenderer>();
  if (!lineRenderer) throw std::logic_error("'" + gameObject().name() + "' has no line to control");
  if (!origin) throw std::logic_error("line '" + gameObject().name() + "' has no origin");
  lineRenderer->sortingOrder = 2;
  lineRenderer->setPosition(0, origin->position());
}

// The destination is checked here rather than at start, so it may be assigned after onStart, as
// long as that happens before the first frame.
void ControlLineUI::onFrame() {
  if (!lineRenderer) return;  // the start failed and said why
  if (!Destination) throw std::logic_error("line '" + gameObject().name() + "' has no destination");
  lineRenderer->setPosition(1, Destination->position());
}
