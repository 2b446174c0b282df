// Gold purchases on the local purchase package and the shipped product file: pack numbers, the
// confirmation dialog, the gold credited and the Gold event posted.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "menus/event_dispatcher.h"
#include "progress/storage_local.h"
#include "services/iap_panel.h"
#include "services/platform/purchase_store.h"
#include "services/purchaser.h"

namespace {

using Assets::Scripts::Singleton::StorageLocal;

// Keeps the amounts of the Gold events in the order they arrive. The cast throws if the payload is
// not exactly a 32-bit integer, so the payload's type is tested along with its value.
struct GoldListener {
  std::vector<std::int32_t> posted;
  void onGold(const std::any& payload) { posted.push_back(std::any_cast<std::int32_t>(payload)); }
};

class PurchaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEchoToStderr(false);
    // The storage and the purchaser are singletons that live across tests; without these resets
    // the gold of one test would carry into the next.
    StorageLocal::resetForTesting();
    Ads::Purchaser::resetForTesting();
    products = services::loadProducts(std::string(PUSHERS_SOURCE_DIR) + "/" + PUSHERS_PRODUCTS_FILE);
    store = std::make_shared<services::PurchaseStore>(products);
    Ads::Purchaser* purchaser = Ads::Purchaser::Instance();
    // Must be set before the first tick, in which the purchaser starts and initializes its store.
    // The panel gets the same store, so a purchase it requests reaches the one that was
    // initialized.
    purchaser->store = store;
    panel = &engine.createObject("ShopPanel").addComponent<IAPPanel>();
    panel->store = store;
    EventDispatcher::Instance()->RegisterListener(EventID::Gold, EventCallback(listener, &GoldListener::onGold));
    engine.tick(0.02f);
    // A known balance, so that a purchase can be checked as 100 plus the pack's value.
    StorageLocal::Instance()->SetGold(100);
  }
  std::int32_t gold() { return StorageLocal::Instance()->GetGold(); }
  // Reads the expected gold from the product file, so the tests hold when a pack's value is
  // changed. An unknown name gives -1, which no valid product has, so the comparison fails.
  std::int32_t valueOf(const char* name) const {
    for (const auto& p : products)
      if (p.productName == name) return p.value;
    return -1;
  }

  engine::Engine engine;
  std::vector<services::StoreProduct> products;
  std::shared_ptr<services::PurchaseStore> store;
  IAPPanel* panel = nullptr;
  GoldListener listener;
};

TEST_F(PurchaseTest, TheShippedFileOffersSixConsumablePacksInOrder) {
  ASSERT_EQ(products.size(), 6u);
  for (std::size_t i = 0; i < products.size(); ++i) {
    EXPECT_EQ(products[i].productName, "Gold" + std::to_string(i + 1));
    EXPECT_EQ(products[i].productType, services::ProductType::Consumable);
    EXPECT_GT(products[i].value, 0);
  }
}

TEST_F(PurchaseTest, PackNumbersOutsideOneToSixRequestNothing) {
  // Both neighbours of the valid range and a negative number. The dialog is checked after each
  // call, so a failure names the number that opened it.
  for (int idex : {0, 7, -1}) {
    panel->Buy(idex);
    EXPECT_FALSE(store->dialogOpen()) << idex;
  }
  EXPECT_EQ(gold(), 100);
  EXPECT_TRUE(listener.posted.empty());
}

// The gold is credited only after the dialog's buy button is clicked, and the event carries the
// amount added, not the new balance.
TEST_F(PurchaseTest, ABoughtGold3AddsItsValueAndPostsThatAmount) {
  panel->Buy(3);
  ASSERT_TRUE(store->dialogOpen());
  EXPECT_EQ(gold(), 100);  // nothing until the player confirms
  ASSERT_TRUE(store->buyButton()->click());
  engine.tick(0.02f);
  EXPECT_EQ(gold(), 100 + valueOf("Gold3"));
  EXPECT_EQ(listener.posted, std::vector<std::int32_t>{valueOf("Gold3")});
  EXPECT_FALSE(store->dialogOpen());
}

