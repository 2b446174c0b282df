// The gold counter label and the panel hider, in real scenes.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "menus/event_dispatcher.h"
#include "menus/gold_instant_anim.h"
#include "menus/gold_update_text.h"

namespace {

// The SelectMap scene builds one counter label and GameScene builds nothing, so loading GameScene
// is how a test takes the label away. The dispatcher is reached through a static Instance() and is
// not a member here. Entries in labels are not removed when a scene goes, so earlier pointers
// dangle after a reload.
class GoldCounter : public ::testing::Test {
protected:
  GoldCounter() {
    engine::Log::setEchoToStderr(false);
    engine.registerScene("SelectMap", [this](engine::Engine& e) { labels.push_back(&addLabel(e, "txtGold", "0")); });
    engine.registerScene("GameScene", [](engine::Engine&) {});
  }
  ~GoldCounter() override { engine::Log::setEchoToStderr(true); }

  static engine::Text& addLabel(engine::Engine& e, const char* name, const char* initial) {
    engine::GameObject& object = e.createObject(name);
    engine::Text& text = object.addComponent<engine::Text>();
    text.text = initial;
    object.addComponent<GoldUpdateText>();
    return text;
  }
  // Taking std::any instead of an integer lets the tests post payloads of the wrong type through
  // the same path.
  void post(std::any payload) { EventDispatcher::Instance()->PostEvent(EventID::Gold, payload); }

  engine::Engine engine;
  std::vector<engine::Text*> labels;
};

TEST_F(GoldCounter, EveryLiveCounterShowsThePostedAmount) {
  engine.loadSceneNow("SelectMap");
  // This label is built outside the scene's factory and starts at 120, so an unwanted write of "0"
  // at start-up would show.
  engine::Text& second = addLabel(engine, "txtGold2", "120");
  engine.tick(0.02f);  // the labels start and register
  EXPECT_EQ(labels[0]->text, "0") << "before the first post the text is what the scene set";
  EXPECT_EQ(second.text, "120");
  post(std::int32_t{500});
  EXPECT_EQ(labels[0]->text, "500");
  EXPECT_EQ(second.text, "500");
  post(std::int32_t{-3});
  EXPECT_EQ(second.text, "-3");
}

TEST_F(GoldCounter, ALabelGoneWithItsSceneReceivesNoMorePosts) {
  engine.loadSceneNow("SelectMap");
  engine.tick(0.02f);
  ASSERT_EQ(EventDispatcher::Instance()->listeners().at(EventID::Gold).size(), 1u);
  engine.loadSceneNow("GameScene");
  EXPECT_TRUE(EventDispatcher::HasInstance()) << "the bus outlives the scene";
  EXPECT_TRUE(EventDispatcher::Instance()->listeners().at(EventID::Gold).empty());
  post(std::int32_t{500});  // would reach a destroyed label if it had stayed registered
  engine.loadSceneNow("SelectMap");
  engine.tick(0.02f);
  post(std::int32_t{42});
  // The second load appended a new label. labels[0] still points at the destroyed one and must not
  // be read.
  EXPECT_EQ(labels.back()->text, "42");
  EXPECT_EQ(EventDispatcher::Instance()->listeners().at(EventID::Gold).size(), 1u);
}

TEST_F(GoldCounter, APayloadThatIsNotAnIntegerFailsToThePoster) {
  engine.loadSceneNow("SelectMap");
  engine.tick(0.02f);
  EXPECT_THROW(post(std::any()), std::invalid_argument);
  EXPECT_THROW(post(std::string("500")), std::invalid_argument);
  // long is a different type from std::int32_t even where both have 32 bits, and std::any matches
  // the exact type, so no conversion takes place.
  EXPECT_THROW(post(500L), std::invalid_argument);
  EXPECT_EQ(labels[0]->text, "0");
}

TEST_F(GoldCounter, ALabelObjectWithoutTextFailsOnPost) {
  // Without a Text the component still starts and registers during the tick; the fault surfaces
  // when a post reaches it.
  engine.createObject("bare").addComponent<GoldUpdateText>();
  engine.tick(0.02f);
  EXPECT_THROW(post(std::int32_t{1}), std::logic_error);
}

TEST(GoldInstantAnim, DisableThisPanelHidesItsObject) {
  engine::Engine engine;
  engine::GameObject& panel = engine.createObject("GoldChangePanel");
  engine::GameObject& child = engine.createObject("amount", &panel);
  GoldInstantAnim& anim = panel.addComponent<GoldInstantAnim>();
  anim.DisableThisPanel();
  EXPECT_FALSE(panel.activeSelf());
  // The child's own flag is not touched. It is inactive because its parent is.
  EXPECT_FALSE(child.activeInHierarchy());
}

}  // namespace
