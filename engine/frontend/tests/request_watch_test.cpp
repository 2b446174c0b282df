// The capture request's watch on real files: every way a file can come, stay and go is seen at
// the next call, watched or not.
#include "engine/frontend/request_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::frontend::RequestWatch;

class RequestWatchTest : public ::testing::Test {
protected:
  RequestWatchTest() : dir(fs::temp_directory_path() / ("pushers-watch-" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~RequestWatchTest() override { fs::remove_all(dir); }
  // As the test driver writes it: aside, then renamed into place.
  void renameIn(const std::string& text) {
    std::ofstream(dir / "writing.tmp") << text;
    fs::rename(dir / "writing.tmp", file());
  }
  fs::path file() const { return dir / "capture.request"; }
  fs::path dir;
};

TEST_F(RequestWatchTest, SeesTheFileComeStayAndGoEveryWay) {
  std::ofstream(file()) << "before";  // there before the watch began
  RequestWatch watch(file());
  EXPECT_TRUE(watch.watchingFolder());
  EXPECT_TRUE(watch.present());
  EXPECT_TRUE(watch.present()) << "a file still there is still seen";
  fs::remove(file());
  EXPECT_FALSE(watch.present());
  EXPECT_FALSE(watch.present());

  renameIn("shot-1");
  EXPECT_TRUE(watch.present());
  fs::remove(file());
  EXPECT_FALSE(watch.present());

  std::ofstream(dir / "other.png") << "not the request";  // other files in the folder change nothing
  EXPECT_FALSE(watch.present());

  { std::ofstream(file()) << ""; }  // written in place: first empty, then filled
  EXPECT_TRUE(watch.present());
  std::ofstream(file(), std::ios::app) << "shot-2";
  EXPECT_TRUE(watch.present());
  fs::remove(file());
  EXPECT_FALSE(watch.present());
  EXPECT_TRUE(watch.watchingFolder());
}

// A folder that is not there yet is waited for from the nearest folder above it that is, and one
// removed and made again is watched again.
TEST_F(RequestWatchTest, AFolderMissingOrReplacedIsWatchedOnceItIsThere) {
  fs::remove_all(dir);
  RequestWatch missing(dir / "deeper" / "capture.request");
  EXPECT_FALSE(missing.watchingFolder());
  EXPECT_FALSE(missing.present());
  fs::create_directories(dir / "deeper");
  EXPECT_FALSE(missing.present());
  EXPECT_TRUE(missing.watchingFolder());
  std::ofstream(dir / "deeper" / "capture.request") << "late";
  EXPECT_TRUE(missing.present());

  RequestWatch replaced(file());
  EXPECT_FALSE(replaced.present());
  fs::remove_all(dir);
  EXPECT_FALSE(replaced.present());
  EXPECT_FALSE(replaced.watchingFolder());
  fs::create_directories(dir);
  renameIn("again");
  EXPECT_TRUE(replaced.present());
  EXPECT_TRUE(replaced.watchingFolder());
  fs::remove(file());
  EXPECT_FALSE(replaced.present());
}

}  // namespace
