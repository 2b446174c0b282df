// The analytics poster on the real back end: the JSON lines file, the collector over loopback
// HTTP, the offline gate and the cached reachability probe.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/analytics_init.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/event_collector.h"
#include "services/platform/reachability.h"
#include "services/tests/loopback_server.h"

namespace {

using services::NetworkReachability;

// Tests the poster on a real back end with a reachability that the test switches, then the
// collector and the cached probe alone. The fixture gives each test its own file and engine;
// addPoster sets the parts, the first tick starts the poster, and posts go out through
// AnalyticsInit::instance. Work on other threads is awaited by flush, waitForProbe or a short
// polling loop before its results are checked, and what such threads share with a test is atomic
// or under a mutex.
std::filesystem::path freshDir(const std::string& name) {
  const auto dir = std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / name;
  // Clears what an earlier run left and creates nothing, so the folder is absent until the back
  // end or the test makes it.
  std::filesystem::remove_all(dir);
  return dir;
}

// A missing file gives an empty list, and a line that is not whole JSON makes parse throw, which
// fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEchoToStderr(false);
    // The folder is named after the running test, so tests do not read each other's lines.
    file = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) / "analytics.jsonl";
  }
  AnalyticsInit& addPoster(std::shared_ptr<services::AnalyticsSdk> backend) {
    auto& poster = engine.createObject("Analytics").addComponent<AnalyticsInit>();
    poster.sdk = std::move(backend);
    poster.reachability = net;
    return poster;
  }

  engine::Engine engine;
  std::filesystem::path file;
  std::shared_ptr<services::FixedReachability> net = std::make_shared<services::FixedReachability>();
};

TEST_F(AnalyticsTest, EachPostRecordsTheEventTwiceWithTheSameContent) {
  // The clock is fixed at 42, so whole lines can be compared, time included.
  auto sdk = std::make_shared<services::AnalyticsSdk>(file.string(), nullptr, [] { return std::int64_t{42}; });
  addPoster(sdk);
  engine.tick(0.02f);
  ASSERT_EQ(AnalyticsInit::instance->sdk, sdk);

  AnalyticsInit::instance->LogEventParams("RestartLevel", "Beginner", 7.0);
  AnalyticsInit::instance->LogEventParams("ADS", "Reward", "ON");

  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 4u);
  const nlohmann::json restart = {{"time_ms", 42}, {"event", "RestartLevel"}, {"params", {{"Beginner", 7.0}}}};
  EXPECT_EQ(lines[0], restart);
  EXPECT_EQ(lines[1], restart);
  // Comparing alone would not show this, since json holds 7 and 7.0 equal.
  EXPECT_TRUE(lines[0]["params"]["Beginner"].is_number_float());
  const nlohmann::json reward = {{"time_ms", 42}, {"event", "ADS"}, {"params", {{"Reward", "ON"}}}};
  EXPECT_EQ(lines[2], reward);
  EXPECT_EQ(lines[3], reward);
}

TEST_F(AnalyticsTest, OfflinePostsAreDroppedAndNotSentWhenTheNetworkReturns) {
  auto sdk = std::make_shared<services::AnalyticsSdk>(file.string());
  addPoster(sdk);
  engine.tick(0.02f);
  net->set(NetworkReachability::NotReachable);
  AnalyticsInit::instance->LogEventParams("WIN", "Beginner", 8.0);
  net->set(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Gives a back end that had kept the post a chance to send it now that the network is back.
  engine.tick(0.02f);
  EXPECT_TRUE(sdk->lines().empty());
  AnalyticsInit::instance->LogEventParams("NextClick", "Beginner", 9.0);
  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "NextClick");
}

TEST_F(AnalyticsTest, ASecondPosterRemovesItselfAndTheFirstStaysAcrossScenes) {
  engine.registerScene("Again", [](engine::Engine& e) { e.createObject("Analytics").addComponent<AnalyticsInit>(); });
  auto sdk = std::make_shared<services::AnalyticsSdk>(std::string());
  AnalyticsInit& first = addPoster(sdk);
  engine.tick(0.02f);
  engine.loadSceneNow("Again");
  engine.tick(0.02f);
  engine.tick(0.02f);
  EXPECT_EQ(AnalyticsInit::instance, &first);
  EXPECT_EQ(engine.findObjectsOfType<AnalyticsInit>().size(), 1u);
}

