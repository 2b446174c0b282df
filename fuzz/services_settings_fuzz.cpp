// Fuzz target: the services settings file. Any file either is refused with std::runtime_error
// naming it, or gives settings whose advertising network numbers are in their ranges.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "services/platform/services_config.h"

// Hands each input to the settings loader through a file, as the loader takes a path, then checks
// the refusal's text or the loaded numbers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the process reuses one path and registers it for removal once, not once per input.
  static const std::string file = fuzz::scratchFile("services.json");
  // The temporary stream closes when this statement ends, so the bytes are flushed before the
  // loader opens the file; truncation drops a longer previous input's tail.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  services::ServicesConfig config;
  try {
    config = services::loadServicesConfig(file);
  } catch (const std::runtime_error& e) {
    fuzz::expect(std::string(e.what()).find(file) != std::string::npos, "the refusal does not name the file");
    return 0;
  }
  const services::AdNetworkSettings& n = config.adNetwork;
  // NaN compares false with both bounds, so it fails these checks too.
  fuzz::expect(n.loadDelaySeconds >= 0.0 && n.loadDelaySeconds <= services::kMaxAdLoadDelaySeconds,
               "a load delay outside its range was accepted");
  fuzz::expect(n.fillRate >= 0.0 && n.fillRate <= 1.0, "a fill rate outside 0..1 was accepted");
  for (const float seconds : {n.interstitialSeconds, n.rewardedSeconds, n.appOpenSeconds})
    fuzz::expect(seconds >= 0.0f && seconds <= static_cast<float>(services::kMaxAdSeconds),
                 "an advertisement length outside its range was accepted");
  return 0;
}
