// The shipped services settings and the platform they set up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/purchase_store.h"
#include "services/platform/reachability.h"
#include "services/platform/service_platform.h"
#include "services/platform/services_config.h"

namespace {

// The root of the source tree. The shipped settings are installed with it as their base folder;
// the tests that write their own settings use it to point at the shipped product file.
const std::filesystem::path kSource = PUSHERS_SOURCE_DIR;

TEST(ServicesConfig, TheShippedSettingsStartInTestModeWithSixProductsAndNoAddress) {
  engine::Log::setEchoToStderr(false);
  auto config = services::loadServicesConfig(kSource / "services/config/services.json");
  EXPECT_TRUE(config.adsTestMode);
  EXPECT_TRUE(config.adIdentifiersFile.empty());  // no production identifier ships with the code
  // As shipped the game makes no network request at all: every address is empty.
  for (const std::string* address : {&config.collectorUrl, &config.reachabilityProbeUrl, &config.updateProbeUrl,
                                     &config.updateDocumentUrl})
    EXPECT_TRUE(address->empty()) << *address;
  const auto data = std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / "config";
  // Removes what an earlier run left, so that the analytics file found below was written by this
  // one.
  std::filesystem::remove_all(data);
  services::installServicePlatform(config, kSource, data);
  services::ServicePlatform& p = services::platform();
  // Stops the test here if a service is absent, since the lines below use their pointers without a
  // check.
  ASSERT_TRUE(p.purchases && p.analytics && p.ads && p.reachability);
  EXPECT_EQ(p.purchases->products().size(), 6u);
  EXPECT_EQ(p.reachability->internetReachability(), services::NetworkReachability::NotReachable)
      << "without a probe address the network counts as unreachable: analytics events are dropped";
  p.analytics->LogEvent("ADS", "Reward", "ON");
  // The event file lies in the data folder given at installation, not in the source tree.
  EXPECT_TRUE(std::filesystem::exists(data / "analytics.jsonl"));
  // The platform is one object for the whole process. Emptying it releases the services and leaves
  // nothing set up for the next test; p refers to that same object and is empty too from here on.
  services::platform() = {};
}

// Follows the identifiers from their own file into the installed platform. The settings name that
// file by a relative path, which is found because the folder is passed as the base at
// installation.
TEST(ServicesConfig, ProductionIdentifiersComeFromTheirFile) {
  engine::Log::setEchoToStderr(false);
  const auto dir = std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / "ids";
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, which closes the file, so its
  // text is complete on disk before the settings are loaded.
  std::ofstream(dir / "ids.json") << R"({"appID":"a","fullBannerID":"f","bannerID":"b","rewardID":"r",
                                         "rewardInsterstitialID":"ri"})";
  std::ofstream(dir / "services.json") << R"({"ads":{"testMode":false,"identifiersFile":"ids.json"},
                                              "products":")" + (kSource / "services/config/products.json").string() + "\"}";
  const auto config = services::loadServicesConfig(dir / "services.json");
  services::installServicePlatform(config, dir, dir);
  EXPECT_FALSE(services::platform().adsTestMode);
  EXPECT_EQ(services::platform().productionAds.bannerID, "b");
  // Each identifier has a different value, so one read from the wrong key would show.
  EXPECT_EQ(services::platform().productionAds.rewardInsterstitialID, "ri");
  services::platform() = {};
  // A string where a boolean belongs is refused and not taken as true.
  std::ofstream(dir / "bad.json") << R"({"ads":{"testMode":"yes"}})";
  EXPECT_THROW(services::loadServicesConfig(dir / "bad.json"), std::runtime_error);
}