TEST_F(AnalyticsTest, ABackEndThatCannotOpenItsFileLogsTheFailedCheckAndStillPosts) {
  engine::LogCapture log;
  // A path under a regular file cannot be created.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file.parent_path() / "blocker") << "x";
  auto sdk = std::make_shared<services::AnalyticsSdk>((file.parent_path() / "blocker" / "a.jsonl").string());
  addPoster(sdk);
  engine.tick(0.02f);
  // Polls for at most about one second, 200 waits of 5 ms, as the failed check need not be logged
  // within the tick.
  for (int i = 0; i < 200 && !log.contains("analytics dependencies"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(log.contains("Could not resolve all analytics dependencies: 1"));
  EXPECT_FALSE(sdk->started());
  AnalyticsInit::instance->LogEventParams("ADS", "Inster", "ON");
  EXPECT_EQ(sdk->lines().size(), 2u);
}

TEST_F(AnalyticsTest, TheCollectorReceivesEveryLineOverHttp) {
  std::mutex mutex;
  std::vector<std::string> bodies;
  services_test::LoopbackServer server;  // after what its handler touches, so it stops first
  server.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
    // The handler runs on a server thread while the test owns bodies, hence the lock here and
    // around the checks below.
    std::lock_guard lock(mutex);
    bodies.push_back(req.body);
    res.status = 204;
  });
  server.start();
  auto collector = std::make_shared<services::EventCollector>(server.url("/collect"));
  auto sdk = std::make_shared<services::AnalyticsSdk>(file.string(), collector);
  addPoster(sdk);
  engine.tick(0.02f);
  AnalyticsInit::instance->LogEventParams("WIN", "Beginner", 8.0);
  net->set(NetworkReachability::NotReachable);
  AnalyticsInit::instance->LogEventParams("WIN", "Beginner", 9.0);
  collector->flush();
  std::lock_guard lock(mutex);
  // Both bodies are copies of the post made online; the offline post would have brought the count
  // to 4.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(bodies[1])["params"]["Beginner"], 8.0);
  EXPECT_EQ(collector->sent(), 2u);
}

TEST(EventCollector, AFullQueueDropsTheNewestLineWithoutWaiting) {
  std::atomic<bool> release{false};
  std::atomic<int> sends{0};
  services::EventCollector collector(
      [&](const std::string&) {
        // Lets the test wait until "a" has left the queue; without that, "a" could take one of the
        // two places and "c" be refused.
        ++sends;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
      },
      2);
  ASSERT_TRUE(collector.enqueue("a"));
  while (sends == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // "a" is being sent
  // The queue holds two. "a" is out of it and being sent, "b" and "c" fill it, and "d" finds no
  // room.
  EXPECT_TRUE(collector.enqueue("b"));
  EXPECT_TRUE(collector.enqueue("c"));
  EXPECT_FALSE(collector.enqueue("d"));
  // Must come before flush, which would otherwise wait for a sender that is still held.
  release = true;
  collector.flush();
  // The sender answers false for the three lines it got; the refused "d" counts as dropped and not
  // as failed.
  EXPECT_EQ(collector.failed(), 3u);
  EXPECT_EQ(collector.dropped(), 1u);
}

TEST(ProbedReachability, AnswersFromTheCacheAndProbesAgainOnlyWhenItIsStale) {
  std::atomic<int> probes{0};
  std::atomic<bool> up{true};
  auto now = std::chrono::steady_clock::time_point{};
  std::mutex clockMutex;
  services::ProbedReachability reach(
      [&] {
        ++probes;
        return up.load();
      },
      [&] {
        std::lock_guard lock(clockMutex);
        return now;
      },
      std::chrono::seconds(5));
  reach.waitForProbe();
  EXPECT_EQ(reach.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  up = false;
  {
    std::lock_guard lock(clockMutex);
    // 4 of the 5 seconds have gone, so the change of up stays unseen and no new probe runs.
    now += std::chrono::seconds(4);
  }
  EXPECT_EQ(reach.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  reach.waitForProbe();
  EXPECT_EQ(probes, 1);
  {
    std::lock_guard lock(clockMutex);
    // Now exactly 5 seconds old, which already counts as stale.
    now += std::chrono::seconds(1);
  }
  // Stale: this answer still comes from the cache; the probe it starts sets the next one.
  EXPECT_EQ(reach.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  reach.waitForProbe();
  EXPECT_EQ(probes, 2);
  EXPECT_EQ(reach.internetReachability(), NetworkReachability::NotReachable);
}

TEST(ProbedReachability, AProbeOfALoopbackServerThatIsDownSaysNotReachable) {
  int port = 0;
  {
    services_test::LoopbackServer server;
    server.server().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    services::ProbedReachability reach(server.url("/"), std::chrono::milliseconds(1000));
    reach.waitForProbe();
    EXPECT_EQ(reach.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Noted before the block ends and the server goes, so that the second probe can ask the same
    // port with nobody listening.
    port = std::stoi(server.url("").substr(std::string("http://127.0.0.1:").size()));
  }
  services::ProbedReachability down("http://127.0.0.1:" + std::to_string(port) + "/", std::chrono::milliseconds(500));
  down.waitForProbe();
  EXPECT_EQ(down.internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
