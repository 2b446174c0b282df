// UI boxes: sizes from anchors, anchored positions, and where a nested box lands on the canvas.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "ui_fixture.h"

namespace {

using engine::UiRect;
using engine::Vec2;

using UiBoxes = ui_test::UiTest;

void expectBox(engine::Box got, Vec2 min, Vec2 size, const char* what) {
  EXPECT_FLOAT_EQ(got.min.x, min.x) << what;
  EXPECT_FLOAT_EQ(got.min.y, min.y) << what;
  EXPECT_FLOAT_EQ(got.size.x, size.x) << what;
  EXPECT_FLOAT_EQ(got.size.y, size.y) << what;
}

TEST_F(UiBoxes, StretchedAnchorsFollowTheParentAndPointAnchorsKeepTheirSize) {
  engine::GameObject& root = make("Canvas");
  root.addComponent<engine::Canvas>();
  engine::GameObject& panel = make("WinPanel", &root);
  auto& panelRect = panel.addComponent<UiRect>();
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 1};
  panelRect.sizeDelta = {-80, -400};  // 40 in from each side, 200 from top and bottom
  EXPECT_EQ(panelRect.size(), (Vec2{1000, 1520}));
  expectBox(panelRect.canvasBox(), {40, 200}, {1000, 1520}, "panel");

  engine::GameObject& ok = make("btnOK", &panel);
  auto& okRect = ok.addComponent<UiRect>();
  okRect.anchorMin = okRect.anchorMax = {0.5f, 0};  // bottom centre of the panel
  okRect.pivot = {0.5f, 0};
  okRect.sizeDelta = {300, 120};
  okRect.setAnchoredPosition({0, 50});
  EXPECT_FLOAT_EQ(ok.localPosition().x, 0);
  EXPECT_FLOAT_EQ(ok.localPosition().y, -760 + 50) << "from the panel's pivot, its centre";
  EXPECT_EQ(okRect.anchoredPosition(), (Vec2{0, 50}));
  expectBox(okRect.canvasBox(), {390, 250}, {300, 120}, "OK button");

  // A scaled parent scales what lies inside it on the canvas, not the boxes' own sizes.
  panel.setLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(okRect.size(), (Vec2{300, 120}));
  expectBox(okRect.canvasBox(), {465, 605}, {150, 60}, "OK button, panel at half scale");
}

TEST_F(UiBoxes, ObjectsWithoutACanvasOrABoxStandOnTheWholeCanvas) {
  engine::GameObject& group = make("group");  // a plain object between the canvas and the box
  group.setLocalPosition({100, 0, 0});
  engine::GameObject& label = make("txtGold", &group);
  auto& rect = label.addComponent<UiRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 80};
  EXPECT_EQ(rect.size(), (Vec2{engine::kCanvasWidth, 80}));
  rect.setAnchoredPosition({0, -40});  // along the top edge
  expectBox(rect.canvasBox(), {100, 1920 - 80}, {1080, 80}, "label");
}

}  // namespace
