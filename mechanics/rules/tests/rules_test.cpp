// The grid rules as tables of small boards: a board drawn as text, a tap, the board after it.
#include "mechanics/rules/rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "mechanics/rules/picture.h"

namespace rules {
namespace {

// One row of the tables below. A row that leaves out `shoved` claims that no piece slid, and this
// is checked too. A row for an effect other than Extended can leave out `tip`.
struct TapCase {
  const char* name;
  const char* before;  // a picture; rows above the ones drawn are empty
  Cell tap;
  TapEffect effect;
  const char* after;  // nullptr: the board does not change
  std::optional<PieceMove> shoved = std::nullopt;
  Cell tip = {};  // checked when the arm extends
};

// Gives the effects as words, so that a failed comparison prints `Blocked` and not a bare value.
std::string effectName(TapEffect e) {
  switch (e) {
    case TapEffect::Ignored: return "Ignored";
    case TapEffect::Blocked: return "Blocked";
    case TapEffect::Extended: return "Extended";
    case TapEffect::Retracted: return "Retracted";
  }
  return "?";
}

// Plays one row of a table on a board of its own, so that rows cannot affect each other, and
// checks both the board after the tap and what the outcome reports about it.
void expectCase(const TapCase& c) {
  SCOPED_TRACE(c.name);
  Board board = parsePicture(c.before);
  // Copied before the tap: with no `after` picture, the board as it stood is what must come out.
  const Board expected = c.after ? parsePicture(c.after) : board;
  const TapOutcome outcome = applyTap(board, Tap{c.tap});
  EXPECT_EQ(effectName(outcome.effect), effectName(c.effect));
  // A blocked tap counts as accepted although it changes nothing; only a tap that is not on a
  // pusher is refused as a move.
  EXPECT_EQ(outcome.accepted(), c.effect != TapEffect::Ignored);
  EXPECT_EQ(picture(board), picture(expected));
  EXPECT_EQ(outcome.shoved.has_value(), c.shoved.has_value());
  // The check above does not end the function when it fails, so both sides must hold a move before
  // either is read.
  if (outcome.shoved && c.shoved) {
    EXPECT_EQ(outcome.shoved->from, c.shoved->from);
    EXPECT_EQ(outcome.shoved->to, c.shoved->to);
  }
  if (c.effect == TapEffect::Extended) {
    EXPECT_EQ(outcome.tip, c.tip) << "tip at (" << outcome.tip.x << ", " << outcome.tip.y << ")";
  }
}

// --- shoving: the piece slides to the last empty cell before whatever stands in its way

const TapCase kShoves[] = {
    {"a block slides to the cell before a wall", "> T . . @ .", {0, 0}, TapEffect::Extended,
     ">2 = = T @ .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"the tip crosses empty cells before it meets the block", ". > . . T .", {1, 0}, TapEffect::Extended,
     ". >3 = = = T", PieceMove{{4, 0}, {5, 0}}, {4, 0}},
    {"a block slides up to the board's border", "> T . . . .", {0, 0}, TapEffect::Extended,
     ">4 = = = = T", PieceMove{{1, 0}, {5, 0}}, {4, 0}},
    {"a block slides to the cell before another block", "> T . . T .", {0, 0}, TapEffect::Extended,
     ">2 = = T T .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"facing left", ". @ . . T <", {5, 0}, TapEffect::Extended,
     ". @ T = = <2", PieceMove{{4, 0}, {2, 0}}, {3, 0}},
    {"facing up, to the top border",
     R"(. . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
        T . . . . .
        . . . . . .
        ^ . . . . .)",
     {0, 0}, TapEffect::Extended,
     R"(T . . . . .
        = . . . . .
        = . . . . .
        = . . . . .
        = . . . . .
        = . . . . .
        = . . . . .
        ^6 . . . . .)",
     PieceMove{{0, 2}, {0, 7}}, {0, 6}},
    {"facing down, onto a wall",
     R"(v . . . . .
        T . . . . .
        . . . . . .
        @ . . . . .)",
     {0, 3}, TapEffect::Extended,
     R"(v1 . . . . .
        = . . . . .
        T . . . . .
        @ . . . . .)",
     PieceMove{{0, 2}, {0, 1}}, {0, 2}},
    {"an idle pusher is shoved like a block", "> ^ . . @ .", {0, 0}, TapEffect::Extended,
     ">2 = = ^ @ .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"a pusher facing the tip rides too (its idle tip gives way)", "> < . . . .", {0, 0}, TapEffect::Extended,
     ">4 = = = = <", PieceMove{{1, 0}, {5, 0}}, {4, 0}},
    {"a pusher facing away rides with its own tip leading", "> . > . . @", {0, 0}, TapEffect::Extended,
     ">3 = = = > @", PieceMove{{2, 0}, {4, 0}}, {3, 0}},
    {"a block slides up to a pusher that faces it", "> T . . . <", {0, 0}, TapEffect::Extended,
     ">3 = = = T <", PieceMove{{1, 0}, {4, 0}}, {3, 0}},
    {"a carried pusher stops before a block", "> ^ . T . .", {0, 0}, TapEffect::Extended, ">1 = ^ T . .",
     PieceMove{{1, 0}, {2, 0}}, {1, 0}},
    {"a carried pusher stops before another pusher's body", "> ^ . . ^ .", {0, 0}, TapEffect::Extended,
     ">2 = = ^ ^ .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"a carried pusher stops before another pusher's idle tip facing it", "> ^ . . < .", {0, 0},
     TapEffect::Extended, ">2 = = ^ < .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"a carried pusher stops before another arm's tip head on", "> ^ . . = <1", {0, 0}, TapEffect::Extended,
     ">2 = = ^ = <1", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"a target stops nothing", "> T .o . . .", {0, 0}, TapEffect::Extended,
     ">4 = =o = = T", PieceMove{{1, 0}, {5, 0}}, {4, 0}},
    {"a block lands on a target", "> T . .o @ .", {0, 0}, TapEffect::Extended,
     ">2 = = To @ .", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
};

