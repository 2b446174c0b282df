// The screenshot tool's platform side.
#include "services/platform/capture_device.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"

namespace services {

// Forwards the capture rate to the current engine, doing nothing without one, and screenshots to a
// replaceable callback.
void CaptureDevice::setCaptureFramerate(int rate) {
  if (auto* e = engine::Engine::current()) e->time().captureFramerate = rate;
}

int CaptureDevice::captureFramerate() const {
  const auto* e = engine::Engine::current();
  return e ? e->time().captureFramerate : 0;
}

void CaptureDevice::createDirectory(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

void CaptureDevice::captureScreenshot(const std::string& path) {
  // Counts attempts, so a missing or failing capture is included.
  ++captures_;
  if (!capture_) return;
  try {
    capture_(path);
  } catch (const std::exception& e) {
    engine::Log::warning("screenshot " + path + " failed: " + e.what());
  }
}

CaptureDevice& captureDevice() {
  // Created on a thread's first call; a capture set on one thread is unseen by others.
  static thread_local CaptureDevice device;
  return device;
}

}  // namespace services
