// Saves what a renderer has drawn (before it is presented) as a PNG file.
#pragma once

#include <filesystem>

struct SDL_Renderer;

namespace engine::frontend {

// Reads the renderer's whole output and writes it to `path` (through a temporary file beside it,
// so that a reader never sees half a file). Throws std::runtime_error when it cannot.
void saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& path);

}  // namespace engine::frontend