// In each row the tip ends one cell short of where the piece lands, and the number after the
// pusher is the arm's length. For "> T . . @ ." the block goes from 1 to 3, the last empty cell
// before the wall at 4; the tip follows it to 2, so the arm's length is 2. In ". > . . T ." the
// arm first crosses 2 and 3, then shoves the block from 4 to 5 and ends at 4 with length 3.
TEST(RulesShove, PieceSlidesToTheLastEmptyCell) {
  for (const TapCase& c : kShoves) expectCase(c);
}

// --- stopping: whatever cannot be shoved stops the tip in the cell before it

const TapCase kStops[] = {
    {"a wall stops the arm in front of it", "> . . @ . .", {0, 0}, TapEffect::Extended, ">2 = = @ . .",
     std::nullopt, {2, 0}},
    {"the border stops the arm at the edge", ". . . > . .", {3, 0}, TapEffect::Extended, ". . . >2 = =",
     std::nullopt, {5, 0}},
    {"no chains: a block with a block ahead stops the arm", "> . T T . .", {0, 0}, TapEffect::Extended,
     ">1 = T T . .", std::nullopt, {1, 0}},
    {"no chains: a block at the border stops the arm", "> . . . . T", {0, 0}, TapEffect::Extended,
     ">4 = = = = T", std::nullopt, {4, 0}},
    {"a pusher facing the tip that cannot move stops the arm", "> . < @ . .", {0, 0}, TapEffect::Extended,
     ">1 = < @ . .", std::nullopt, {1, 0}},
    {"a pusher with a block ahead of it is not carried", "> . ^ T . .", {0, 0}, TapEffect::Extended,
     ">1 = ^ T . .", std::nullopt, {1, 0}},
    {"a pusher with its arm out is never carried, free cells or not",
     R"(. . = . . .
        > . ^1 . . .)",
     {0, 0}, TapEffect::Extended,
     R"(. . = . . .
        >1 = ^1 . . .)",
     std::nullopt, {1, 0}},
    {"a pusher with its arm out stops a tip coming from behind it", "> . . >2 = =", {0, 0},
     TapEffect::Extended, ">2 = = >2 = =", std::nullopt, {2, 0}},
    {"another arm's body stops the arm from the side",
     R"(. . . = . .
        > . . = . .
        . . . ^2 . .)",
     {0, 1}, TapEffect::Extended,
     R"(. . . = . .
        >2 = = = . .
        . . . ^2 . .)",
     std::nullopt, {2, 1}},
    {"another arm's tip cell stops the arm from the side",
     R"(> . . = . .
        . . . ^1 . .)",
     {0, 1}, TapEffect::Extended,
     R"(>2 = = = . .
        . . . ^1 . .)",
     std::nullopt, {2, 1}},
    {"another arm's tip head on stops the arm in front of it", "> . . = = <2", {0, 0}, TapEffect::Extended,
     ">2 = = = = <2", std::nullopt, {2, 0}},
    {"facing up, an arm's body stops the tip below it",
     R"(. . . . . .
        >4 = = = = .
        . . . . . .
        . . ^ . . .)",
     {2, 0}, TapEffect::Extended,
     R"(. . . . . .
        >4 = = = = .
        . . = . . .
        . . ^1 . . .)",
     std::nullopt, {2, 1}},
    {"a block slides to the cell before another arm's body",
     R"(. . . = . .
        > T . = . .
        . . . ^2 . .)",
     {0, 1}, TapEffect::Extended,
     R"(. . . = . .
        >1 = T = . .
        . . . ^2 . .)",
     PieceMove{{1, 1}, {2, 1}}, {1, 1}},
    {"a block slides to the cell before another arm's tip head on", "> T . . = <1", {0, 0},
     TapEffect::Extended, ">2 = = T = <1", PieceMove{{1, 0}, {3, 0}}, {2, 0}},
    {"a pusher is carried while another arm is out, and stops before it",
     R"(> v . . = .
        . . . . ^1 .)",
     {0, 1}, TapEffect::Extended,
     R"(>2 = = v = .
        . . . . ^1 .)",
     PieceMove{{1, 1}, {3, 1}}, {2, 1}},
};

