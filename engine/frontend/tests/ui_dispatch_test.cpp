// Pointer dispatch: the front-most pointer target under the pointer decides; buttons click on a
// release over themselves; drags on a scroll area move its content and cancel the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/ui_dispatch.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Button;
using engine::FrameInput;
using engine::GameObject;
using engine::Vec2;
using engine::frontend::unitsToPixels;

// A real engine with a canvas, scripted pointer frames and the dispatch hook installed.
struct Harness {
  Harness() {
    engine::Log::setEchoToStderr(false);
    auto input = std::make_unique<engine::ScriptedInput>();
    input_ = input.get();
    e.setInputSource(std::move(input));
    dispatch = engine::frontend::UiDispatch::install(e, pictures);
    canvas = &e.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
  }
  ~Harness() { engine::Log::setEchoToStderr(true); }

  // A box centred at `at` (canvas units from the canvas centre).
  GameObject& box(const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    auto& rect = o.addComponent<engine::UiRect>();
    rect.sizeDelta = size;
    rect.setAnchoredPosition(at);
    return o;
  }
  Button& button(const std::string& name, GameObject& parent, Vec2 at, Vec2 size = {200, 100}) {
    GameObject& o = box(name, parent, at, size);
    o.addComponent<engine::Image>();
    auto& b = o.addComponent<Button>();
    b.bind([this, name] { clicks.push_back(name); });
    return b;
  }
  // Canvas pixels of a point given in units from the canvas centre.
  static Vec2 screen(Vec2 fromCentre) { return unitsToPixels({540 + fromCentre.x, 960 + fromCentre.y}); }
  void frame(FrameInput f) {
    input_->push(f);
    e.tick(1.0f / 60.0f);
  }
  void tap(Vec2 p) { frame({.pointerDown = true, .pointerHeld = true, .pointerUp = true, .pointer = screen(p)}); }
  void down(Vec2 p) { frame({.pointerDown = true, .pointerHeld = true, .pointer = screen(p)}); }
  void hold(Vec2 p) { frame({.pointerHeld = true, .pointer = screen(p)}); }
  void up(Vec2 p) { frame({.pointerUp = true, .pointer = screen(p)}); }
  void back() {
    FrameInput f;
    f.backHeld = f.backDown = true;
    frame(f);
  }

  engine::Engine e;
  engine::frontend::PictureBook pictures;
  std::shared_ptr<engine::frontend::UiDispatch> dispatch;
  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;
  engine::ScriptedInput* input_ = nullptr;
};

TEST(Dispatch, ATapClicksTheButtonUnderThePointerOnly) {
  Harness h;
  h.button("Left", *h.canvas, {-300, 0});
  h.button("Right", *h.canvas, {300, 0});
  h.tap({310, 20});
  h.tap({0, 0});  // between them: nothing
  h.tap({-300, -45});
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"Right", "Left"}));
}

TEST(Dispatch, TheFrontMostTargetTakesThePointer) {
  struct Case {
    const char* what;
    void (*arrange)(Harness&);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the later sibling is on top",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         d.button("Over", *d.canvas, {50, 0});
       },
       {"Over"}},
      {"a panel image over a button swallows the tap",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         d.box("Panel", *d.canvas, {0, 0}, {600, 600}).addComponent<engine::Image>();
       },
       {}},
      {"a hidden panel takes nothing",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         GameObject& p = d.box("Panel", *d.canvas, {0, 0}, {600, 600});
         p.addComponent<engine::Image>();
         p.setActive(false);
       },
       {"Under"}},
      {"a disabled image takes nothing",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         d.box("Panel", *d.canvas, {0, 0}, {600, 600}).addComponent<engine::Image>().enabled = false;
       },
       {"Under"}},
      {"a text over a button lets the tap through",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         d.box("Label", *d.canvas, {0, 0}, {600, 600}).addComponent<engine::Text>().text = "hello";
       },
       {"Under"}},
      {"a caption's image inside a button clicks the button",
       [](Harness& d) {
         Button& b = d.button("Outer", *d.canvas, {0, 0});
         d.box("Icon", b.gameObject(), {0, 0}, {50, 50}).addComponent<engine::Image>();
       },
       {"Outer"}},
      {"a greyed button on top swallows the tap",
       [](Harness& d) {
         d.button("Under", *d.canvas, {0, 0});
         d.button("Locked", *d.canvas, {0, 0}).interactable = false;
       },
       {}},
      {"a canvas of higher sorting order is on top, whatever the creation order",
       [](Harness& d) {
         GameObject& top = d.e.createObject("Top");
         top.addComponent<engine::Canvas>().sortingOrder = 5;
         d.button("OnTop", top, {0, 0});
         d.button("Below", *d.canvas, {0, 0});
       },
       {"OnTop"}},
      {"a modal panel swallows taps anywhere on the canvas",
       [](Harness& d) {
         d.pictures.add("dialog", {.modal = true});
         d.button("Far", *d.canvas, {0, 0});
         d.box("Dialog", *d.canvas, {0, 600}, {200, 200}).addComponent<engine::Image>().sprite = "dialog";
       },
       {}},
  };
  for (const Case& c : cases) {
    Harness d;
    c.arrange(d);
    d.tap({0, 0});
    EXPECT_EQ(d.clicks, c.expected) << c.what;
  }
}

