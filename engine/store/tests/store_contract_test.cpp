// The key-value store contract, checked on every implementation: defaults, the integer/text
// split, overwrites, and (for the file-backed ones) what a reopened file holds.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/store/memory_key_value_store.h"
#include "engine/store/naive_sqlite_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/store_test_support.h"

namespace {

using engine::KeyValueStore;

// Makes stores of one kind on one scratch file; reopen() gives a new store on the same file.
template <class Store>
struct Maker {
  store_test::TempFolder folder;
  std::unique_ptr<KeyValueStore> open() { return std::make_unique<Store>(folder.path() / "store.db"); }
  static constexpr bool persists = true;
};

template <>
struct Maker<engine::MemoryKeyValueStore> {
  std::unique_ptr<KeyValueStore> open() { return std::make_unique<engine::MemoryKeyValueStore>(); }
  static constexpr bool persists = false;
};

template <class Store>
class StoreContract : public ::testing::Test {
protected:
  Maker<Store> maker;
};

using Stores = ::testing::Types<engine::MemoryKeyValueStore, engine::SqliteKeyValueStore, engine::NaiveSqliteStore>;
TYPED_TEST_SUITE(StoreContract, Stores);

TYPED_TEST(StoreContract, AbsentKeysReadAsTheDefaultGiven) {
  auto store = this->maker.open();
  EXPECT_FALSE(store->hasKey("Gold"));
  EXPECT_EQ(store->getInt("Gold"), 0);
  EXPECT_EQ(store->getInt("Gold", -7), -7);
  EXPECT_EQ(store->getString("YESTERDAY"), "");
  EXPECT_EQ(store->getString("YESTERDAY", "none"), "none");
}

TYPED_TEST(StoreContract, IntegersAndTextsAreKeptApart) {
  auto store = this->maker.open();
  store->setInt("Gold", 120);
  store->setString("YESTERDAY", "5/4/2024 10:00:00");
  // A read of the other kind gives the default, as the platform store does.
  EXPECT_EQ(store->getString("Gold", "x"), "x");
  EXPECT_EQ(store->getInt("YESTERDAY", 9), 9);
  EXPECT_TRUE(store->hasKey("Gold"));
  EXPECT_TRUE(store->hasKey("YESTERDAY"));
  // A write of the other kind replaces the value and its kind.
  store->setString("Gold", "120");
  EXPECT_EQ(store->getInt("Gold", -1), -1);
  EXPECT_EQ(store->getString("Gold"), "120");
  store->setInt("Gold", 120);
  EXPECT_EQ(store->getInt("Gold"), 120);
  EXPECT_EQ(store->getString("Gold", "gone"), "gone");
}

TYPED_TEST(StoreContract, ValuesReadBackExactlyAndSurviveAReopen) {
  const std::string longText(5000, 'z');
  auto store = this->maker.open();
  store->setInt("min", std::numeric_limits<std::int32_t>::min());
  store->setInt("max", std::numeric_limits<std::int32_t>::max());
  store->setInt("zero", 0);
  store->setInt("changed", 1);
  store->setInt("changed", 2);
  store->setString("", "empty key");
  store->setString("empty", "");
  store->setString("unicode", "déjà vu \xe2\x9c\x93");
  store->setString("long", longText);
  store->setString("nul", std::string_view("a\0b", 3));
  store->save();
  if (Maker<TypeParam>::persists) {
    store.reset();
    store = this->maker.open();
  }
  EXPECT_EQ(store->getInt("min", 1), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->getInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(store->hasKey("zero"));
  EXPECT_EQ(store->getInt("zero", 5), 0);
  EXPECT_EQ(store->getInt("changed"), 2);
  EXPECT_EQ(store->getString(""), "empty key");
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "x"), "");
  EXPECT_EQ(store->getString("unicode"), "déjà vu \xe2\x9c\x93");
  EXPECT_EQ(store->getString("long"), longText);
  EXPECT_EQ(store->getString("nul"), std::string("a\0b", 3));
}

// A version, where a store keeps one, moves on each write that changes a value (inside a batch
// too, since reads see such writes at once), stays on writes that change nothing, and is not that of
// another store holding other values, even one opened on the same file.
TYPED_TEST(StoreContract, VersionMovesWithEveryChangeAndOnlyThen) {
  auto store = this->maker.open();
  if (store->version() == 0) {
    store->setInt("Gold", 1);
    EXPECT_EQ(store->version(), 0u) << "a store that does not count its writes says so every time";
    return;
  }
  std::uint64_t last = store->version();
  const auto moved = [&] {
    const std::uint64_t now = store->version();
    const bool changed = now != last;
    last = now;
    return changed;
  };
  store->setInt("Gold", 5);
  EXPECT_TRUE(moved()) << "a new key";
  store->setInt("Gold", 5);
  EXPECT_FALSE(moved()) << "the same integer again";
  store->setInt("Gold", 6);
  EXPECT_TRUE(moved()) << "another integer";
  store->setString("Gold", "6");
  EXPECT_TRUE(moved()) << "a text in place of an integer";
  store->setString("Gold", "6");
  EXPECT_FALSE(moved()) << "the same text again";
  {
    engine::StoreBatch batch(*store);
    store->setInt("SOUND", 1);
    EXPECT_TRUE(moved()) << "a write inside a batch";
  }
  store->save();
  EXPECT_FALSE(moved()) << "a save changes no value";

  auto other = this->maker.open();
  EXPECT_NE(other->version(), store->version());
  other->setInt("HELP", 1);
  EXPECT_NE(other->version(), store->version());
}

}  // namespace
