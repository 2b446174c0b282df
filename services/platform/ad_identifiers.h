// The advertising identifiers: the network's published test units, and the publisher's own units
// read from a configuration file (none are built in).
#pragma once

#include <string>
#include <string_view>

namespace services {

struct AdIdentifiers {
  std::string appID;
  std::string fullBannerID;
  std::string bannerID;
  std::string rewardID;
  std::string rewardInsterstitialID;
};

// The network's published test identifiers.
AdIdentifiers testAdIdentifiers();
// The app-open unit that the manager starts with, in either mode.
inline constexpr std::string_view kDefaultAppOpenUnit = "ca-app-pub-3940256099942544/3419835294";

// Reads a JSON object with the five members named as the fields above (all texts). Throws
// std::runtime_error, naming the file, when it cannot be read or a member is missing.
AdIdentifiers loadAdIdentifiers(const std::string& path);

}  // namespace services
