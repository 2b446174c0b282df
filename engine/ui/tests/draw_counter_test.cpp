// The engine's draw counter: every change to what the front end draws raises it, an assignment of
// the value already held and a frame in which nothing changed do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using namespace engine;

// One object of each widget, made in a first frame that is then over.
struct Widgets {
  // The text, image, button and scroll area share one object under the canvas, while the sprite,
  // line and animator share one in the world. Two frames are run at the end so that whatever
  // creation and starting add to the counter is over before a test reads it.
  Widgets() {
    GameObject& canvasObject = e.createObject("Canvas");
    canvas = &canvasObject.addComponent<Canvas>();
    GameObject& o = e.createObject("Widget", &canvasObject);
    rect = &o.addComponent<UiRect>();
    text = &o.addComponent<Text>();
    image = &o.addComponent<Image>();
    button = &o.addComponent<Button>();
    scroll = &o.addComponent<ScrollRect>();
    GameObject& w = e.createObject("Piece");
    sprite = &w.addComponent<Sprite>();
    line = &w.addComponent<LineRenderer>();
    animator = &w.addComponent<Animator>();
    camera = &e.createObject("Camera").addComponent<Camera>();
    piece = &w;
    e.run(2, 1.0f / 60.0f);
  }
  // The engine owns the objects, and the pointers below only look into it. They are set in the
  // constructor body, after the engine has been built, and hold as long as this struct lives.
  Engine e;
  Canvas* canvas;
  UiRect* rect;
  Text* text;
  Image* image;
  Button* button;
  ScrollRect* scroll;
  Sprite* sprite;
  LineRenderer* line;
  Animator* animator;
  Camera* camera;
  GameObject* piece;
};

// A named edit of a fresh set of widgets; the name identifies the failing row.
struct Change {
  const char* name;
  std::function<void(Widgets&)> apply;
};

// Each row has to assign something other than the starting value, because an equal value does not
// count as a change. The sprite, for example, starts white and 1 x 1, so the rows give it black
// and 0.5 x 0.5. When a default changes, the row that happens to assign the new default must
// change too.
TEST(DrawCounter, EveryDrawnChangeRaisesIt) {
  const std::vector<Change> changes = {
      {"text", [](Widgets& w) { w.text->text = "Moves:1"; }},
      {"text colour", [](Widgets& w) { w.text->color = Color::white(); }},
      {"font size", [](Widgets& w) { w.text->fontSize = 52.0f; }},
      {"alignment", [](Widgets& w) { w.text->alignment = Alignment::UpperLeft; }},
      {"bold", [](Widgets& w) { w.text->bold = true; }},
      {"text hidden", [](Widgets& w) { w.text->enabled = false; }},
      {"picture", [](Widgets& w) { w.image->sprite = "star"; }},
      {"image colour", [](Widgets& w) { w.image->color = Color{1, 1, 1, 0.5f}; }},
      {"image hidden", [](Widgets& w) { w.image->enabled = false; }},
      {"fill", [](Widgets& w) { w.image->setFillAmount(0.5f); }},
      {"fill method", [](Widgets& w) { w.image->fillMethod = Image::FillMethod::Radial; }},
      {"pressed", [](Widgets& w) { w.button->pressed = true; }},
      {"focused", [](Widgets& w) { w.button->focused = true; }},
      {"greyed", [](Widgets& w) { w.button->interactable = false; }},
      {"pressed colour", [](Widgets& w) { w.button->pressedColor = Color::black(); }},
      {"size", [](Widgets& w) { w.rect->sizeDelta = Vec2{300, 80}; }},
      {"anchors", [](Widgets& w) { w.rect->anchorMax = Vec2{1, 1}; }},
      {"pivot", [](Widgets& w) { w.rect->pivot = Vec2{0, 0}; }},
      {"canvas order", [](Widgets& w) { w.canvas->sortingOrder = 3; }},
      {"viewport", [](Widgets& w) { w.scroll->viewport = w.piece; }},
      {"sprite colour", [](Widgets& w) { w.sprite->color = Color::black(); }},
      {"sprite size", [](Widgets& w) { w.sprite->size = Vec2{0.5f, 0.5f}; }},
      {"sprite shape", [](Widgets& w) { w.sprite->shape = Sprite::Shape::Circle; }},
      {"sprite order", [](Widgets& w) { w.sprite->sortingOrder = 2; }},
      {"line point", [](Widgets& w) { w.line->setPosition(1, {2, 0, 0}); }},
      {"line points", [](Widgets& w) { w.line->setPositions({{0, 0, 0}, {0, 3, 0}, {1, 3, 0}}); }},
      {"line colour", [](Widgets& w) { w.line->setColor(Color::black()); }},
      {"line width", [](Widgets& w) { w.line->width = 0.3f; }},
      {"animator state", [](Widgets& w) { w.animator->setTrigger("rotate"); }},
      {"camera background", [](Widgets& w) { w.camera->background = Color::black(); }},
      {"camera size", [](Widgets& w) { w.camera->orthographicSize = 6.0f; }},
      {"moved", [](Widgets& w) { w.piece->setLocalPosition({1, 0, 0}); }},
      {"hidden", [](Widgets& w) { w.piece->setActive(false); }},
      {"retagged", [](Widgets& w) { w.camera->gameObject().setTag("MainCamera"); }},
      {"destroyed", [](Widgets& w) { w.e.destroy(*w.piece); }},
      {"a component added", [](Widgets& w) { w.piece->addComponent<Sprite>(); }},
      {"an object made", [](Widgets& w) { w.e.createObject("New"); }},
  };
  for (const Change& c : changes) {
    // New widgets for each row keep the changes apart: a piece hidden or destroyed by one row
    // would otherwise alter what later rows do.
    Widgets w;
    const std::uint64_t before = w.e.drawVersion();
    c.apply(w);
    // No frame runs between the change and this reading, so the counter has to rise in the call
    // itself, not at the next update. That holds for destroying an object too. Only a rise is
    // asked for, as one call may raise the counter more than once.
    EXPECT_GT(w.e.drawVersion(), before) << c.name;
  }
}

TEST(DrawCounter, TheSameValueAndAQuietFrameLeaveItAlone) {
  Widgets w;
  const std::uint64_t before = w.e.drawVersion();
  // The explicit copy gives a separate string with the same characters, so the field has to
  // compare contents to see that nothing changed.
  w.text->text = std::string(w.text->text);
  w.image->color = w.image->color.value();
  // A new image is already full, a new button is not pressed, and "rotate" was never set on the
  // animator, so these calls repeat the state the widgets start in.
  w.image->setFillAmount(1.0f);
  w.button->pressed = false;
  w.rect->sizeDelta = w.rect->sizeDelta.value();
  // The line is handed its own points back, which is the same count with the same values.
  w.line->setPositions(w.line->positions());
  w.animator->resetTrigger("rotate");
  w.piece->setLocalPosition(w.piece->localPosition());
  // The frames are part of the check: a component that raised the counter in its per-frame work,
  // with nothing changed, would show up here.
  w.e.run(3, 1.0f / 60.0f);
  EXPECT_EQ(w.e.drawVersion(), before);
}

}  // namespace
