// Lines: their points are addressed by index within the count, and a bad index is refused.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/line_renderer.h"
#include "ui_fixture.h"

namespace {

using engine::LineRenderer;
using engine::Vec3;

using Lines = ui_test::UiTest;

TEST_F(Lines, PointsAreKeptByIndexAndABadIndexIsRefusedWithTheLinesName) {
  auto& line = make("tip").addComponent<LineRenderer>();
  ASSERT_EQ(line.positionCount(), 2) << "an arm is a two-point line";
  line.setPosition(0, {1, 2, 0});
  line.setPosition(1, {3.5f, 2, 0});
  EXPECT_EQ(line.position(1), (Vec3{3.5f, 2, 0}));
  // Caught by hand rather than with EXPECT_THROW because the message is checked too: it has to
  // name the object, the number of points and the index asked for.
  try {
    line.setPosition(2, {});
    FAIL() << "point 2 of a two-point line";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "line of 'tip' has 2 points; no point 2");
  }
  EXPECT_THROW(line.position(-1), std::out_of_range);

  // Growing from two points to three adds a zero point at the end. A negative count is refused as
  // an invalid argument, unlike a bad index, which is out of range.
  line.setPositionCount(3);
  EXPECT_EQ(line.position(0), (Vec3{1, 2, 0})) << "resizing keeps the points there were";
  EXPECT_EQ(line.position(2), (Vec3{}));
  EXPECT_THROW(line.setPositionCount(-1), std::invalid_argument);
}

}  // namespace
