// The update notice against a loopback HTTP server: versions, skips, faulty documents, slow and
// oversized answers, a failing probe, the first-start seeding and the three buttons.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"
#include "services/notice_text.h"
#include "services/platform/http_fetch.h"
#include "services/platform/link_opener.h"
#include "services/tests/loopback_server.h"
#include "services/update_popup.h"

namespace {

// A test name made of letters, digits and underscores.
std::string testName(std::string text) {
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold for bytes outside ASCII. "1.0.5_vs_1.0.6" becomes "1_0_5_vs_1_0_6".
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

// Builds the JSON document the server hands out. The arguments are pasted in without escaping, so
// they must hold no quotes, backslashes or line breaks. The fixed value "ban-1" is what the
// version tests look for in the log.
std::string document(const std::string& name, const std::string& link = "https://example.org/get",
                     const std::string& title = "New version", const std::string& content = "Faster pushers") {
  return R"({"idadmod":{"baner":"ban-1","banerfull":"full-1"},"version":{"name":")" + name + R"(","title":")" +
         title + R"(","content":")" + content + R"(","linkUpdate":")" + link + R"("}})";
}

// Runs the popup against a real HTTP server on a thread of its own. A test sets the answers first,
// builds the popup with open(), then lets settle() run frames until the check has ended. The order
// matters: the handlers read the plain status, delay and body members from server threads, so
// these must not change once the first frame can start a request.
class UpdatePopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEchoToStderr(false);
    server.server().Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
      res.status = probeStatus;
      res.set_content("ok", "text/plain");
    });
    server.server().Get("/doc", [this](const httplib::Request&, httplib::Response& res) {
      // Raised first and lowered last, so TearDown() waits for everything in this handler that
      // uses the fixture.
      ++inFlight;
      ++documentFetches;
      if (documentDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(documentDelayMs));
      res.status = documentStatus;
      res.set_content(body, "text/plain");
      --inFlight;
    });
    server.start();
  }
  // A slow answer may outlive the check that gave up on it: it must end before the fixture does.
  void TearDown() override {
    // The limit keeps a stuck handler from blocking the test run forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (inFlight > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Builds the notice's scene: the hidden panel with its two labels, and the component.
  UpdatePopup& open(const std::string& running) {
    engine::GameObject& panel = engine.createObject("PanelUpdate");
    auto& t = engine.createObject("Title", &panel).addComponent<engine::Text>();
    auto& c = engine.createObject("Content", &panel).addComponent<engine::Text>();
    // Hidden beforehand, so the panel can be active later only if the popup showed it.
    panel.setActive(false);
    auto& popup = engine.createObject("UpdatePopup").addComponent<UpdatePopup>();
    popup.title = &t, popup.content = &c, popup.panelupdate = &panel;
    popup.probeUrl = server.url("/probe");
    popup.documentUrl = server.url("/doc");
    popup.limits.connectTimeoutMs = 1000;
    // Kept small so that faults come quickly: the 1500 ms answer passes this limit, and the 8000
    // spaces of the oversized body pass the 4096 bytes below.
    popup.limits.totalTimeoutMs = 500;
    popup.limits.maxBodyBytes = 4096;
    popup.runningVersion = running;
    // Takes the place of the real opener, so no browser starts. The link is recorded even if it is
    // refused, and the result follows the same address check.
    popup.openLink = [this](const std::string& link) {
      opened.push_back(link);
      return services::isWebLink(link);
    };
    return popup;
  }
  // Runs frames until the check has ended (the document read, or a log line), then `extra` seconds.
  void settle(UpdatePopup& popup, float extra = 1.5f) {
    // Measured in real time, because the request runs on the real clock while each tick moves game
    // time by a fixed 0.02 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A document that was read fills checkStr, even when its content is faulty; the log texts
    // cover the checks that end without one. If none of these comes, the loop gives up at the
    // deadline and the test's own expectations fail.
    while (std::chrono::steady_clock::now() < deadline && popup.checkStr.empty() && !log.contains("k có mạng") &&
           !log.contains("link chết") && !log.contains("exception")) {
      engine.tick(0.02f);
      // Gives the request and server threads time to work between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Game time, not real time: the default 1.5 s is about 75 frames, enough to pass the
    // one-second delay before the panel appears.
    for (float t = 0; t < extra; t += 0.02f) engine.tick(0.02f);
  }
  bool shown(UpdatePopup& popup) {
    // The handle gives null once the panel is destroyed; throwing then fails the test with a clear
    // message in place of a crash.
    const engine::GameObject* panel = popup.panelupdate.get();
    if (!panel) throw std::runtime_error("the notice panel is gone");
    return panel->activeSelf();
  }

  engine::Engine engine;
  engine::LogCapture log;
  // The defaults describe a healthy server, so a test sets only what it wants to go wrong.
  int probeStatus = 200, documentStatus = 200, documentDelayMs = 0;
  // Atomic because the server's threads change the two counters while the test's thread reads
  // them.
  std::atomic<int> documentFetches{0};
  std::atomic<int> inFlight{0};
  std::string body;
  std::vector<std::string> opened;
  // Last, so that it stops (and its handlers end) before what they read is destroyed.
  services_test::LoopbackServer server;
};

// One comparison: the running and the offered version, the skipped version stored beforehand, and
// whether the notice must appear. Without a stored value the store stays empty and the popup's
// first start seeds it.
struct VersionCase {
  const char* running;
  const char* remote;
  std::optional<int> skipvs;
  bool shown;
};

class VersionCompare : public UpdatePopupTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompare, TheNoticeAppearsOnlyForAVersionNewerThanTheRunningAndTheSkippedOne) {
  const VersionCase& c = GetParam();
  // Stored before the popup exists, since its start writes the running version when it finds no
  // value.
  if (c.skipvs) engine.store().setInt("skipvs", *c.skipvs);
  body = document(c.remote);
  UpdatePopup& popup = open(c.running);
  settle(popup);
  EXPECT_EQ(shown(popup), c.shown) << c.running << " against " << c.remote;
  // The document is kept word for word whether or not its version leads to a notice.
  EXPECT_EQ(popup.checkStr, body);
  EXPECT_TRUE(log.contains("ban-1"));
}