// A piece can be shoved only if the cell beyond it is empty. In "> . T T . ." the arm enters cell
// 1, finds that the block at 2 has another behind it, and stops there with length 1. The tap still
// counts as Extended, since the arm did go out. The last three rows do shove a piece, to show that
// cells held by another arm stop a sliding piece just as they stop a tip.
TEST(RulesStop, WhatCannotBeShovedStopsTheTipInFrontOfIt) {
  for (const TapCase& c : kStops) expectCase(c);
}

// --- the gate: an idle pusher extends only when the cell ahead is empty or can be shoved on

const TapCase kGates[] = {
    {"a wall ahead", "> @ . . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"the border ahead", "< . . . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"facing down at the bottom row", ". . v . . .", {2, 0}, TapEffect::Blocked, nullptr},
    {"a block with a block behind it (no chains)", "> T T . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"a block against the border", ". . . . > T", {4, 0}, TapEffect::Blocked, nullptr},
    {"a pusher with a wall behind it", "> ^ @ . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"a pusher with a block behind it", "> ^ T . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"a pusher facing it, with a wall behind", "> < @ . . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"a pusher with its arm out ahead",
     R"(. = . . . .
        > ^1 . . . .)",
     {0, 0}, TapEffect::Blocked, nullptr},
    {"another arm's body ahead, from the side",
     R"(> = . . . .
        . ^1 . . . .)",
     {0, 1}, TapEffect::Blocked, nullptr},
    {"another arm's tip ahead, head on", "> = = <2 . .", {0, 0}, TapEffect::Blocked, nullptr},
    {"two pushers facing each other, each blocked by the other's far side", "@ > < @ . .", {1, 0},
     TapEffect::Blocked, nullptr},
};

// Compare "> T T . . .", which is Blocked, with "> . T T . ." among the stops, which extends by
// one: what matters is whether the first cell ahead is empty or holds a piece that can slide on.
// The same pair of blocks shuts the way only when it touches the pusher.
TEST(RulesGate, ShutWayCountsAMoveAndMovesNothing) {
  for (const TapCase& c : kGates) {
    expectCase(c);
    const Board board = parsePicture(c.before);
    // `armCanExtend` must give the same answer as the tap itself, so it is asked on a fresh board.
    EXPECT_FALSE(armCanExtend(board, c.tap)) << c.name;
  }
}

// --- retracting, and taps that are no move

