// Images: the fill amount's clamping, and a star filled in steps of 0.1 ending full.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace {

using engine::Image;
using ui_test::UiTest;

using ImageFill = UiTest;

TEST_F(ImageFill, KeepsTheFillAmountWithinZeroToOne) {
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {
      {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f}, {0.999995f, 1.0f}, {0.000004f, 0.0f},
  };
  auto& image = make("star").addComponent<Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f) << "a new image is whole";
  for (const Case& c : cases) {
    image.setFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.kept) << "given " << c.given;
  }
}

// A routine that raises the fill by 0.1 once a frame while it is below 1, as the win panel's
// stars fill; it must end after exactly ten raises, with the star exactly full.
struct StarFiller : engine::Component {
  Image* star = nullptr;
  int raises = 0;
  bool done = false;
  engine::Routine fill() {
    while (star->fillAmount() < 1.0f) {
      star->setFillAmount(star->fillAmount() + 0.1f);
      ++raises;
      co_await engine::NextFrame{};
    }
    done = true;
  }
  void onStart() override { startRoutine(fill()); }
};

TEST_F(ImageFill, TenRaisesOfATenthFromEmptyEndExactlyFull) {
  auto& star = make("StarOK1").addComponent<Image>();
  star.setFillAmount(0.0f);
  auto& filler = make("controller").addComponent<StarFiller>();
  filler.star = &star;
  frames(9);
  EXPECT_LT(star.fillAmount(), 1.0f) << "nine raises leave the star short of full";
  EXPECT_FALSE(filler.done);
  frames(3);
  EXPECT_TRUE(filler.done);
  EXPECT_EQ(filler.raises, 10);
  EXPECT_EQ(star.fillAmount(), 1.0f);
}

TEST_F(ImageFill, RaisesFromAnyTenthLandOnTheTenthsAndEndAtOne) {
  // However the float sums round, every start on a tenth needs exactly the remaining raises.
  auto& star = make("star").addComponent<Image>();
  for (int start = 0; start <= 10; ++start) {
    star.setFillAmount(static_cast<float>(start) * 0.1f);
    int raises = 0;
    while (star.fillAmount() < 1.0f && raises < 20) {
      star.setFillAmount(star.fillAmount() + 0.1f);
      ++raises;
    }
    EXPECT_EQ(raises, 10 - start) << "from " << start << " tenths";
    EXPECT_EQ(star.fillAmount(), 1.0f);
  }
}

}  // namespace
