// The contents of a gold shop panel.
#include "services/shop_panel.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/gold_update_text.h"
#include "services/iap_panel.h"
#include "services/platform/purchase_store.h"
#include "services/platform/service_platform.h"

namespace services {
namespace {

// Builds the shop's controls under a given panel: a grid of pack buttons, two across, and below it
// the line for the last pack. fillShopPanel adds the IAPPanel first because the buttons' handlers
// call it, then looks up each pack with productOf and lays out the labels through text. Prices and
// amounts are read once here, so a store set later does not alter a panel already filled.
constexpr int kPacks = 6;
constexpr engine::Vec2 kPackSize{390.0f, 250.0f};
// Column centres 410 apart leave 20 between buttons 390 wide; rows 280 apart leave 30 between
// buttons 250 high.
constexpr float kColumnX = 205.0f;
constexpr float kRowStep = 280.0f;

engine::Text& text(engine::Engine& e, engine::GameObject& parent, std::string name, std::string value,
                   engine::Vec2 at, engine::Vec2 size, float fontSize, engine::Color color) {
  auto& t = engine::addUiBox(e, parent, std::move(name), at, size).addComponent<engine::Text>();
  t.text = std::move(value);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

// Gives null both without a store and when the store lists no such name; the caller then falls
// back to plain labels.
const StoreProduct* productOf(int pack) {
  const auto& store = platform().purchases;
  if (!store) return nullptr;
  const std::string name = "Gold" + std::to_string(pack);
  for (const StoreProduct& p : store->products())
    if (p.productName == name) return &p;
  return nullptr;
}

}  // namespace

IAPPanel& fillShopPanel(engine::Engine& e, engine::GameObject& panel, const ShopLook& look) {
  auto& iap = panel.addComponent<IAPPanel>();
  IAPPanel* shop = &iap;
  for (int pack = 1; pack <= kPacks; ++pack) {
    // Pack 4 gives column 1, row 1, so it sits at x 205 and, with the default top of 330, y 50.
    const int column = (pack - 1) % 2, row = (pack - 1) / 2;
    const engine::Vec2 at{column == 0 ? -kColumnX : kColumnX, look.top - kRowStep * static_cast<float>(row)};
    engine::GameObject& b = engine::addUiBox(e, panel, "btnGold" + std::to_string(pack), at, kPackSize);
    auto& face = b.addComponent<engine::Image>();
    face.sprite = look.buttonSprite;
    face.color = look.face;
    b.addComponent<engine::Button>().bind([shop](int n) { shop->Buy(n); }, pack);

    const StoreProduct* product = productOf(pack);
    auto& coin = engine::addUiBox(e, b, "Coin", {-120.0f, 40.0f}, {70.0f, 70.0f}).addComponent<engine::Image>();
    coin.sprite = look.coinSprite;
    coin.color = look.gold;
    auto& amount = text(e, b, "txtValue", product ? std::to_string(product->value) : "Pack " + std::to_string(pack),
                        {35.0f, 40.0f}, {260.0f, 90.0f}, 60.0f, look.text);
    amount.bold = true;
    text(e, b, "txtPrice", product ? product->price : "", {0.0f, -60.0f}, {340.0f, 70.0f}, 44.0f, look.text);
  }

  // With the default top the third row is centred at -230 and ends at -355, so this line sits at
  // -425.
  const float below = look.top - kRowStep * 2.0f - kPackSize.y / 2.0f - 70.0f;
  // The caption ends just left of the centre, the amount starts just right of it.
  text(e, panel, "txtLastPackCaption", "Last pack:", {-160.0f, below}, {320.0f, 70.0f}, 42.0f, look.text).alignment =
      engine::Alignment::MiddleRight;
  engine::Text& last = text(e, panel, "txtGoldBought", "0", {150.0f, below}, {260.0f, 70.0f}, 48.0f, look.gold);
  last.alignment = engine::Alignment::MiddleLeft;
  last.bold = true;
  last.gameObject().addComponent<GoldUpdateText>();
  return iap;
}

}  // namespace services
