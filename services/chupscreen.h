// The screenshot tool: fixes the game's time step to a capture frame rate and writes a numbered
// PNG screenshot into a folder each time a set amount of game time has passed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

class chupscreen : public engine::Component {
public:
  std::string folder = "ScreenshotFolder";
  std::int32_t frameRate = 1;
  float timechup = 5.0f;
  float countimechup = 0.0f;

  // "<folder>/<frame, at least four digits> shot.png".
  static std::string shotPath(const std::string& folder, std::int64_t frame);

  void onStart() override;
  void onFrame() override;
};
