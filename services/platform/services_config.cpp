// The services' settings file.
#include "services/platform/services_config.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"

namespace services {
namespace {

// Reads the settings from JSON into a ServicesConfig that starts out with its defaults, so a
// member left out keeps its default. Strings and flags are taken over as they are, while the
// advertising network's numbers also pass a range check that uses rangeText for its message.
// Failures to open, parse or convert, and numbers out of range, leave as std::runtime_error naming
// the file.
std::string rangeText(double low, double high) {
  char text[64];
  std::snprintf(text, sizeof text, "%g..%g", low, high);
  return text;
}

}  // namespace

ServicesConfig loadServicesConfig(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("services settings: cannot read " + file.string());
  ServicesConfig c;
  try {
    const auto j = nlohmann::json::parse(in);
    const auto text = [&](const char* group, const char* key, std::string& into) {
      // j is const, and indexing a const object by a key it lacks is undefined, so both contains
      // checks come first.
      if (j.contains(group) && j[group].contains(key)) into = j[group][key].get<std::string>();
    };
    if (j.contains("ads") && j["ads"].contains("testMode")) c.adsTestMode = j["ads"]["testMode"].get<bool>();
    text("ads", "identifiersFile", c.adIdentifiersFile);
    text("analytics", "collector", c.collectorUrl);
    text("analytics", "probe", c.reachabilityProbeUrl);
    text("update", "probe", c.updateProbeUrl);
    text("update", "document", c.updateDocumentUrl);
    if (j.contains("products")) c.productsFile = j["products"].get<std::string>();
    if (j.contains("ads") && j["ads"].contains("network")) {
      const auto& n = j["ads"]["network"];
      AdNetworkSettings& a = c.adNetwork;
      // Each number is read as a double and checked before it is narrowed: a float or an int made
      // from a value out of its range is undefined behaviour.
      const auto number = [&](const char* key, double low, double high, double fallback) {
        if (!n.contains(key)) return fallback;
        const double v = n[key].get<double>();
        // Written as a negation so that a NaN is refused too. A fillRate of 1.5 fails v <= high
        // and is reported with the range 0..1. This is no json exception, so the handler below
        // lets it through unchanged.
        if (!(v >= low && v <= high))
          throw std::runtime_error("services settings in " + file.string() + ": ads.network." + key + " is " +
                                   engine::logExcerpt(n[key].dump()) + "; it must lie in " + rangeText(low, high));
        return v;
      };
      a.loadDelaySeconds = number("loadDelaySeconds", 0.0, kMaxAdLoadDelaySeconds, a.loadDelaySeconds);
      a.fillRate = number("fillRate", 0.0, 1.0, a.fillRate);
      a.failShows = n.value("failShows", a.failShows);
      // The default survives the trip through double, which holds a float exactly.
      a.interstitialSeconds = static_cast<float>(number("interstitialSeconds", 0.0, kMaxAdSeconds, static_cast<double>(a.interstitialSeconds)));
      a.rewardedSeconds = static_cast<float>(number("rewardedSeconds", 0.0, kMaxAdSeconds, static_cast<double>(a.rewardedSeconds)));
      a.appOpenSeconds = static_cast<float>(number("appOpenSeconds", 0.0, kMaxAdSeconds, static_cast<double>(a.appOpenSeconds)));
    }
    if (j.contains("purchases")) c.failPurchases = j["purchases"].value("fail", false);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("services settings in " + file.string() + ": " + e.what());
  }
  return c;
}

}  // namespace services