TEST(Dispatch, AClickNeedsTheReleaseOverThePressedButton) {
  Harness h;
  Button& b = h.button("OK", *h.canvas, {0, 0});
  h.down({0, 0});
  EXPECT_TRUE(b.pressed);
  EXPECT_EQ(b.look(), Button::Look::Pressed);
  h.hold({400, 400});  // slid off: the pressed look goes
  EXPECT_FALSE(b.pressed);
  h.up({400, 400});
  EXPECT_TRUE(h.clicks.empty());
  h.down({0, 0});
  h.hold({400, 400});
  h.hold({10, 10});  // back over it
  EXPECT_TRUE(b.pressed);
  h.up({10, 10});
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"OK"}));
  EXPECT_FALSE(b.pressed);
}

TEST(Dispatch, ButtonsClickedDuringTheFrameHookRunBeforeTheFrameHandlers) {
  Harness h;
  // The click runs at step 5 of the frame, so a handler sees a panel it showed in this frame.
  struct Watcher : engine::Component {
    std::vector<std::string>* log;
    void onFrame() override { log->push_back("frame"); }
  };
  h.button("Go", *h.canvas, {0, 0});
  auto& w = h.e.createObject("Watcher").addComponent<Watcher>();
  w.log = &h.clicks;
  h.e.tick(1.0f / 60.0f);
  h.clicks.clear();
  h.tap({0, 0});
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"Go", "frame"}));
}

TEST(Dispatch, AnOverlayCanvasTakesThePointerAndTheBackKeyFromEverythingBeneath) {
  Harness h;
  // What the rest of the frame sees, as the board's touch handler and the back-key handlers would.
  struct Reader : engine::Component {
    int downs = 0, backs = 0;
    void onFrame() override {
      downs += engine().input().pointerWentDown();
      backs += engine().input().backKeyWentDown();
    }
  };
  auto& reader = h.e.createObject("Reader").addComponent<Reader>();
  h.button("Board", *h.canvas, {0, 0});
  GameObject& ad = h.e.createObject("AdOverlay");
  ad.addComponent<engine::Canvas>().sortingOrder = 1000;
  h.button("Close", ad, {400, 800}, {120, 120});

  h.tap({0, 0});  // on the ad, over the button beneath
  h.back();
  h.tap({400, 800});
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"Close"}));  // the overlay's own control still works
  EXPECT_EQ(reader.downs, 0);
  EXPECT_EQ(reader.backs, 0);

  h.e.destroy(ad);
  h.e.tick(1.0f / 60.0f);
  h.tap({0, 0});
  h.back();
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"Close", "Board"}));
  EXPECT_EQ(reader.downs, 1);
  EXPECT_EQ(reader.backs, 1);
}

// A horizontal scroll area 800 wide at the centre, its content three times as wide, and a button
// in the content that sticks out past the viewport's left edge (-450 .. -250).
struct ScrollHarness : Harness {
  ScrollHarness() {
    GameObject& view = box("View", *canvas, {0, 0}, {800, 400});
    view.addComponent<engine::Image>();
    scroll = &view.addComponent<engine::ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    GameObject& content = box("Content", view, {0, 0}, {2400, 400});
    scroll->content = &content;
    scroll->setHorizontalNormalizedPosition(0.0f);
    item = &button("Item", content, {-1150, 0});
    e.tick(1.0f / 60.0f);
  }
  engine::ScrollRect* scroll = nullptr;
  Button* item = nullptr;
};

TEST(ScrollDispatch, ADragMovesTheContentAndDropsThePress) {
  ScrollHarness h;
  const float before = h.scroll->gameObject().findChild("Content")->localPosition().x;
  h.down({-300, 0});  // on the item
  EXPECT_TRUE(h.item->pressed);
  h.hold({-310, 0});  // within the threshold: still a press
  EXPECT_TRUE(h.item->pressed);
  EXPECT_FALSE(h.dispatch->dragging());
  h.hold({-500, 0});
  EXPECT_TRUE(h.dispatch->dragging());
  EXPECT_TRUE(h.scroll->dragging());
  EXPECT_FALSE(h.item->pressed);
  h.hold({-700, 0});
  const float after = h.scroll->gameObject().findChild("Content")->localPosition().x;
  EXPECT_NEAR(after - before, -400.0f, 1.0f);  // followed the pointer from the down point
  h.up({-700, 0});
  EXPECT_FALSE(h.scroll->dragging());
  EXPECT_TRUE(h.clicks.empty());
}

TEST(ScrollDispatch, ContentOutsideTheViewportTakesNoPointer) {
  ScrollHarness h;
  // The item's right part lies inside the viewport; a tap left of the viewport's edge, where the
  // item is clipped away, clicks nothing.
  h.tap({-420, 0});
  EXPECT_TRUE(h.clicks.empty());
  h.tap({-350, 0});
  EXPECT_EQ(h.clicks, (std::vector<std::string>{"Item"}));
}

}  // namespace