INSTANTIATE_TEST_SUITE_P(UpdatePopupTest, VersionCompare,
                         ::testing::Values(VersionCase{"1.0.5", "1.0.6", 105, true},
                                           VersionCase{"1.0.5", "1.0.6", 106, false},
                                           VersionCase{"1.0.5", "1.0.5", std::nullopt, false},
                                           VersionCase{"1.0.6", "1.0.5", std::nullopt, false},
                                           VersionCase{"1.0.9", "1.1.0", std::nullopt, true},
                                           VersionCase{"1.9.1", "1.10", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<VersionCase>& p) {
                           // The skipped version is part of the name because the first two cases
                           // have the same versions, and the names within a suite must be unique.
                           return testName(std::string(p.param.running) + "_vs_" + p.param.remote + "_skip" +
                                           (p.param.skipvs ? std::to_string(*p.param.skipvs) : "none"));
                         });

TEST_F(UpdatePopupTest, TheNoticeIsFilledAndShownOneSecondAfterTheDocumentArrives) {
  body = document("1.0.6");
  UpdatePopup& popup = open("1.0.5");
  // No extra time, so the frames counted below start right after the document was read. The texts
  // are already filled in while the panel is still hidden.
  settle(popup, 0.0f);
  ASSERT_EQ(popup.title->text, "New version");
  EXPECT_EQ(popup.content->text, "Faster pushers");
  EXPECT_EQ(popup._linkUpdate, "https://example.org/get");
  // 45 frames are 0.9 s, just short of the second; the ten below bring it to 1.1 s.
  for (int i = 0; i < 45; ++i) engine.tick(0.02f);
  EXPECT_FALSE(shown(popup));
  for (int i = 0; i < 10; ++i) engine.tick(0.02f);
  EXPECT_TRUE(shown(popup));
}

// A title of 300 characters and a body of 60 KB (under the fetch's 64 KB cap) reach the panel cut
// to its size.
TEST_F(UpdatePopupTest, OversizedTextsAreCutToThePanel) {
  body = document("1.0.6", "https://example.org/get", std::string(300, 'T'), std::string(60000, 'b'));
  UpdatePopup& popup = open("1.0.5");
  // The fixture's 4096 bytes would refuse this document before any text was cut. The limit can
  // still be changed here because the check begins in the first frame, not in open().
  popup.limits.maxBodyBytes = services::HttpLimits{}.maxBodyBytes;  // the game's own cap
  settle(popup, 0.0f);
  // Text without spaces has no word to go back to, so it is cut at exactly the limit.
  EXPECT_EQ(popup.title->text, std::string(services::kNoticeTitleChars, 'T') + "\u2026");
  EXPECT_EQ(popup.content->text, std::string(services::kNoticeBodyChars, 'b') + "\u2026");
}

TEST_F(UpdatePopupTest, FirstStartSeedsSkipvsWithTheRunningVersionBeforeAnyFetch) {
  // A failing probe keeps the document from being requested, so the stored value can only come
  // from the start itself.
  probeStatus = 500;
  UpdatePopup& popup = open("1.0.5");
  engine.tick(0.02f);
  EXPECT_EQ(engine.store().getInt("skipvs"), 105);
  EXPECT_EQ(documentFetches, 0);
  // Lets the first popup's check end before the stored value is changed.
  settle(popup);
  engine.store().setInt("skipvs", 120);
  // A second start of the same version finds 120 in the store, above its own 105, and must leave
  // it.
  engine.createObject("Again").addComponent<UpdatePopup>().runningVersion = "1.0.5";
  engine.tick(0.02f);
  EXPECT_EQ(engine.store().getInt("skipvs"), 120);  // never lowered by a later start
}

TEST_F(UpdatePopupTest, WithoutADocumentAddressNoRequestIsMade) {
  UpdatePopup& popup = open("1.0.5");
  popup.documentUrl.clear();  // as shipped: the publisher has set no document
  engine.run(10, 0.02f);
  EXPECT_TRUE(log.contains("no check"));
  // A wait of zero gives a running fetch no time to end, so success means none was under way.
  EXPECT_TRUE(services::HttpFetch::waitForWorkers(std::chrono::milliseconds(0)));
  EXPECT_EQ(documentFetches, 0);
  EXPECT_FALSE(shown(popup));
  EXPECT_EQ(engine.store().getInt("skipvs"), 105);  // the seeding does not depend on the check
}

// One way for the check to fail: the server's two statuses, its delay and body, and a piece of the
// log text that tells this fault from others.
struct FaultCase {
  const char* name;
  int probeStatus;
  int documentStatus;
  int delayMs;
  std::string body;
  const char* logged;
};

class DocumentFault : public UpdatePopupTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DocumentFault, EndsTheCheckWithoutANotice) {
  const FaultCase& c = GetParam();
  probeStatus = c.probeStatus, documentStatus = c.documentStatus, documentDelayMs = c.delayMs, body = c.body;
  UpdatePopup& popup = open("1.0.5");
  settle(popup);
  EXPECT_FALSE(shown(popup)) << c.name;
  // The fault must be found before any text is written to the panel, not just before it is shown.
  EXPECT_TRUE(popup.title->text->empty()) << c.name;
  EXPECT_TRUE(log.contains(c.logged)) << c.name;
}

