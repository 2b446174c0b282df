// Finds the UI font files: DejaVu Sans (regular and bold) through fontconfig, or a given path.
#pragma once

#include <string>

namespace engine::frontend {

struct FontFiles {
  std::string regular;  // empty when none was found
  std::string bold;     // the regular file when no bold one was found
};

// `path` (a setting) wins when not empty, for both weights; then the PUSHERS_FONT environment
// variable; then fontconfig's best match for "DejaVu Sans".
FontFiles findFonts(const std::string& path = {});

}  // namespace engine::frontend
