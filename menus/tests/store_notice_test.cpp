// The player's notice that progress is not being saved: the start screen's line while the store
// runs in memory only, and the banner that tells once, on whatever screen shows, that writes to a
// real progress file keep failing (here under another program's lock).
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/store/sqlite_key_value_store.h"
#include "engine/ui/text.h"
#include "menus/tests/menu_fixture.h"

namespace {

using menus_test::MenuFixture;
using menus_test::the;
namespace fs = std::filesystem;

class StoreNoticeTest : public MenuFixture {
protected:
  ~StoreNoticeTest() override {
    if (outside) sqlite3_close(outside);
    engine.setStore(nullptr);
    if (!folder.empty()) fs::remove_all(folder);
  }
  bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
  std::string text(std::string_view path) { return the<engine::Text>(at(path)).text; }
  // A real progress file in a fresh folder, whose failures are the player's notice at once.
  void useProgressFile() {
    char pattern[] = "/tmp/pushers-notice-XXXXXX";
    folder = ::mkdtemp(pattern);
    engine::StoreTiming timing;
    timing.tellAfter = std::chrono::milliseconds(0);
    engine.setStore(std::make_unique<engine::SqliteKeyValueStore>(folder / "progress.db", timing));
  }
  void lockTheFile() {
    ASSERT_EQ(sqlite3_open((folder / "progress.db").c_str(), &outside), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }

  fs::path folder;
  sqlite3* outside = nullptr;
};

TEST_F(StoreNoticeTest, AStoreInMemoryOnlyIsSaidInOneLineOnTheStartScreen) {
  openStartScreen();
  EXPECT_FALSE(shown("Canvas/txtStoreNotice")) << "progress is saved: no notice";

  const std::string problem = "Progress will not be saved in this session: the data folder cannot be used";
  engine.setStore(std::make_unique<engine::MemoryKeyValueStore>(problem));
  openStartScreen();
  EXPECT_TRUE(shown("Canvas/txtStoreNotice"));
  EXPECT_EQ(text("Canvas/txtStoreNotice"), problem);
  EXPECT_FALSE(shown("StoreNoticeBanner/Strip")) << "the start screen's own line tells";
  frames(600);
  EXPECT_TRUE(shown("Canvas/txtStoreNotice")) << "the line stays while the problem lasts";
}

TEST_F(StoreNoticeTest, WritesThatKeepFailingAreToldOnceOnTheScreenThatShows) {
  useProgressFile();
  openSelection(true);
  EXPECT_FALSE(shown("StoreNoticeBanner/Strip"));
  lockTheFile();
  engine.store().setInt("Gold", 250);
  frames();
  ASSERT_TRUE(shown("StoreNoticeBanner/Strip"));
  EXPECT_EQ(text("StoreNoticeBanner/Strip/Text"), engine.store().problem());
  frames(static_cast<int>(6.0f / menus_test::kFrame) + 2);
  EXPECT_FALSE(shown("StoreNoticeBanner/Strip")) << "the banner goes after a few seconds";
  engine.store().setInt("Gold", 300);
  frames(60);
  EXPECT_FALSE(shown("StoreNoticeBanner/Strip")) << "told once";
  EXPECT_EQ(engine.store().getInt("Gold"), 300) << "play goes on with the values in memory";
}

}  // namespace
