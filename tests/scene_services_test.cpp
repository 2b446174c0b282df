// The service objects as the three real scenes hold them, on the local advertising network and
// purchase package: one of each lives on across scene changes, the shops sell packs, the banner
// and rewarded videos reach the screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "board/game_controller.h"
#include "board/game_scene.h"
#include "board/piece_templates.h"
#include "engine/ui/text.h"
#include "menus/tests/menu_fixture.h"
#include "services/ads_manager.h"
#include "services/analytics_init.h"
#include "services/iap_panel.h"
#include "services/platform/ad_network.h"
#include "services/platform/purchase_store.h"
#include "services/platform/service_platform.h"
#include "services/purchaser.h"
#include "services/update_popup.h"

namespace {

using menus_test::child;
using menus_test::MenuFixture;
using menus_test::the;

// Fills this thread's service platform with the local network (quick loads, a one-second video, no
// test mode, so that the banner shows) and the shipped products; empties it after the engine is gone.
struct LocalPlatform {
  LocalPlatform() {
    services::AdNetworkSettings ads;
    ads.loadDelaySeconds = 0.05;
    ads.rewardedSeconds = 1.0f;
    ads.interstitialSeconds = 1.0f;
    services::ServicePlatform& p = services::platform();
    p = {};
    p.ads = std::make_shared<services::AdNetwork>(ads);
    p.adsTestMode = false;
    p.productionAds = {"app-unit", "interstitial-unit", "banner-unit", "reward-unit", "reward-interstitial-unit"};
    p.purchases = std::make_shared<services::PurchaseStore>(
        services::loadProducts((std::filesystem::path(PUSHERS_SOURCE_DIR) / "services/config/products.json").string()));
  }
  ~LocalPlatform() { services::platform() = {}; }
};

// The platform is made before the engine and goes after it (bases are built in order).
class SceneServices : public LocalPlatform, public MenuFixture {
protected:
  SceneServices() {
    board::registerPieceTemplates(engine.templates());
    board::registerGameScene(engine);  // the real puzzle scene in place of the fixture's stand-in
  }
  template <class T>
  std::size_t live() const {
    return engine.findObjectsOfType<T>(true).size();
  }
  // Runs frames until `done` or `seconds` of frames have run; true when done.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += menus_test::kFrame) {
      if (done()) return true;
      frames();
    }
    return done();
  }
  std::int32_t gold() { return store().GetGold(); }
  services::PurchaseStore& purchases() { return *services::platform().purchases; }
  services::AdNetwork& network() { return *services::platform().ads; }
};

TEST_F(SceneServices, OneOfEachServiceLivesOnAcrossEveryScene) {
  openStartScreen();
  AdsManager* ads = AdsManager::instance;
  ASSERT_NE(ads, nullptr);
  frames();
  AnalyticsInit* analytics = AnalyticsInit::instance;
  ASSERT_NE(analytics, nullptr);
  const Ads::Purchaser* purchaser = engine.findObjectOfType<Ads::Purchaser>();
  ASSERT_NE(purchaser, nullptr);

  for (const char* scene : {"SelectMap", "GameScene", "StartScene", "SelectMap", "StartScene"}) {
    engine.loadScene(scene);
    frames(3);
    ASSERT_EQ(engine.activeScene(), scene);
    EXPECT_EQ(live<AdsManager>(), 1u) << scene;
    EXPECT_EQ(live<AnalyticsInit>(), 1u) << scene;
    EXPECT_EQ(live<Ads::Purchaser>(), 1u) << scene;
    EXPECT_EQ(AdsManager::instance, ads) << scene;
    EXPECT_EQ(AnalyticsInit::instance, analytics) << scene;
    EXPECT_EQ(engine.findObjectOfType<Ads::Purchaser>(), purchaser) << scene;
  }
}

TEST_F(SceneServices, TheBannerComesUpAtTheBottomOnceLoaded) {
  openStartScreen();
  ASSERT_TRUE(runUntil([&] { return network().bannerObject() != nullptr; }, 2.0f));
  engine.loadScene("SelectMap");
  frames(3);
  EXPECT_NE(network().bannerObject(), nullptr) << "the banner stays up across scenes";
}

