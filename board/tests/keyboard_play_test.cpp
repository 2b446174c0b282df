// Playing by keyboard: the arrow keys move the board's highlight (clamped to the board) and Enter
// or Space taps its cell exactly as a pointer tap there, paused or not.
#include <gtest/gtest.h>

#include <stdexcept>

#include "board/board_cursor.h"
#include "board/tests/scene_fixture.h"
#include "engine/ui/sprite.h"

namespace board_test {
namespace {

using engine::Key;

class KeyboardPlayTest : public SceneTest {
protected:
  board::BoardCursor& cursor() {
    auto* found = engine.findObjectOfType<board::BoardCursor>();
    if (!found) throw std::logic_error("the puzzle scene has no keyboard cursor");
    return *found;
  }
  // Moves the highlight from where it is to `c`, one arrow key at a time.
  void moveTo(Cell c) {
    while (cursor().x < c.x) press(Key::Right);
    while (cursor().x > c.x) press(Key::Left);
    while (cursor().y < c.y) press(Key::Up);
    while (cursor().y > c.y) press(Key::Down);
  }
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheHighlightAndEnterTapsItsCellAsThePointerWould) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  EXPECT_FALSE(cursor().shown()) << "the highlight shows before the keyboard is used";
  press(Key::Up);  // shows it where it was: the bottom-left cell
  EXPECT_TRUE(cursor().shown());
  EXPECT_EQ(cursor().x, 0);
  EXPECT_EQ(cursor().y, 0);
  for (int i = 0; i < 3; ++i) press(Key::Left);
  press(Key::Down);
  EXPECT_EQ(cursor().x, 0) << "the highlight left the board";
  EXPECT_EQ(cursor().y, 0);
  EXPECT_EQ(cursor().gameObject().position(), (engine::Vec3{0.0f, 0.0f, 0.0f}));

  press(Key::Space);  // the idle pusher at (0, 0): a move, as a tap there
  settle();
  EXPECT_EQ(moves(), 1);
  EXPECT_EQ(sounds().count("machine_sound"), 1);

  moveTo(kWinningTap);
  EXPECT_EQ(cursor().gameObject().position(), (engine::Vec3{1.0f, 4.0f, 0.0f}));
  press(Key::Enter);
  settle();
  EXPECT_EQ(moves(), 2);
  EXPECT_TRUE(controller().isWin) << "Enter on the winning pusher did not push";
}

TEST_F(KeyboardPlayTest, AKeyTapCountsNothingWhilePlayIsPausedOrOffAPusher) {
  serve("Beginner", 1, oneTapWin(3));
  open({.helpSeen = false});  // the first-visit help pauses play (and, a dialog, takes the keys)
  press(Key::Enter);
  EXPECT_FALSE(shown(controller().ExitPanel)) << "Enter did not press the help's Play";
  press(Key::Up);
  press(Key::Right);  // (1, 0): an empty cell
  press(Key::Enter);
  settle();
  EXPECT_EQ(moves(), 0);
  ASSERT_TRUE(click("btnPassit"));  // the skip panel pauses play and takes the keys
  press(Key::Left);
  EXPECT_EQ(cursor().x, 1) << "the highlight moved under a dialog";
}

}  // namespace
}  // namespace board_test
