// The single-instance base: finding or creating the one object, its log messages, survival across
// scene loads, the per-class quitting flag and the class-wide lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "progress/tests/store_fixture.h"

namespace singleton_test {

// A second class on the same base, to show that each class has its own state.
class Probe : public Assets::Scripts::Singleton::Singleton<Probe> {};

}  // namespace singleton_test

namespace {

using engine::LogLevel;
using singleton_test::Probe;

// Compared as a whole with the logged line, so any change to the creation message, spacing and
// quotes included, has to be made here too.
constexpr const char* kCreated =
    "[Singleton] An instance of Assets.Scripts.Singleton.StorageLocal is needed in the scene, so '(singleton) "
    "Assets.Scripts.Singleton.StorageLocal' was created to survive scene loads.";

// Each test asks for the instance itself and then reads the captured log, so the number of lines
// shows which path Instance() took: created, found in the scene, or refused.
class SingletonTest : public progress_test::StoreFixture {
protected:
  // Probe has class-wide state of its own, so it is put back before each test; otherwise one
  // test's outcome could depend on another that used Probe earlier.
  SingletonTest() { Probe::resetForTesting(); }
  engine::LogCapture log;
};

TEST_F(SingletonTest, FirstUseCreatesAnObjectThatSurvivesSceneLoads) {
  engine.registerScene("SelectMap", [](engine::Engine&) {});
  StorageLocal* first = StorageLocal::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "(singleton) Assets.Scripts.Singleton.StorageLocal");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, kCreated);

  // Dropping the creation message first means the emptiness check below speaks only for the second
  // call.
  log.clear();
  EXPECT_EQ(StorageLocal::Instance(), first);
  EXPECT_TRUE(log.lines().empty()) << "a second call logged";

  // The move count lives only in the object, so reading 4 after the scene load shows that the same
  // object survived and was not built anew.
  first->setMoves(4);
  engine.loadSceneNow("SelectMap");
  EXPECT_EQ(StorageLocal::Instance(), first);
  EXPECT_EQ(StorageLocal::Instance()->Moves(), 4);
  EXPECT_EQ(engine.findObjectsOfType<StorageLocal>().size(), 1u);
}

TEST_F(SingletonTest, AnObjectAlreadyInTheSceneIsUsed) {
  engine::GameObject& holder = engine.createObject("Storage");
  StorageLocal& placed = holder.addComponent<StorageLocal>();
  EXPECT_EQ(StorageLocal::Instance(), &placed);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, "[Singleton] Using instance already created: Storage");
}

TEST_F(SingletonTest, MoreThanOneInTheSceneIsReportedAndTheFirstIsUsed) {
  StorageLocal& a = engine.createObject("A").addComponent<StorageLocal>();
  engine.createObject("B").addComponent<StorageLocal>();
  EXPECT_EQ(StorageLocal::Instance(), &a);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text,
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
  EXPECT_EQ(engine.findObjectsOfType<StorageLocal>().size(), 2u) << "nothing is destroyed";
}

TEST_F(SingletonTest, DestroyingAnObjectOfTheClassStopsItForGood) {
  StorageLocal* s = StorageLocal::Instance();
  // A frame is run after destroy() so that the checks see the state once the destruction has gone
  // through.
  engine.destroy(s->gameObject());
  engine.tick(0.02f);
  log.clear();
  EXPECT_EQ(StorageLocal::Instance(), nullptr);
  EXPECT_EQ(StorageLocal::Instance(), nullptr);
  // Two refused calls give two warnings: the message is repeated on each call, not logged once.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text,
            "[Singleton] Instance 'Assets.Scripts.Singleton.StorageLocal' already destroyed on application quit. "
            "Won't create again - returning null.");
  EXPECT_TRUE(engine.findObjectsOfType<StorageLocal>().empty()) << "a new one was created";
  // Another class on the same base is not affected.
  EXPECT_NE(Probe::Instance(), nullptr);
  EXPECT_TRUE(log.contains("An instance of singleton_test.Probe is needed in the scene"));
}

TEST_F(SingletonTest, AnyDestroyedObjectOfTheClassSetsTheFlagEvenIfNotTheInstance) {
  StorageLocal* s = StorageLocal::Instance();
  engine::GameObject& stray = engine.createObject("stray");
  stray.addComponent<StorageLocal>();
  engine.destroy(stray);
  engine.tick(0.02f);
  // The instance itself is still alive here, yet the next call returns null: the flag outranks an
  // instance that is already known.
  EXPECT_FALSE(s->gameObject().isBeingDestroyed());
  EXPECT_EQ(StorageLocal::Instance(), nullptr);
}

TEST_F(SingletonTest, ThreadsAskingAtOnceGetOneObject) {
  constexpr int kThreads = 8;
  // A starting gate: each thread counts itself in and spins until all 8 have arrived, so the calls
  // to Instance() overlap. The thread count must match kThreads, or the spin would never end.
  std::atomic<int> ready{0};
  // Sized before the threads start, so each one writes its own element without a lock and nothing
  // is reallocated; the elements are read only after the joins.
  std::vector<StorageLocal*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      ++ready;
      while (ready < kThreads) {}
      seen[static_cast<std::size_t>(i)] = StorageLocal::Instance();
    });
  for (auto& t : threads) t.join();
  for (StorageLocal* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(engine.findObjectsOfType<StorageLocal>().size(), 1u);
  EXPECT_EQ(log.count("[Singleton] An instance of"), 1);
}

}  // namespace
