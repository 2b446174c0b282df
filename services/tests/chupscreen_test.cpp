// The screenshot tool on a running engine: file names, spacing, the pause, the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/chupscreen.h"
#include "services/platform/capture_device.h"

namespace {

// Runs the tool on a real engine while the process-wide capture device is replaced by a recorder.
// For each shot the callback stores the path and the frame number together, so paths and frames
// stay index for index in step and no image is needed.
class ChupscreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Cleared first because the device outlives a test: a callback or capture rate left by an
    // earlier one would change the frame times here.
    services::captureDevice() = {};
    services::captureDevice().setCapture([this](const std::string& path) {
      paths.push_back(path);
      frames.push_back(engine.time().frameCount);
    });
  }
  // The callback holds this fixture's address, so it must be dropped before the fixture is
  // destroyed.
  void TearDown() override { services::captureDevice() = {}; }
  chupscreen& add() {
    auto& tool = engine.createObject("Capture").addComponent<chupscreen>();
    tool.folder = (std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / "shots").string();
    return tool;
  }

  engine::Engine engine;
  std::vector<std::string> paths;
  std::vector<std::int64_t> frames;
};

// The number is padded to four digits but not cut to them: 7 gives 0007, 12345 stays whole.
TEST_F(ChupscreenTest, AShotTakenAtFrameSevenAndAtFrame12345CarriesThatNumber) {
  chupscreen& tool = engine.createObject("Capture").addComponent<chupscreen>();
  // A huge interval holds shots back while the frames are counted up.
  tool.timechup = 1e9f;
  engine.run(6, 0.02f);
  // 6 s gathered against an interval of 5 s makes the very next frame, the seventh, take the shot.
  tool.countimechup = 6.0f, tool.timechup = 5.0f;
  engine.tick(0.02f);
  ASSERT_EQ(paths, std::vector<std::string>{"ScreenshotFolder/0007 shot.png"});
  tool.timechup = 1e9f;
  // 12337 more frames bring the count to 12344, so the tick below is frame 12345.
  engine.run(12344 - 7, 0.02f);
  tool.countimechup = 6.0f, tool.timechup = 5.0f;
  engine.tick(0.02f);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1], "ScreenshotFolder/12345 shot.png");
  std::filesystem::remove_all("ScreenshotFolder");
}

TEST_F(ChupscreenTest, TheCaptureRateFixesTheFrameTimeSoShotsComeSixFramesApart) {
  chupscreen& tool = add();
  // The loop measures 0.25 s a frame; from the second frame on the capture rate makes each 1 s
  // (not cut to the usual 1/3 s), so 5 s is passed after the sixth frame.
  engine.run(20, 0.25f);
  // The sum after frame six is 0.25 + 5 x 1 = 5.25 s, so frame 7 shoots. A fourth shot would fall
  // on frame 25, past the 20 frames run.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{7, 13, 19}));
  EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f);
  EXPECT_TRUE(std::filesystem::is_directory(tool.folder));
  EXPECT_EQ(services::captureDevice().captureFramerate(), 1);
  EXPECT_EQ(engine.time().captureFramerate, 1);
}

TEST_F(ChupscreenTest, NoGameTimeGathersAndNoShotIsTakenWhileTheTimeScaleIsZero) {
  chupscreen& tool = add();
  engine.tick(0.25f);
  engine.time().timeScale = 0.0f;
  engine.run(200, 0.25f);
  EXPECT_TRUE(paths.empty());
  // Exactly the one frame run before the scale went to zero; the 200 frames after it add nothing.
  EXPECT_FLOAT_EQ(tool.countimechup, 0.25f);
}

TEST_F(ChupscreenTest, TheToolSurvivesSceneLoads) {
  engine.registerScene("Other", [](engine::Engine&) {});
  chupscreen& tool = add();
  engine.tick(0.02f);
  engine.loadSceneNow("Other");
  engine.tick(0.02f);
  // The new scene creates no tool, so the pointer can match only if the same object was carried
  // over.
  EXPECT_EQ(engine.findObjectOfType<chupscreen>(), &tool);
}

}  // namespace