const TapCase kOthers[] = {
    {"retracting frees the arm's cells and moves nothing else", ">2 = = T @ .", {0, 0}, TapEffect::Retracted,
     "> . . T @ ."},
    {"retracting an arm over a target", ">2 =o = T @ .", {0, 0}, TapEffect::Retracted, "> .o . T @ ."},
    {"a tap on an empty cell", "> T . . . .", {3, 0}, TapEffect::Ignored, nullptr},
    {"a tap on a block", "> T . . . .", {1, 0}, TapEffect::Ignored, nullptr},
    {"a tap on a wall", "> @ . . . .", {1, 0}, TapEffect::Ignored, nullptr},
    {"a tap on an arm's body", ">3 = = = . .", {1, 0}, TapEffect::Ignored, nullptr},
    {"a tap on an arm's tip", ">3 = = = . .", {3, 0}, TapEffect::Ignored, nullptr},
};

// Retracting is not an undo: in the first row the block stays at 3 where the arm left it, and only
// the cells 1 and 2 become empty. A target under an arm is still there once the arm is gone. Only
// the pusher's own cell takes a tap; the body and the tip of its arm do not.
TEST(RulesTap, RetractionAndIgnoredTaps) {
  for (const TapCase& c : kOthers) expectCase(c);
}

// --- sequences of taps

Board play(const char* start, std::initializer_list<Cell> taps) {
  Board board = parsePicture(start);
  // The outcomes are dropped, so a tap that is ignored or blocked goes by without notice here; the
  // callers check the board that results.
  for (const Cell c : taps) applyTap(board, Tap{c});
  return board;
}

