// The seven board piece templates, registered under their resource paths, and the board's sizes.
//
// Units are cells; every piece stands at its cell's centre. The sizes satisfy the rules' needs:
// - probes start 0.49 from a piece's centre and are 0.50 long, so they see the neighbouring cell
//   (an arm body from 0.50, a wall or block from 0.55, a pusher body from 0.60) and nothing two
//   cells away; their origins stay inside their own cell (an arm body is a full cell wide) and
//   beyond their own idle tip (far edge under 0.46) and body (0.40);
// - a riding piece first sees what stands ahead while its centre is within half a cell of the
//   last free cell's centre, in a window of 0.50 cells; the tip moves 0.095 per 0.02 s step
//   (speed 4.75), so a check always falls inside it, and k x 0.095 is a whole number only for k a
//   multiple of 200, so a riding block never stands exactly on a cell centre on the way;
// - two tips (0.04 each, with skins) overlap only within 0.10 of each other, so a moving tip
//   advances less than that per step and never jumps over another arm's resting tip;
// - the idle tip (0.04 wide, 0.41 ahead) only just overlaps its own body (near edge 0.39 < 0.40),
//   so a retraction ends as soon as it touches the body again, clear of the neighbouring cell;
// - Box2D gives polygons a 0.01 skin: neighbours' colliders keep real gaps (0.1 between walls
//   and blocks, 0.2 between pusher bodies);
// - a tap within 0.4 of a pusher's centre lands on its body, which wins point queries.
// Targets sit on their own layer, which probes do not look at: a target never hides a piece.
#pragma once

namespace engine {
class Templates;
}

namespace board {

inline constexpr float kWallSize = 0.9f;       // walls and blocks
inline constexpr float kMachineSize = 0.8f;    // pusher bodies
inline constexpr float kTipSize = 0.04f;
inline constexpr float kTipRest = 0.41f;       // idle tip's centre, ahead of the body's centre
inline constexpr float kProbeOffset = 0.49f;
inline constexpr float kProbeLength = 0.50f;
inline constexpr float kTargetSize = 0.5f;
inline constexpr float kArmSpeed = 4.75f;      // cells per second: 0.095 per 0.02 s step
inline constexpr int kMachineSortingOrder = 10;  // a tap takes the pusher over what lies under it

// Registers "other/Target 1", "other/Wall_outsize 1", "other/Block 1" and the four pushers
// "machine/PushDown 1", "machine/PushRight 1", "machine/PushLeft 1", "machine/PushUp 1".
void registerPieceTemplates(engine::Templates& templates);

}  // namespace board
