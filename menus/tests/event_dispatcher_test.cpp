// The event bus: creation and registration, callback identity, posting order and failures, the
// entries that empty lists leave, and a second dispatcher.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "menus/event_dispatcher.h"

namespace {

// Listeners that write what they receive into one shared journal.
struct Listener {
  std::string name;
  // The listeners share the fixture's journal and do not own it, so the order of entries shows the
  // order of calls across listeners.
  std::vector<std::string>* journal;
  void onEvent(const std::any& param) {
    // A post without a value writes the bare name, "a"; a post of 7 writes "a=7". The cast accepts
    // only an int, so any other payload would throw std::bad_any_cast.
    journal->push_back(name + (param.has_value() ? "=" + std::to_string(std::any_cast<int>(param)) : ""));
  }
  void other(const std::any&) { journal->push_back(name + ".other"); }
  void fail(const std::any&) { throw std::runtime_error(name + " failed"); }
};

// GoogleTest makes a new fixture for each test, so each starts with its own engine, an empty
// journal and no dispatcher.
class EventBus : public ::testing::Test {
protected:
  EventBus() { engine::Log::setEchoToStderr(false); }
  // The echo setting is shared by the whole process, so it is put back here, which also happens
  // when a test fails.
  ~EventBus() override { engine::Log::setEchoToStderr(true); }

  // Asks anew each time instead of keeping the pointer, because some tests end the registration.
  // The call creates a dispatcher when there is none.
  EventDispatcher& bus() { return *EventDispatcher::Instance(); }
  EventCallback on(Listener& l) { return EventCallback(l, &Listener::onEvent); }
  // Counts events that have a list, not callbacks: two callbacks for Gold are one entry.
  std::size_t entries() { return bus().listeners().size(); }