TEST_F(SceneServices, ARewardedVideoWatchedToTheEndOnTheSelectionScreenCredits250) {
  openSelection(true);
  ASSERT_TRUE(runUntil([&] { return AdsManager::instance->VideoAdsReady(); }, 2.0f));
  AdsManager::instance->clockMs = [this] { return static_cast<std::int64_t>(engine.time().realtime * 1000.0); };
  const int videosLeft = controller().CountWatch;
  ASSERT_TRUE(click("Canvas/btnWatchVideo"));
  ASSERT_TRUE(click("Canvas/WatchVideoPanel/btnYes"));
  ASSERT_TRUE(network().overlay().has_value());
  EXPECT_EQ(engine.time().timeScale, 0.0f);

  frames(70);  // the one-second video plays to its end
  engine::GameObject* close = &network().overlay()->close->gameObject();
  ASSERT_TRUE(click(*close));
  ASSERT_TRUE(runUntil([&] { return gold() == 250; }, 2.0f));
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(controller().CountWatch, videosLeft - 1);
  EXPECT_TRUE(at("Canvas/GoldInstantPanel").activeSelf());
}

TEST_F(SceneServices, ARewardedVideoLeftEarlyCreditsNothingAndPlayResumes) {
  openSelection(true);
  ASSERT_TRUE(runUntil([&] { return AdsManager::instance->VideoAdsReady(); }, 2.0f));
  ASSERT_TRUE(click("Canvas/btnWatchVideo"));
  ASSERT_TRUE(click("Canvas/WatchVideoPanel/btnYes"));
  ASSERT_TRUE(click(network().overlay()->close->gameObject()));
  ASSERT_TRUE(runUntil([&] { return engine.time().timeScale == 1.0f; }, 3.0f));
  EXPECT_EQ(gold(), 0);
}

// Both shops: a pack bought through the dialog credits its configured value, and the shop's label
// shows the amount the purchase posted.
TEST_F(SceneServices, EachShopSellsItsPacksThroughTheDialog) {
  struct Shop {
    const char* scene;
    const char* open;   // what shows the shop panel
    int pack;
    std::int32_t value;
  };
  for (const Shop& shop : {Shop{"SelectMap", "Canvas/btnShop", 3, 3500}, Shop{"GameScene", nullptr, 1, 500}}) {
    const std::int32_t before = gold();
    engine.loadScene(shop.scene);
    frames(3);
    engine::GameObject& panel = at("Canvas/ShopPanel");
    if (shop.open)
      ASSERT_TRUE(click(shop.open));
    else
      panel.setActive(true);
    frames();
    const std::string button = "Canvas/ShopPanel/btnGold" + std::to_string(shop.pack);
    EXPECT_EQ(the<engine::Text>(child(at(button), "txtValue")).text, std::to_string(shop.value)) << shop.scene;
    ASSERT_TRUE(click(button)) << shop.scene;
    ASSERT_TRUE(purchases().dialogOpen()) << shop.scene;
    ASSERT_TRUE(click(purchases().buyButton()->gameObject()));
    EXPECT_EQ(gold(), before + shop.value) << shop.scene;
    EXPECT_EQ(the<engine::Text>(at("Canvas/ShopPanel/txtGoldBought")).text, std::to_string(shop.value)) << shop.scene;
  }
}

TEST_F(SceneServices, ACancelledOrDeclinedPurchaseGrantsNothing) {
  engine.loadScene("SelectMap");
  frames(3);
  ASSERT_TRUE(click("Canvas/btnShop"));
  ASSERT_TRUE(click("Canvas/ShopPanel/btnGold2"));
  ASSERT_TRUE(click(purchases().cancelButton()->gameObject()));
  purchases().failPurchases = true;
  ASSERT_TRUE(click("Canvas/ShopPanel/btnGold2"));
  ASSERT_TRUE(click(purchases().buyButton()->gameObject()));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(the<engine::Text>(at("Canvas/ShopPanel/txtGoldBought")).text, "0");
}

TEST_F(SceneServices, TheStartScreenHoldsTheUpdateNoticeWithItsThreeButtonsBound) {
  openStartScreen();
  UpdatePopup* popup = UpdatePopup::instance;
  ASSERT_NE(popup, nullptr);
  engine::GameObject& notice = at("Canvas/PanelUpdate");
  EXPECT_EQ(popup->panelupdate.get(), &notice);
  EXPECT_FALSE(notice.activeSelf());
  ASSERT_NE(popup->title, nullptr);
  ASSERT_NE(popup->content, nullptr);
  for (const char* button : {"btnLater", "btnSkip", "btnUpdate"}) {
    notice.setActive(true);
    popup->_linkUpdate = "not a link";  // the update button opens nothing then
    ASSERT_TRUE(click(child(notice, button))) << button;
    EXPECT_FALSE(notice.activeSelf()) << button;
  }
}

}  // namespace