// Valid JSON with a version above the running one; trailing spaces are allowed in JSON, so only
// the size can stop it. If the limit did not hold, the notice would appear.
const std::string kBig = document("9.9.9") + std::string(8000, ' ');

// The first four cases end while fetching, the others while reading a document that did arrive.
// Where possible the document is otherwise good, so the fault named is the only thing that can
// prevent the notice. 99999999999 consists of digits only but does not fit 32 bits, so it is told
// apart from "1.0.x".
INSTANTIATE_TEST_SUITE_P(
    UpdatePopupTest, DocumentFault,
    ::testing::Values(FaultCase{"probe fails", 503, 200, 0, document("1.0.6"), "k có mạng"},
                      FaultCase{"404", 200, 404, 0, "", "link chết"},
                      FaultCase{"slower than the timeout", 200, 200, 1500, document("1.0.6"), "link chết"},
                      FaultCase{"oversized body", 200, 200, 0, kBig, "link chết"},
                      FaultCase{"malformed JSON", 200, 200, 0, "{\"version\":", "parse error"},
                      FaultCase{"missing keys", 200, 200, 0, R"({"idadmod":{"baner":"b","banerfull":"f"}})",
                                "key 'version' not found"},
                      FaultCase{"version not a number", 200, 200, 0, document("1.0.x"), "is not a number"},
                      FaultCase{"version out of range", 200, 200, 0, document("99999999999"),
                                "outside the 32-bit range"}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return testName(p.param.name); });