// The first tap sends the vertical arm from (4, 0) up to the border, length 7, through (4, 1). The
// block then slides from (1, 1) only to (3, 1), with the tip at (2, 1).
TEST(RulesSequence, RetractingOneArmOpensTheWayForAnother) {
  // The vertical arm stops the block; once it is back in, the block goes on to the border.
  const char* start = R"(. . . . . .
                         > T . . . .
                         . . . . ^ .)";
  EXPECT_EQ(picture(play(start, {{4, 0}, {0, 1}})), picture(parsePicture(R"(. . . . = .
                                                                             . . . . = .
                                                                             . . . . = .
                                                                             . . . . = .
                                                                             . . . . = .
                                                                             . . . . = .
                                                                             >2 = = T = .
                                                                             . . . . ^7 .)")));
  // An arm that is out does not move on by itself when its way opens. The third tap takes the
  // vertical arm back, the fourth retracts the right-facing one, and the fifth sends it out again:
  // it crosses 1 and 2, shoves the block from 3 to 5 and ends at 4.
  EXPECT_EQ(picture(play(start, {{4, 0}, {0, 1}, {4, 0}, {0, 1}, {0, 1}})),
            picture(parsePicture(R"(>4 = = = = T
                                    . . . . ^ .)")));
}

// A carried pusher keeps its facing and acts from its new cell. The first tap moves the `^` from
// (1, 0) to (3, 0), before the wall at 4, which puts it under the block at (3, 2).
TEST(RulesSequence, ACarriedPusherWorksWhereItLands) {
  const char* start = R"(. . . T . .
                         . . . . . .
                         > ^ . . @ .)";
  Board board = play(start, {{0, 0}});
  // Fatal if it fails, because the next tap means something only when the pusher has arrived at
  // this cell.
  ASSERT_EQ(board.content({3, 0}), Content::Pusher);
  // The arm crosses (3, 1), meets the block at (3, 2) and shoves it to the top row, so the tip
  // ends one below, at (3, 6).
  const TapOutcome outcome = applyTap(board, Tap{{3, 0}});
  EXPECT_EQ(outcome.effect, TapEffect::Extended);
  EXPECT_EQ(board.content({3, 7}), Content::Block);
  EXPECT_EQ(outcome.tip, (Cell{3, 6}));
}

TEST(RulesSequence, ABlockStoppedByATipGoesOnOnceThatArmIsBack) {
  const char* start = "> T . . . <";
  // The block at 1 cannot slide left, since the right-facing pusher stands at 0, so the arm halts
  // at 2.
  Board board = play(start, {{5, 0}});  // the left arm: 4..2, stopped in front of the block
  EXPECT_EQ(picture(board), picture(parsePicture("> T = = = <3")));
  // The block touches the pusher and the cell beyond it, 2, holds the other arm's tip, so the way
  // is shut.
  EXPECT_EQ(applyTap(board, Tap{{0, 0}}).effect, TapEffect::Blocked);
  applyTap(board, Tap{{5, 0}});
  applyTap(board, Tap{{0, 0}});
  // With the left arm back in, the block slides from 1 to 4, before the idle pusher at 5, and the
  // tip ends at 3.
  EXPECT_EQ(picture(board), picture(parsePicture(">3 = = = T <")));
}

// --- the win

TEST(RulesWin, EveryTargetNeedsABlock) {
  EXPECT_TRUE(isWon(parsePicture("To . . . . .")));
  // A block that stands elsewhere does not make up for the open target at (1, 0).
  EXPECT_FALSE(isWon(parsePicture("To .o T . . .")));
  // Blocks left over after the targets are covered do no harm.
  EXPECT_TRUE(isWon(parsePicture("To To T . . .")));
  EXPECT_FALSE(isWon(parsePicture(">o T . . . .")));  // a pusher on a target does not cover it
  // An arm's cell over a target does not cover it either.
  EXPECT_FALSE(isWon(parsePicture(">1 =o . . . T")));
  EXPECT_FALSE(isWon(parsePicture("T . . . . .")));  // no targets: no win is ever declared
}

// The win is a property of the board as it stands, not something that stays once reached. The rows
// drawn are y = 5 down to 0, so the two targets are at (3, 4) and (3, 2).
TEST(RulesWin, FollowsTheTargetsTapByTap) {
  // Two targets: covering one wins nothing; covering the second while the first holds wins;
  // shoving a block off a target undoes it.
  Board board = parsePicture(R"(. . . . . .
                                > T . .o @ .
                                . . . . . .
                                > T . .o @ .
                                . . . . . .
                                . . . ^ . .)");
  applyTap(board, Tap{{0, 4}});
  EXPECT_FALSE(isWon(board));
  applyTap(board, Tap{{0, 2}});
  EXPECT_TRUE(isWon(board));
  // The arm passes (3, 1) and shoves the block from (3, 2) to (3, 3), where the block on the upper
  // target stops it. That one still covers (3, 4), so the lower target alone undoes the win.
  applyTap(board, Tap{{3, 0}});  // the up-pusher shoves the lower block off its target
  EXPECT_FALSE(isWon(board));
  EXPECT_EQ(board.content({3, 3}), Content::Block);
}

TEST(RulesWin, TheWorkedExampleIsWonInOneTap) {
  Board board = parsePicture(R"(. > T .o @ .
                                . . . . . .
                                . . . . . .
                                . . . . . .
                                . . . . . .)");
  EXPECT_FALSE(isWon(board));
  const TapOutcome outcome = applyTap(board, Tap{{1, 4}});
  EXPECT_TRUE(outcome.accepted());
  // The block has one free cell before the wall at (4, 4), and that cell is the target.
  EXPECT_EQ(outcome.shoved, (PieceMove{{2, 4}, {3, 4}}));
  EXPECT_TRUE(isWon(board));
  // An arm is listed by its pusher's cell, facing, length and tip; here the tip stands where the
  // block was.
  EXPECT_EQ(extendedArms(board), (std::vector<Arm>{{{1, 4}, Facing::Right, 1, {2, 4}}}));
}

// --- invariants over random play

// A random board with some of everything.
Board randomBoard(std::mt19937& rng) {
  Board board;
  std::uniform_int_distribution<int> cell(0, kCellCount - 1), facing(0, 3);
  // `count` is the number of tries, not of pieces: a draw that hits a cell already taken is
  // skipped, so a board may hold fewer. This also keeps a later kind from overwriting an earlier
  // one.
  const auto place = [&](int count, auto put) {
    for (int n = 0; n < count; ++n) {
      const Cell c = cellAt(cell(rng));
      if (board.isEmpty(c)) put(c);
    }
  };
  place(std::uniform_int_distribution<int>(0, 8)(rng), [&](Cell c) { board.setWall(c); });
  place(std::uniform_int_distribution<int>(1, 5)(rng), [&](Cell c) { board.setBlock(c); });
  // No arm length is given, so the pushers start idle and an arm appears only through a tap.
  place(std::uniform_int_distribution<int>(2, 9)(rng),
        [&](Cell c) { board.setPusher(c, static_cast<Facing>(facing(rng))); });
  return board;
}

// Counts the cells whose content is of the given kind; each match adds 1.
int count(const Board& b, Content what) {
  int n = 0;
  for (int i = 0; i < kCellCount; ++i) n += contentOf(b.code(i)) == what;
  return n;
}

// Plays 300 boards with 60 taps each and checks rules that hold whatever the board: pieces are
// neither made nor lost, arm cells match the arms, and the gate agrees with the tap. The first
// failed assertion ends the test.
TEST(RulesRandomPlay, ArmsPiecesAndGatesStayConsistent) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may draw other numbers from the same engine in another one.
  std::mt19937 rng(20240611);
  for (int game = 0; game < 300; ++game) {
    Board board = randomBoard(rng);
    const int blocks = count(board, Content::Block), pushers = count(board, Content::Pusher);
    const int walls = count(board, Content::Wall);
    std::uniform_int_distribution<int> cell(0, kCellCount - 1);
    for (int t = 0; t < 60; ++t) {
      // Drawn from the whole grid, so many taps hit no pusher and test the ignored case as well.
      const Cell c = cellAt(cell(rng));
      const Board before = board;
      const bool wasPusher = board.content(c) == Content::Pusher;
      const bool idle = wasPusher && board.armLength(c) == 0;
      // Asked before the tap, which changes the board. An arm that is already out has no gate to
      // ask about, so `idle` is tested first.
      const bool open = idle && armCanExtend(board, c);
      const TapOutcome outcome = applyTap(board, Tap{c});
      ASSERT_EQ(outcome.accepted(), wasPusher);
      // Equality checks both directions: an idle pusher with a shut way must be Blocked, and
      // nothing else may be, neither a retraction nor a tap beside a pusher.
      ASSERT_EQ(outcome.effect == TapEffect::Blocked, idle && !open);
      if (!outcome.accepted() || outcome.effect == TapEffect::Blocked) {
        ASSERT_EQ(board, before);
      }
      // Pieces are kept, and the arm cells are exactly those the pushers' arms cover.
      ASSERT_EQ(count(board, Content::Block), blocks);
      ASSERT_EQ(count(board, Content::Pusher), pushers);
      ASSERT_EQ(count(board, Content::Wall), walls);
      int covered = 0;
      for (const Arm& arm : extendedArms(board)) {
        covered += arm.length;
        // Starts at 1 because 0 is the pusher's own cell. An arm of length 2 facing right from (1,
        // 4) must cover (2, 4) and (3, 4).
        for (int n = 1; n <= arm.length; ++n) {
          const Cell d = step(arm.facing);
          ASSERT_EQ(board.content({arm.pusher.x + n * d.x, arm.pusher.y + n * d.y}), Content::Arm)
              << picture(before) << "tap " << c.x << "," << c.y << "\n" << picture(board);
        }
      }
      // The loop showed that each arm's cells are marked. This total finds the other errors: a
      // stray arm cell left behind makes the count higher than the sum of lengths, and a cell
      // shared by two arms makes it lower.
      ASSERT_EQ(count(board, Content::Arm), covered) << picture(board);
      // An extension followed at once by its retraction leaves only the shoved piece moved.
      if (outcome.effect == TapEffect::Extended) {
        // The retraction is tried on a copy, so that the game goes on with the arm out and later
        // taps meet extended arms.
        Board undone = board;
        ASSERT_EQ(applyTap(undone, Tap{c}).effect, TapEffect::Retracted);
        Board expected = before;
        if (outcome.shoved) {
          // The code is read from `before`, so a shoved pusher must arrive with the same facing it
          // had.
          expected.setCode(indexOf(outcome.shoved->to), before.code(indexOf(outcome.shoved->from)));
          // Code 0 empties the cell the piece left.
          expected.setCode(indexOf(outcome.shoved->from), 0);
        }
        ASSERT_EQ(undone, expected);
      }
    }
  }
}

}  // namespace
}  // namespace rules
