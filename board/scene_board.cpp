// The puzzle scene's board read back as cells.
#include "board/scene_board.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/engine.h"
#include "mechanics/control_machine.h"
#include "mechanics/draw_line.h"
#include "mechanics/shovable_piece.h"

namespace board {

// An arm that merely stands extended (pushed) does not count as motion, so a board with arms out
// can be at rest.
bool boardAtRest(const engine::Engine& engine) {
  // Asked after every frame of a replay: read the engine's lists in place.
  if (engine.anyObjectOfType<DrawLine>([](const DrawLine& arm) { return arm.ispush || arm.pushing || arm.machineReturn; }))
    return false;
  return !engine.anyObjectOfType<ShovablePiece>([](const ShovablePiece& piece) { return piece.riding(); });
}

// A piece at x = 2.96 is on column 3; exact halves go to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4.
rules::Cell cellOf(engine::Vec3 p) {
  return {static_cast<int>(engine::roundHalfToEven(p.x)), static_cast<int>(engine::roundHalfToEven(p.y))};
}

rules::Cell tipCellOf(const DrawLine& arm) {
  const engine::Vec2 axis = axisOf(arm.MachineType);
  // Steps half a cell back towards the pusher before rounding. With axis (1, 0), a tip at x = 4.6
  // becomes 4.1 and gives cell 4, where rounding the tip itself would give 5.
  return cellOf(arm.gameObject().position() - engine::Vec3{axis.x * 0.5f, axis.y * 0.5f, 0.0f});
}

std::optional<rules::Board> readBoard(const engine::Engine& engine) {
  rules::Board board;
  try {
    // Targets are set without asking whether the cell is empty, since a piece may stand on one.
    for (engine::GameObject* o : engine.findObjectsWithTag("Target")) {
      const rules::Cell c = cellOf(o->position());
      if (rules::onBoard(c)) board.setTarget(c);
    }
    // Puts each tagged object on its cell and returns false as soon as two share one, which makes
    // the whole reading fail.
    const auto place = [&](std::string_view tag, auto put) {
      for (engine::GameObject* o : engine.findObjectsWithTag(tag)) {
        const rules::Cell c = cellOf(o->position());
        if (!rules::onBoard(c)) continue;  // the border
        if (!board.isEmpty(c)) return false;
        put(c);
      }
      return true;
    };
    if (!place("WALL", [&](rules::Cell c) { board.setWall(c); })) return std::nullopt;
    if (!place("BLOCK", [&](rules::Cell c) { board.setBlock(c); })) return std::nullopt;
    // Pushers go last: an arm may only lie over cells that hold nothing.
    std::vector<std::pair<rules::Cell, const ControlMachine*>> pushers;
    for (const ControlMachine* m : engine.findObjectsOfType<ControlMachine>()) {
      if (!m->_DrawPush) continue;
      const rules::Cell c = cellOf(m->gameObject().position());
      // Unlike walls and blocks, a pusher off the board is not skipped: it ends the reading.
      if (!rules::onBoard(c) || !board.isEmpty(c)) return std::nullopt;
      board.setPusher(c, static_cast<rules::Facing>(m->_DrawPush->MachineType));
      pushers.emplace_back(c, m);
    }
    // Arms are laid in a second pass, when every pusher is already on the board, so an arm over
    // another pusher is found whatever order the engine lists them in.
    for (const auto& [c, m] : pushers) {
      const DrawLine& arm = *m->_DrawPush;
      if (!arm.pushed) continue;
      const rules::Cell tip = tipCellOf(arm);
      // A pusher at (2, 3) with its tip at (2, 6) has length 0 + 3 = 3. Length 0 leaves the pusher
      // as placed above, without an arm.
      const int length = std::abs(tip.x - c.x) + std::abs(tip.y - c.y);
      if (length == 0) continue;
      // The armless pusher is taken off first so that its cell is empty when it is set again with
      // its arm.
      board.clear(c);
      board.setPusher(c, static_cast<rules::Facing>(arm.MachineType), length);
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  return board;
}

}  // namespace board
