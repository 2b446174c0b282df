// The screenshot tool.
#include "services/chupscreen.h"

#include <cstdio>

#include "engine/engine.h"
#include "services/platform/capture_device.h"

// Takes periodic screenshots through the capture device, which onStart prepares and onFrame
// triggers. Files are named by frame count: frame 37 gives "0037 shot.png".
std::string chupscreen::shotPath(const std::string& folder, std::int64_t frame) {
  char number[32];
  std::snprintf(number, sizeof number, "%04lld", static_cast<long long>(frame));
  return folder + "/" + number + " shot.png";
}

void chupscreen::onStart() {
  services::captureDevice().setCaptureFramerate(frameRate);
  services::captureDevice().createDirectory(folder);
  engine().keepAcrossSceneLoads(gameObject());
}

void chupscreen::onFrame() {
  // The step is added after the test: with steps of 1 s and a limit of 5, a shot falls on every
  // sixth frame.
  if (countimechup > timechup) {
    services::captureDevice().captureScreenshot(shotPath(folder, engine().time().frameCount));
    countimechup = 0.0f;
  }
  countimechup += engine().time().deltaTime;
}
