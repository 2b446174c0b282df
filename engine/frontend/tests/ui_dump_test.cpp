// The UI dump: what is shown (in drawing order, with texts, fills, colours and button looks),
// what is hidden, the boxes in canvas units and in window points, and the world's sprites where
// a pointer would find them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/ui_dump.h"
#include "engine/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

// Adds a child with a UiRect and returns it, so the caller can chain a component on the result. As
// used here, `at` runs from the parent's centre to the child's centre: WinPanel at (0, 0) sits in
// the middle of the canvas.
GameObject& ui(engine::Engine& e, const char* name, GameObject& parent, Vec2 at, Vec2 size) {
  GameObject& o = e.createObject(name, &parent);
  auto& r = o.addComponent<engine::UiRect>();
  r.sizeDelta = size;
  r.setAnchoredPosition(at);
  return o;
}

// Matches the whole path, not a part of it. The result points into `list`, so the parsed dump must
// outlive it; a missing path gives nullptr.
const json* find(const json& list, const std::string& path) {
  for (const json& item : list)
    if (item["path"] == path) return &item;
  return nullptr;
}

TEST(UiDump, DescribesWhatIsShownAndWhere) {
  engine::Log::setEchoToStderr(false);
  engine::Engine e;
  GameObject& canvas = e.createObject("Canvas");
  canvas.addComponent<engine::Canvas>().sortingOrder = 2;
  GameObject& win = ui(e, "WinPanel", canvas, {0, 0}, {800, 800});
  win.addComponent<engine::Image>().sprite = "panel";
  GameObject& star = ui(e, "Star1", win, {-200, 100}, {100, 100});
  auto& starImage = star.addComponent<engine::Image>();
  // The channels differ from one another, so reading color[1] back as 0.8 also checks their order.
  starImage.color = {1, 0.8f, 0.2f, 1};
  starImage.fillMethod = engine::Image::FillMethod::Radial;
  starImage.setFillAmount(0.4f);
  GameObject& ok = ui(e, "btnOK", win, {0, -300}, {300, 100});
  ok.addComponent<engine::Image>();
  ok.addComponent<engine::Button>().interactable = false;
  ui(e, "Text", ok, {0, 0}, {300, 100}).addComponent<engine::Text>().text = "OK";
  GameObject& shop = ui(e, "ShopPanel", canvas, {0, 0}, {900, 900});
  ui(e, "Title", shop, {0, 400}, {800, 100}).addComponent<engine::Text>().text = "Gold shop";
  // Only the panel is switched off; Title's own flag is untouched, yet it must be listed as hidden
  // because its parent is.
  shop.setActive(false);

  GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.setPosition({2.5f, 4.0f, -10});
  // Half the visible height: 16 units over the canvas's 1920 pixels give the 120 pixels per unit
  // used in the last checks.
  cam.addComponent<engine::Camera>().orthographicSize = 8.0f;
  GameObject& pusher = e.createObject("PushUp 1");
  pusher.setTag("MACHINE");
  pusher.setPosition({1, 2, 0});
  pusher.addComponent<engine::Sprite>();
  // No frame is run before the dump, so the trigger's name must show as the state at once.
  pusher.addComponent<engine::Animator>().setTrigger("rotate");
  e.createObject("Plain").setPosition({3, 3, 0});  // no sprite: not listed

  // Both sizes have the same proportions, so the scale is exactly one half and no bars shift the
  // expected window points.
  const auto window = engine::frontend::Letterbox::fit({1080, 1920}, {540, 960});
  const json dump = json::parse(engine::frontend::uiDumpJson(e, window));

  const json& shown = dump["ui"];
  // WinPanel, Star1, btnOK and its Text; the canvas object gets no entry of its own. This is an
  // ASSERT because the indexing below needs the entries.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0]["path"], "Canvas/WinPanel");  // parents before children
  EXPECT_EQ(shown[3]["path"], "Canvas/WinPanel/btnOK/Text");
  EXPECT_EQ(shown[0]["canvasOrder"], 2);

  const json* s = find(shown, "Canvas/WinPanel/Star1");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ((*s)["image"]["fill"].get<float>(), 0.4f);
  EXPECT_EQ((*s)["image"]["fillMethod"], "radial");
  EXPECT_FLOAT_EQ((*s)["image"]["color"][1].get<float>(), 0.8f);
  // Canvas units from the lower-left corner: centre (540 - 200, 960 + 100), 100 x 100.
  EXPECT_EQ((*s)["box"], json::array({290.0, 1010.0, 100.0, 100.0}));
  // Window points, top-left corner, half scale: (290 / 2, (1920 - 1110) / 2).
  EXPECT_EQ((*s)["window"], json::array({145.0, 405.0, 50.0, 50.0}));

  const json* b = find(shown, "Canvas/WinPanel/btnOK");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["button"]["look"], "disabled");
  EXPECT_EQ((*b)["button"]["clickable"], false);
  EXPECT_EQ((*find(shown, "Canvas/WinPanel/btnOK/Text"))["text"]["text"], "OK");

  // Comparing whole arrays fixes the order too, and shows that nothing else is reported as hidden.
  EXPECT_EQ(dump["hidden"], json::array({"Canvas/ShopPanel", "Canvas/ShopPanel/Title"}));

  // Only the pusher has a Sprite, so neither the camera nor Plain may appear.
  ASSERT_EQ(dump["world"].size(), 1u);
  const json& w = dump["world"][0];
  EXPECT_EQ(w["tag"], "MACHINE");
  EXPECT_EQ(w["state"], "rotate");
  // 120 canvas pixels per unit, 60 window points: 1.5 units left of the window's centre (270) and
  // 2 units below it (480).
  EXPECT_NEAR(w["window"][0].get<float>(), 270.0f - 90.0f, 1e-3);
  // World y points up and window y down, so being 2 units below the camera adds 2 x 60 points.
  EXPECT_NEAR(w["window"][1].get<float>(), 480.0f + 120.0f, 1e-3);
  engine::Log::setEchoToStderr(true);
}

}  // namespace