TEST_F(UpdatePopupTest, LaterHidesAndStoresNothingSkipStoresTheRemoteVersion) {
  body = document("1.0.6");
  UpdatePopup& popup = open("1.0.5");
  settle(popup);
  ASSERT_TRUE(shown(popup));
  popup.OnClicLater();
  EXPECT_FALSE(shown(popup));
  // Still the value seeded at the start, so the same version is offered again next time.
  EXPECT_EQ(engine.store().getInt("skipvs"), 105);
  // Shown again by hand, because the check does not run a second time.
  engine.findObject("PanelUpdate")->setActive(true);
  popup.OnClicSkipVs();
  EXPECT_FALSE(shown(popup));
  // The offered 1.0.6 as a number; from now on only a version above 106 brings the notice.
  EXPECT_EQ(engine.store().getInt("skipvs"), 106);
  EXPECT_TRUE(opened.empty());
}

TEST_F(UpdatePopupTest, UpdateHidesThePanelAndHandsTheLinkToTheOpener) {
  body = document("1.0.6", "https://example.org/pushers");
  UpdatePopup& popup = open("1.0.5");
  settle(popup);
  popup.OnClicUpDate();
  EXPECT_FALSE(shown(popup));
  // The link arrives exactly as the document gave it, and once.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/pushers"});
}

TEST(WebLink, OnlyHttpAndHttpsAddressesWithoutWhiteSpaceAreOpened) {
  engine::Log::setEchoToStderr(false);
  for (const char* good : {"https://example.org/x?a=1", "HTTP://example.org", "http://127.0.0.1:8080/p"})
    EXPECT_TRUE(services::isWebLink(good)) << good;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", "ftp://h/x",
                          "https://ex ample.org", "https://example.org/\n--x", "-https://x", "https://-x",
                          "market://details?id=x", ""})
    EXPECT_FALSE(services::isWebLink(bad)) << bad;
  // Created after the loop, so the message looked for can only come from the call below.
  engine::LogCapture log;
  EXPECT_FALSE(services::openWebLink("file:///etc/passwd"));
  EXPECT_TRUE(log.contains("update link ignored"));
}

// "1.2.3" becomes 123. A sign and outer spaces are allowed, but a space between the digits is not.
// 2147483647 is the largest value taken, and one more throws out_of_range. Text that is no number,
// such as "..." with nothing left once the dots are gone, throws invalid_argument.
TEST(VersionNumber, DotsAreDroppedAndTheRestReadAsOneDecimalNumber) {
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS("1.2.3"), 123);
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS("1.10"), 110);
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS("1.9.1"), 191);
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS(" +1.0.5 "), 105);
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS("-1.2"), -12);
  EXPECT_EQ(UpdatePopup::GetNumbleOnStringVS("2.147.483.647"), 2147483647);
  EXPECT_THROW(UpdatePopup::GetNumbleOnStringVS("2.147.483.648"), std::out_of_range);
  for (const char* bad : {"", "...", "1.0b", "1 .0.5", "v1.0", "+-1"})
    EXPECT_THROW(UpdatePopup::GetNumbleOnStringVS(bad), std::invalid_argument) << bad;
}

}  // namespace
