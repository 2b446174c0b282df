// The local purchase package.
#include "services/platform/purchase_store.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace services {
namespace {

// Sells products through a confirmation dialog built from engine objects. Initialize must succeed
// before BuyProduct will open a dialog; BuyProduct keeps the product and the callback, and a click
// on either button leads to answer, which removes the dialog and reports the outcome. One purchase
// can be pending at a time, and dialog_ is what marks it.
constexpr int kDialogOrder = 1100;  // above the advertisements too

engine::GameObject& box(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 size,
                        engine::Vec3 at) {
  engine::GameObject& o = e.createObject(name, &parent);
  o.addComponent<engine::UiRect>().sizeDelta = size;
  o.setLocalPosition(at);
  return o;
}

// The buttons are 300 wide; with x at -180 and 180 their centres lie 360 apart, which leaves a gap
// of 60.
engine::Button& button(engine::Engine& e, engine::GameObject& parent, const char* name, const char* text, float x) {
  engine::GameObject& o = box(e, parent, name, {300, 120}, {x, -150, 0});
  o.addComponent<engine::Image>().color = engine::Color{0.25f, 0.55f, 0.3f, 1.0f};
  auto& t = o.addComponent<engine::Text>();
  t.text = text;
  t.color = engine::Color::white();
  return o.addComponent<engine::Button>();
}

}  // namespace

PurchaseStore::PurchaseStore(std::vector<StoreProduct> products) : products_(std::move(products)) {}

PurchaseStore::~PurchaseStore() = default;

void PurchaseStore::Initialize(InitDone done) {
  // A failure leaves initialized_ as it was, so an earlier success still allows purchases.
  if (failInitialize || products_.empty()) {
    if (done) done(ResultStatus::Fail, failInitialize ? "store unavailable" : "no products configured", {});
    return;
  }
  initialized_ = true;
  if (done) done(ResultStatus::Success, "", products_);
}

void PurchaseStore::BuyProduct(ShopProductNames product, BuyDone done) {
  const std::string_view name = productName(product);
  const StoreProduct* found = nullptr;
  // The search runs to the end, so if a name is listed twice the last entry counts.
  for (const auto& p : products_)
    if (p.productName == name) found = &p;
  // Gives the callback a product to report when none is configured: only the name is filled in.
  StoreProduct unknown;
  unknown.productName = std::string(name);
  engine::Engine* e = engine::Engine::current();
  std::string refusal;
  // The first reason that applies is the one reported. Past these checks both `found` and `e` are
  // non-null.
  if (!initialized_) refusal = "store not initialized";
  else if (!found) refusal = "product not configured: " + std::string(name);
  else if (dialog_) refusal = "another purchase is under way";
  else if (!e) refusal = "no screen to confirm on";
  if (!refusal.empty()) {
    if (done) done(ResultStatus::Fail, refusal, found ? *found : unknown);
    return;
  }
  // A copy, so that the answer reports the product as it was when the dialog opened.
  pending_ = *found;
  done_ = std::move(done);

  engine::GameObject& root = e->createObject("PurchaseDialog");
  root.addComponent<engine::Canvas>().sortingOrder = kDialogOrder;
  // The dialog outlives a scene change, so a purchase under way can still be answered.
  e->keepAcrossSceneLoads(root);
  engine::GameObject& shade = box(*e, root, "Shade", {0, 0}, {0, 0, 0});
  auto& shadeRect = *shade.getComponent<engine::UiRect>();
  shadeRect.anchorMin = {0, 0}, shadeRect.anchorMax = {1, 1};
  shade.addComponent<engine::Image>().color = engine::Color{0, 0, 0, 0.6f};
  engine::GameObject& panel = box(*e, root, "Panel", {800, 500}, {0, 0, 0});
  panel.addComponent<engine::Image>().color = engine::Color{0.95f, 0.95f, 0.95f, 1.0f};
  engine::GameObject& question = box(*e, panel, "Question", {740, 200}, {0, 80, 0});
  question.addComponent<engine::Text>().text = "Buy " + found->productName + " (" + std::to_string(found->value) +
                                               " gold) for " + found->price + "?";
  buy_ = &button(*e, panel, "Buy", "Buy", -180);
  cancel_ = &button(*e, panel, "Cancel", "Cancel", 180);
  buy_->bind([this] { answer(true); });
  cancel_->bind([this] { answer(false); });
  dialog_ = &root;
}

// Ends the pending purchase. All of its state is cleared before the callback runs, so the callback
// may itself call BuyProduct without being refused as a second purchase.
void PurchaseStore::answer(bool bought) {
  if (auto* e = engine::Engine::current())
    if (auto* d = dialog_.get()) e->destroy(*d);
  dialog_ = {};
  buy_ = cancel_ = nullptr;
  // Copied out because pending_ is reset before the callback receives the product.
  const StoreProduct product = *pending_;
  pending_.reset();
  // Leaves done_ empty, so the callback runs once and a purchase begun inside it can store its
  // own.
  auto done = std::exchange(done_, nullptr);
  if (!done) return;
  if (!bought)
    done(ResultStatus::Fail, "purchase cancelled by the player", product);
  else if (failPurchases)
    done(ResultStatus::Fail, "payment declined", product);
  else
    done(ResultStatus::Success, "", product);
}

}  // namespace services