// Goes through both ways a purchase can fail once the dialog is open: the player cancels, or
// confirms and the payment is refused.
TEST_F(PurchaseTest, ACancelledOrDeclinedPurchaseLogsAndGrantsNothing) {
  engine::LogCapture log;
  panel->Buy(2);
  ASSERT_TRUE(store->cancelButton()->click());
  EXPECT_TRUE(log.contains("Buy product failed: purchase cancelled by the player"));
  // Set after the first purchase has ended, so that the cancel message above cannot come from a
  // declined payment.
  store->failPurchases = true;
  panel->Buy(6);
  ASSERT_TRUE(store->buyButton()->click());
  EXPECT_TRUE(log.contains("Buy product failed: payment declined"));
  EXPECT_EQ(gold(), 100);
  EXPECT_TRUE(listener.posted.empty());
}

TEST_F(PurchaseTest, ANonConsumableProductGrantsNothing) {
  // A copy, so the fixture's store and its product list keep the shipped types.
  auto other = products;
  other[0].productType = services::ProductType::NonConsumable;
  panel->store = std::make_shared<services::PurchaseStore>(other);
  // The purchaser only starts the fixture's store, so this one is initialized by hand; otherwise
  // the purchase would end as "store not initialized" before its type mattered.
  panel->store->Initialize(nullptr);
  panel->Buy(1);
  ASSERT_TRUE(panel->store->buyButton()->click());
  EXPECT_EQ(gold(), 100);
  EXPECT_TRUE(listener.posted.empty());
}

TEST_F(PurchaseTest, AFailedStartLogsTheMessageWithoutASeparator) {
  engine::LogCapture log;
  auto broken = std::make_shared<services::PurchaseStore>(products);
  broken->failInitialize = true;
  engine::GameObject& o = engine.createObject("Purchaser2");
  // A second purchaser with its own store, which is set before the tick that starts it.
  o.addComponent<Ads::Purchaser>().store = broken;
  engine.tick(0.02f);
  // The reason follows the fixed text directly, with no space or colon between them.
  EXPECT_TRUE(log.contains("Error occurredstore unavailable"));
  // The failed start leaves this store uninitialized, so buying from it ends at once with a log
  // line.
  panel->store = broken;
  panel->Buy(1);
  EXPECT_TRUE(log.contains("Buy product failed: store not initialized"));
}

TEST_F(PurchaseTest, CloseHidesThePanel) {
  panel->onCloseIAP();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST(ProductFile, FaultsNameTheSource) {
  // Text that is not complete JSON is reported as the same exception type as a faulty product.
  EXPECT_THROW(services::parseProducts("{", "p.json"), std::runtime_error);
  try {
    services::parseProducts(R"({"products":[{"productName":"Gold9","storeId":"x","productType":"Consumable",
                                 "price":"1","value":1}]})",
                            "p.json");
    // Reached only when the unknown name was accepted.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("p.json: unknown product 'Gold9'"), std::string::npos);
  }
  // The gold a pack grants is a whole number in 1..1,000,000; a value out of an int's range must
  // not be narrowed at all.
  const auto withValue = [](const std::string& value) {
    // The value goes in as raw JSON text, so that 1e30 or 2.5 reaches the parser as a number and
    // not as a C++ value already converted.
    return R"({"products":[{"productName":"Gold1","storeId":"x","productType":"Consumable","price":"1","value":)" +
           value + "}]}";
  };
  // Includes the neighbours of both ends, 0 and 1000001. 4294967296 is 2 to the 32nd, which would
  // become 0 if it were narrowed to 32 bits before the check.
  for (const char* bad : {"1e30", "0", "-500", "1000001", "2.5", "4294967296"}) {
    try {
      services::parseProducts(withValue(bad), "p.json");
      ADD_FAILURE() << "value " << bad << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("p.json: the value of Gold1 is"), std::string::npos) << e.what();
    }
  }
  // Both ends of the range are accepted.
  EXPECT_EQ(services::parseProducts(withValue("1000000"), "p.json").at(0).value, 1000000);
  EXPECT_EQ(services::parseProducts(withValue("1"), "p.json").at(0).value, 1);
}

}  // namespace
