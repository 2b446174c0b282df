// Shared helpers of the board pieces' movement rules: probes, snapping to cells, row and column
// tests, and the four directions.
#pragma once

#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"

namespace mechanics {

// The four directions a piece can be shoved in, in the order the probes are cast.
enum class Direction { Up, Down, Left, Right };

engine::Vec2 unitVector(Direction d);

// Casts a probe ray from `from` along `d`, `length` long, against the "Default" layer only (the
// layer of the pieces that occupy cells), trigger colliders included. Returns the object of the
// first collider met, or nullptr.
engine::GameObject* probe(engine::GameObject& from, Direction d, float length);

// Puts the object on the nearest cell: each coordinate to the nearest integer, an exact half to
// the even integer; z = 0.
void snapToCell(engine::GameObject& piece);

// Truncates a coordinate towards zero, as the row and column tests compare cells.
int truncatedCell(float coordinate);

inline bool isWallTag(std::string_view tag) { return tag == "WALL" || tag == "WALL_OUTSIZE"; }

// What a probe met, told by the tag of the object: nothing, a wall ("WALL", "WALL_OUTSIZE"), an arm
// body ("PLUM"), a block ("BLOCK"), an arm tip ("PUSH"), a pusher body ("MACHINE"), or an object
// with another tag.
enum class Met : unsigned char { Nothing, Wall, ArmBody, Block, Tip, Machine, Other };
Met metOf(const engine::GameObject* object);
// Whether what was met fills its cell for a probe: every tag above but another one.
inline bool isSolid(Met met) { return met != Met::Nothing && met != Met::Other; }

}  // namespace mechanics