  engine::Engine engine;
  std::vector<std::string> journal;
  Listener a{"a", &journal}, b{"b", &journal};
};

TEST_F(EventBus, IsCreatedOnFirstUseOnAnObjectKeptAcrossScenes) {
  // Asking whether there is an instance must not create one, so this comes before the first
  // Instance().
  EXPECT_FALSE(EventDispatcher::HasInstance());
  EventDispatcher* first = EventDispatcher::Instance();
  EXPECT_TRUE(EventDispatcher::HasInstance());
  EXPECT_EQ(first->gameObject().name(), "Singleton - EventDispatcher");
  EXPECT_EQ(EventDispatcher::Instance(), first);
  first->RegisterListener(EventID::Gold, on(a));
  engine.registerScene("SelectMap", [](engine::Engine&) {});
  // After the load both the pointer and the earlier registration must still hold; the post shows
  // that the listener was kept too.
  engine.loadSceneNow("SelectMap");
  EXPECT_EQ(EventDispatcher::Instance(), first);
  first->PostEvent(EventID::Gold, 7);
  EXPECT_EQ(journal, std::vector<std::string>{"a=7"});
}

// Removal relies on this equality, since callers pass a newly made callback and not the one they
// registered.
TEST_F(EventBus, CallbacksAreEqualWhenTheyNameTheSameMethodOfTheSameObject) {
  EXPECT_EQ(on(a), on(a));
  EXPECT_FALSE(on(a) == on(b));
  EXPECT_FALSE(on(a) == EventCallback(a, &Listener::other));
  EXPECT_FALSE(on(a) == EventCallback());
  EXPECT_EQ(EventCallback(), EventCallback());
}

TEST_F(EventBus, TheSameCallbackTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RegisterListener(EventID::Gold, on(a));
  bus().PostEvent(EventID::Gold, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a=1", "a=1"}));
  journal.clear();
  bus().RemoveListener(EventID::Gold, on(a));  // a callback made anew
  bus().PostEvent(EventID::Gold, 2);
  EXPECT_EQ(journal, std::vector<std::string>{"a=2"});
}

// The list is a, b, a. Taking out the last a leaves a, b, while taking out the first would leave
// b, a, so the order after the removal tells the two apart.
TEST_F(EventBus, CallbacksRunInOrderAndRemovalTakesTheLastOccurrence) {
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RegisterListener(EventID::Gold, on(b));
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RegisterListener(EventID::None, EventCallback(b, &Listener::other));
  bus().PostEvent(EventID::Gold);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));
  journal.clear();
  bus().RemoveListener(EventID::Gold, on(a));
  bus().PostEvent(EventID::Gold, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a=3", "b=3"}));
  journal.clear();
  bus().PostEvent(EventID::None);
  EXPECT_EQ(journal, std::vector<std::string>{"b.other"});
}

// Removing the last callback leaves an empty list under the event. The next post drops it, and the
// post after that meets an event with no entry at all.
TEST_F(EventBus, AnEmptiedListLosesItsEntryAtTheNextPost) {
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RemoveListener(EventID::Gold, on(a));
  EXPECT_EQ(entries(), 1u) << "the entry stays until the next post";
  bus().PostEvent(EventID::Gold, 1);
  EXPECT_EQ(entries(), 0u);
  bus().PostEvent(EventID::Gold, 1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventBus, UnknownEventsAndCallbacksAreQuietlyIgnored) {
  engine::LogCapture log;
  bus().PostEvent(EventID::Gold, 500);          // nobody registered
  bus().RemoveListener(EventID::Gold, on(a));   // no entry: none is made
  // Neither the post nor the removal may add an entry for an event they do not find.
  EXPECT_EQ(entries(), 0u);
  bus().RegisterListener(EventID::Gold, on(b));
  bus().RemoveListener(EventID::Gold, on(a));   // never registered
  bus().RegisterListener(EventID::None, EventCallback());  // accepted; adds nothing to call
  bus().PostEvent(EventID::None);
  bus().PostEvent(EventID::Gold, 4);
  EXPECT_EQ(journal, std::vector<std::string>{"b=4"});
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventBus, AFailingCallbackStopsThePostAndReachesThePoster) {
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RegisterListener(EventID::Gold, EventCallback(b, &Listener::fail));
  bus().RegisterListener(EventID::Gold, on(a));
  EXPECT_THROW(bus().PostEvent(EventID::Gold, 5), std::runtime_error);
  // The second callback throws, so the third never runs and the journal holds a single "a=5".
  EXPECT_EQ(journal, std::vector<std::string>{"a=5"});
}

TEST_F(EventBus, APostCallsTheListAsItWasWhenItBegan) {
  struct SelfRemover {
    EventDispatcher* bus;
    std::vector<std::string>* journal;
    void onEvent(const std::any&) {
      journal->push_back("remover");
      // The callback takes itself off the list while the post is running. The listener after it
      // must still be called in this post, and the remover must be missing from the next one.
      bus->RemoveListener(EventID::Gold, EventCallback(*this, &SelfRemover::onEvent));
    }
  } remover{&bus(), &journal};
  bus().RegisterListener(EventID::Gold, EventCallback(remover, &SelfRemover::onEvent));
  bus().RegisterListener(EventID::Gold, on(a));
  bus().PostEvent(EventID::Gold, 6);
  EXPECT_EQ(journal, (std::vector<std::string>{"remover", "a=6"}));
  journal.clear();
  bus().PostEvent(EventID::Gold, 7);
  EXPECT_EQ(journal, std::vector<std::string>{"a=7"});
}

TEST_F(EventBus, ClearAllListenerForgetsEverything) {
  bus().RegisterListener(EventID::Gold, on(a));
  bus().RegisterListener(EventID::None, on(b));
  bus().ClearAllListener();
  EXPECT_EQ(entries(), 0u);
  bus().PostEvent(EventID::Gold, 1);
  bus().PostEvent(EventID::None, 1);
  EXPECT_TRUE(journal.empty());
}

// The duplicate marks its own object for destruction as soon as it is added. When it goes, the
// registration is cleared although the first dispatcher still exists, so the next Instance() makes
// a third one, without the earlier listeners.
TEST_F(EventBus, ASecondDispatcherRemovesItselfAndEmptiesTheRegistration) {
  EventDispatcher* first = EventDispatcher::Instance();
  first->RegisterListener(EventID::Gold, on(a));
  engine::GameObject& extra = engine.createObject("extra");
  extra.addComponent<EventDispatcher>();
  EXPECT_TRUE(extra.isBeingDestroyed());
  EXPECT_EQ(EventDispatcher::Instance(), first) << "the registered one stays until the duplicate is gone";
  engine.tick(0.02f);  // the duplicate is destroyed at the end of the frame
  EXPECT_FALSE(EventDispatcher::HasInstance());
  EventDispatcher* fresh = EventDispatcher::Instance();
  EXPECT_NE(fresh, first);
  EXPECT_TRUE(fresh->listeners().empty());
  fresh->PostEvent(EventID::Gold, 1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventBus, TheRegistrationEndsWithTheDispatchersObject) {
  EventDispatcher* first = EventDispatcher::Instance();
  engine.destroy(first->gameObject());
  // Destruction waits for the end of the frame, so the tick is needed before the registration is
  // gone.
  engine.tick(0.02f);
  EXPECT_FALSE(EventDispatcher::HasInstance());
  // Only a non-null result is checked: the first dispatcher no longer exists, and a new one might
  // get the same address.
  EXPECT_NE(EventDispatcher::Instance(), nullptr);
}

}  // namespace
