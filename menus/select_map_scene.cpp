// The selection scene "SelectMap".
#include "menus/select_map_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/button_templates.h"
#include "menus/control_selected_mode.h"
#include "menus/gold_instant_anim.h"
#include "menus/gold_instant_rise.h"
#include "menus/menu_pictures.h"
#include "menus/scroll_rect_snap_script.h"
#include "menus/ui_build.h"
#include "services/scene_services.h"
#include "services/shop_panel.h"

namespace menus {
namespace {

using engine::GameObject;
using engine::Vec2;

// The scroll area with its content and page scroller; the content starts on the first page of
// the difficulty list.
GameObject& scrollArea(engine::Engine& e, GameObject& canvas) {
  // The view is a child of the canvas and the content a child of the view, so the content moves
  // inside the window while the window itself stays in place.
  GameObject& view = uiBox(e, canvas, "Scroll View", {0.0f, 40.0f}, {kViewportWidth, kViewportHeight});
  view.addComponent<engine::Image>().color = {1.0f, 1.0f, 1.0f, 0.04f};
  auto& scroll = view.addComponent<engine::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  // The page scroller takes the ScrollRect from its own object when it starts and throws
  // std::logic_error without one, so both components belong on the view. With vertical scrolling
  // off above, only the horizontal axis ever eases.
  view.addComponent<ScrollRectSnapScript>();

  GameObject& content = uiFill(e, view, "ContainsContent");
  content.getComponent<engine::UiRect>()->sizeDelta = {1250.0f, 0.0f};
  // 625 is half of the 1250 width set on the line before; change the two together.
  content.setLocalPosition({625.0f, 0.0f, 0.0f});
  auto& grid = content.addComponent<engine::GridLayout>();
  grid.constraint = engine::GridSettings::Constraint::FixedRowCount;
  grid.startCorner = engine::GridSettings::Corner::UpperLeft;
  grid.childAlignment = engine::Alignment::UpperLeft;
  // The value is (1000 - 900) / 2 = 50, with 1000 from kViewportHeight, so another window or row
  // height needs another padding.
  grid.padding.top = 50.0f;  // the rows (900 high on every page) sit in the middle of the window
  scroll.content = &content;
  return content;
}

}  // namespace

void registerSelectMap(engine::Engine& engine) {
  // The templates are registered once, along with the scene, and not again on each build. The
  // builder is only handed over here; it does not run yet.
  registerButtonTemplates(engine);
  engine.registerScene("SelectMap", buildSelectMap);
}

void buildSelectMap(engine::Engine& e) {
  services::addSceneServices(e);
  menuCamera(e);
  auto& c = e.createObject("ControlSelectedMode").addComponent<ControlSelectedMode>();
  // The click handlers below copy this pointer, so they remain usable after the function returns
  // for as long as the component lives.
  ControlSelectedMode* s = &c;
  // Only the template paths are stored. The grid gets no buttons in this function and leaves it
  // empty.
  c.btnAdd.path = std::string(kBtnAddPath);
  c.btnSelectedLevel.path = std::string(kBtnSelectedLevelPath);
  for (std::string_view face : pictures::kCardBackgrounds) c._ImageButtonSelect.emplace_back(face);

  // Children made later lie over earlier ones, so the order of the blocks below is also the
  // stacking order: page, gold change, dialogs, loading cover.
  GameObject& canvas = canvasRoot(e, "Canvas");

  // Top bar: back, gold and shop, the page title.
  button(e, canvas, "btnBack", "Back", {-400.0f, 860.0f}, {220.0f, 110.0f}, [s] { s->ExitStartGame(); },
         pictures::kButtonSmall, {0.26f, 0.29f, 0.37f, 1.0f});
  image(e, canvas, "Coin", pictures::kCoin, {190.0f, 860.0f}, {64.0f, 64.0f}, kAccent);
  c.txtGold = &label(e, canvas, "txtGold", "0", {320.0f, 860.0f}, {190.0f, 80.0f}, 52.0f, kAccent,
                     engine::Alignment::MiddleLeft);
  c.txtGold->bold = true;
  button(e, canvas, "btnShop", "+", {470.0f, 860.0f}, {100.0f, 100.0f}, [s] { s->btnShopClick(); },
         pictures::kButtonSmall, kButtonGreen);
  c._txtTop = &label(e, canvas, "_txtTop", "Select difficulty", {0.0f, 690.0f}, {960.0f, 110.0f}, 68.0f);
  c._txtTop->bold = true;

  c.ContainsContent = &scrollArea(e, canvas);

  // Page indicator: five dots, the shown page's lit.
  for (int i = 0; i < 5; ++i) {
    // Steps of 80 from -160 give x = -160, -80, 0, 80 and 160, a row centred on the canvas.
    // Another number of dots needs another start value.
    const Vec2 at{-160.0f + 80.0f * static_cast<float>(i), -540.0f};
    image(e, canvas, "PageDot" + std::to_string(i + 1), pictures::kPageDot, at, {30.0f, 30.0f}, kMuted);
    // The lit dot is made after the plain one at the same place and covers it, so switching its
    // image on or off is enough to change the indicator.
    engine::Image& lit = image(e, canvas, "_ImgSelectedPage" + std::to_string(i + 1), pictures::kPageDotOn, at,
                               {30.0f, 30.0f}, kPaper);
    lit.enabled = i == 0;
    // The list is in page order and counts from 0, while the object names count from 1: entry 0 is
    // _ImgSelectedPage1.
    c._ImgSelectedPage.push_back(&lit);
  }

  // The rewarded-video button with the count of videos left.
  GameObject& video = button(e, canvas, "btnWatchVideo", "Watch a video: +250 gold", {0.0f, -720.0f},
                             {700.0f, 140.0f}, [s] { s->WatchVideo(); }, pictures::kButton,
                             kButtonViolet);
  // Positions are relative to the 700 by 140 button, so (330, 55) lies near its upper right corner
  // (350, 70). The count comes after the coin, at the same place, to be drawn on it.
  image(e, video, "Badge", pictures::kCoin, {330.0f, 55.0f}, {80.0f, 80.0f}, kAccent);
  c._txtCountWatchVideo = &label(e, video, "_txtCountWatchVideo", "0", {330.0f, 55.0f}, {80.0f, 80.0f}, 38.0f, kInk);
  c._txtCountWatchVideo->bold = true;
  c.btnWatchVideo = &video;

  // The gold change: rises and hides itself; under the dialogs, so that a shop opened while it
  // still shows covers it.
  GameObject& change = uiBox(e, canvas, "GoldInstantPanel", {0.0f, 560.0f}, {420.0f, 120.0f});
  change.addComponent<engine::Image>().color = {0.16f, 0.18f, 0.24f, 0.92f};
  c._txtSubOrAdd = &label(e, change, "_txtSubOrAdd", "+", {-120.0f, 0.0f}, {70.0f, 100.0f}, 64.0f, kAccent);
  c._txtGoldInstant = &label(e, change, "_txtGoldInstant", "0", {10.0f, 0.0f}, {190.0f, 100.0f}, 64.0f, kAccent);
  c._txtSubOrAdd->bold = c._txtGoldInstant->bold = true;
  image(e, change, "Coin", pictures::kCoin, {150.0f, 0.0f}, {70.0f, 70.0f}, kAccent);
  change.addComponent<GoldInstantAnim>();
  change.addComponent<GoldInstantRise>();
  // The panel starts switched off; the controller keeps the pointer below to be able to show it.
  change.setActive(false);
  c.GoldInstantPanel = &change;

  GameObject& offer = panel(e, canvas, "WatchVideoPanel", "Free gold", {820.0f, 620.0f});
  label(e, offer, "Body", "Watch a short video to earn 250 gold?", {0.0f, 40.0f}, {720.0f, 160.0f}, 46.0f);
  dialogKeys(offer, &button(e, offer, "btnYes", "Watch", {-180.0f, -180.0f}, {300.0f, 120.0f},
                            [s] { s->BtnWatchVideoClick(); }));
  button(e, offer, "btnNo", "No", {180.0f, -180.0f}, {300.0f, 120.0f}, [s] { s->btnWatchVideoClickNo(); });
  c.WatchVideoPanel = &offer;

  GameObject& shop = panel(e, canvas, "ShopPanel", "Gold shop", {920.0f, 1300.0f});
  services::fillShopPanel(e, shop);
  // Within the 1300 high panel the button reaches from -600 to -480, which leaves 50 above the
  // lower edge at -650. The shop's own contents have to end above it.
  dialogKeys(shop, &button(e, shop, "btnClose", "Close", {0.0f, -540.0f}, {320.0f, 120.0f},
                           [s] { s->btnExitShopClick(); }));
  c.ShopPanel = &shop;

  // Loading, over everything.
  GameObject& loading = uiBox(e, canvas, "Loadingpn", {0.0f, 0.0f}, {1080.0f, 1920.0f});
  auto& cover = loading.addComponent<engine::Image>();
  cover.sprite = std::string(pictures::kPanel);
  cover.color = kBackdrop;
  label(e, loading, "Text", "Loading...", {0.0f, 0.0f}, {800.0f, 120.0f}, 72.0f).bold = true;
  // The cover spans 1080 by 1920 and would hide the whole page if it started active.
  loading.setActive(false);
  c.Loadingpn = &loading;
}

}  // namespace menus
