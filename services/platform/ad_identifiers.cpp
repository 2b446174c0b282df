// The advertising identifiers.
#include "services/platform/ad_identifiers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace services {

// Supplies the advertising units, either as fixed test values or from a JSON file. Both functions
// fill AdIdentifiers by position, so the order here has to match the order of its fields.
AdIdentifiers testAdIdentifiers() {
  return {"ca-app-pub-3940256099942544~3347511713", "ca-app-pub-3940256099942544/1033173712",
          "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/5224354917",
          "ca-app-pub-3940256099942544/5354046379"};
}

AdIdentifiers loadAdIdentifiers(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("advertising identifiers: cannot read " + path);
  try {
    const auto j = nlohmann::json::parse(in);
    return {j.at("appID").get<std::string>(), j.at("fullBannerID").get<std::string>(),
            j.at("bannerID").get<std::string>(), j.at("rewardID").get<std::string>(),
            j.at("rewardInsterstitialID").get<std::string>()};
  } catch (const nlohmann::json::exception& e) {
    // Malformed JSON, a missing member and a member that is not text all arrive here and leave as
    // one exception type.
    throw std::runtime_error("advertising identifiers in " + path + ": " + e.what());
  }
}

}  // namespace services
