// What pushers and blocks share as pieces that an arm can shove.
#include "mechanics/shovable_piece.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

using mechanics::Direction;

void ShovablePiece::resetFlags() {
  CanUp = CanLeft = CanRight = CanDown = true;
  pushingRight = pushingRighted = pushingLeft = pushingLefted = false;
  motion_ = BoardMotion::of(engine());
}

const ShovablePiece::Probes& ShovablePiece::recastProbes() {
  // A probe's answer depends on the bodies, its point's world position, its direction and length:
  // while the edit count stands still, the first two are as they were. Indexed by Direction.
  engine::GameObject* const points[4] = {PointUp, PointDown, PointLeft, PointRight};
  engine::Engine& e = engine();
  const std::uint64_t edits = e.physics().edits();
  const bool cast = kept_.edits != edits || kept_.length != size || kept_.from[0] != points[0] ||
                    kept_.from[1] != points[1] || kept_.from[2] != points[2] || kept_.from[3] != points[3];
  if (cast) {
    for (Direction d : mechanics::kProbeOrder) {
      const int i = static_cast<int>(d);
      kept_.from[i] = points[i];
      probes_.hit[i] = points[i] ? mechanics::probe(*points[i], d, size) : nullptr;
    }
    kept_.length = size;
    // Casting changes nothing, so the count read before the casts holds for them.
    kept_.edits = edits;
  }
  if (cast || kept_.tagChanges != e.tagChanges()) {
    for (int i = 0; i < 4; ++i) probes_.met[i] = mechanics::metOf(probes_.hit[i]);
    kept_.tagChanges = e.tagChanges();
    ++probes_.version;
  }
  return probes_;
}
