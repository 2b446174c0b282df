// What the screenshot tool needs of the platform: a capture frame rate (the engine's), directory
// creation and a screen capture to a PNG file. The program (its front end) supplies the capture;
// without a front end, captures are only counted.
#pragma once

#include <functional>
#include <string>

namespace services {

class CaptureDevice {
public:
  using Capture = std::function<void(const std::string& path)>;

  // A rate above 0 makes the running engine advance game time by exactly 1 / rate per frame.
  void setCaptureFramerate(int rate);
  // The running engine's rate (0 without one).
  int captureFramerate() const;
  // Creates the folder (and its parents); an existing folder is left alone. Failures are ignored.
  void createDirectory(const std::string& path);
  // Writes the drawn frame to `path` as PNG, through the front end's capture when there is one.
  void captureScreenshot(const std::string& path);
  void setCapture(Capture capture) { capture_ = std::move(capture); }
  int captures() const { return captures_; }

private:
  Capture capture_;
  int captures_ = 0;
};

// This thread's device.
CaptureDevice& captureDevice();

}  // namespace services