// The values are read back from the installed services and not from the loaded configuration, so
// the test covers the way from the JSON through the configuration into the objects that use them.
TEST(ServicesConfig, TheLocalNetworkAndPackageTakeTheirTestSettings) {
  engine::Log::setEchoToStderr(false);
  const auto dir = std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / "network";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "services.json") << R"({"ads":{"network":{"loadDelaySeconds":0.25,"fillRate":0.5,
                                              "failShows":true,"rewardedSeconds":2}},
                                              "purchases":{"fail":true},
                                              "products":")" + (kSource / "services/config/products.json").string() + "\"}";
  services::installServicePlatform(services::loadServicesConfig(dir / "services.json"), dir, dir);
  const services::AdNetworkSettings& n = services::platform().ads->settings();
  // Exact comparison works here because 0.25, 0.5 and 2 have exact binary forms.
  EXPECT_EQ(n.loadDelaySeconds, 0.25);
  EXPECT_EQ(n.fillRate, 0.5);
  EXPECT_TRUE(n.failShows);
  EXPECT_EQ(n.rewardedSeconds, 2.0f);
  EXPECT_EQ(n.interstitialSeconds, 5.0f);  // left out: the default
  // The setting "fail" under purchases arrives as this flag, which makes confirmed purchases end
  // as declined.
  EXPECT_TRUE(services::platform().purchases->failPurchases);
  services::platform() = {};
  std::ofstream(dir / "bad.json") << R"({"ads":{"network":{"fillRate":2}}})";
  EXPECT_THROW(services::loadServicesConfig(dir / "bad.json"), std::runtime_error);
}

// Every number of the advertising network's settings is checked against its range before it is
// used (a countdown of 1e30 seconds once showed as -2147483648): one outside is refused with the
// settings file's error, naming the member and its range.
TEST(ServicesConfig, ANumberOutsideItsRangeIsRefusedWithTheSettingsError) {
  engine::Log::setEchoToStderr(false);
  const auto dir = std::filesystem::path(PUSHERS_BINARY_DIR) / "services_test_data" / "ranges";
  std::filesystem::create_directories(dir);
  // Writes a settings file with a single network member and loads it. The value is pasted in as
  // raw JSON text, and the file is emptied on each call, so nothing of the previous case remains.
  // A refused value leaves as the loader's exception.
  const auto load = [&](const std::string& member, const std::string& value) {
    std::ofstream(dir / "services.json", std::ios::trunc) << R"({"ads":{"network":{")" + member + "\":" + value + "}}}";
    return services::loadServicesConfig(dir / "services.json");
  };
  // One refused setting: the member, its value as JSON text, and the range the error message must
  // quote.
  struct Bad {
    const char* member;
    const char* value;
    const char* range;
  };
  // Most values lie just outside one end, such as 600.5 for 0..600 or -1e-9 for 0..1. The huge
  // ones test the order of steps: 1e300 is a finite double but does not fit a float, so the range
  // must be checked before the conversion.
  for (const Bad b : {Bad{"rewardedSeconds", "1e30", "0..600"}, Bad{"rewardedSeconds", "-1", "0..600"},
                      Bad{"interstitialSeconds", "600.5", "0..600"}, Bad{"appOpenSeconds", "1e300", "0..600"},
                      Bad{"loadDelaySeconds", "61", "0..60"}, Bad{"loadDelaySeconds", "-0.1", "0..60"},
                      Bad{"fillRate", "1.01", "0..1"}, Bad{"fillRate", "-1e-9", "0..1"}}) {
    try {
      load(b.member, b.value);
      // Records the failure and goes on, so one accepted value does not hide the remaining cases.
      ADD_FAILURE() << b.member << " = " << b.value << " was taken";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // The message must tell three things: that the settings are at fault, the member's full
      // path, and the allowed range.
      EXPECT_NE(message.find("services settings in "), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("ads.network.") + b.member), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("it must lie in ") + b.range), std::string::npos) << message;
    }
  }
  // The ends belong to the range: 600, 0 and 60 are accepted as they stand.
  EXPECT_EQ(load("rewardedSeconds", "600").adNetwork.rewardedSeconds, 600.0f);
  EXPECT_EQ(load("rewardedSeconds", "0").adNetwork.rewardedSeconds, 0.0f);
  EXPECT_EQ(load("loadDelaySeconds", "60").adNetwork.loadDelaySeconds, 60.0);
  EXPECT_EQ(load("fillRate", "0").adNetwork.fillRate, 0.0);
}

}  // namespace
